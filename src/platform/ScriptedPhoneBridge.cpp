/*
 * Imitates the phone's objects with a map from handles to small records, and logs each call before
 * deciding whether it fails, so failed attempts show up too. Successful lookups, constructions and
 * object calls add a record that stays until Release. A record's text carries what matters later:
 * the first string given to a new object or the second argument of an object call, which
 * CallVoidMethod reads back when an activity starts or a toast shows.
 */
#include "platform/ScriptedPhoneBridge.h"

#include "platform/PhoneClasses.h"

#include <fmt/format.h>

#include <utility>

namespace mightmaze::platform {

IPhoneBridge::Handle ScriptedPhoneBridge::Add(Object object) {
    // Handles count up from 1 and are not reused, so 0 can mean failure and a second release of an
    // old handle cannot hit a newer object.
    const Handle handle = m_Next++;
    m_Objects.emplace(handle, std::move(object));
    return handle;
}

const ScriptedPhoneBridge::Object* ScriptedPhoneBridge::Get(Handle handle) const {
    const auto found = m_Objects.find(handle);
    return found != m_Objects.end() ? &found->second : nullptr;
}

IPhoneBridge::Handle ScriptedPhoneBridge::FindClass(const std::string& className) {
    m_Calls.push_back(fmt::format("FindClass({})", className));
    return Fails(Step::FindClass) ? 0 : Add({"class", className});
}

IPhoneBridge::Handle ScriptedPhoneBridge::GetStaticObjectField(Handle cls,
                                                               const std::string& field) {
    m_Calls.push_back(fmt::format("GetStaticObjectField({})", field));
    if (Fails(Step::GetStaticObjectField) || Get(cls) == nullptr) {
        return 0;
    }
    return Add({"object", field});
}

std::optional<int> ScriptedPhoneBridge::GetStaticIntField(Handle cls, const std::string& field) {
    m_Calls.push_back(fmt::format("GetStaticIntField({})", field));
    if (Fails(Step::GetStaticIntField) || Get(cls) == nullptr) {
        return std::nullopt;
    }
    // Any field of a live class reads as 0, which is also the value of Android's
    // Toast.LENGTH_SHORT.
    return 0;
}

IPhoneBridge::Handle ScriptedPhoneBridge::NewObject(const std::string& className,
                                                    const std::vector<Arg>& args) {
    m_Calls.push_back(fmt::format("NewObject({})", className));
    if (Fails(Step::NewObject)) {
        return 0;
    }
    std::string text;
    if (!args.empty() && std::holds_alternative<std::string>(args.front())) {
        text = std::get<std::string>(args.front());
    }
    return Add({className, std::move(text)});
}

IPhoneBridge::Handle ScriptedPhoneBridge::CallObjectMethod(Handle target, const std::string& method,
                                                           const std::vector<Arg>& args) {
    m_Calls.push_back(fmt::format("CallObjectMethod({})", method));
    if (Fails(Step::CallObjectMethod) || Get(target) == nullptr) {
        return 0;
    }
    std::string text;
    // Android's makeText takes the context first and the text second, hence index 1. The method
    // name is not checked, so any call with a string there keeps it.
    if (args.size() > 1 && std::holds_alternative<std::string>(args[1])) {
        text = std::get<std::string>(args[1]);
    }
    return Add({method, std::move(text)});
}

bool ScriptedPhoneBridge::CallVoidMethod(Handle target, const std::string& method,
                                         const std::vector<Arg>& args) {
    m_Calls.push_back(fmt::format("CallVoidMethod({})", method));
    const Object* object = Get(target);
    if (Fails(Step::CallVoidMethod) || object == nullptr) {
        return false;
    }
    // An intent made with the Wi-Fi settings action adds that action to m_Started. A released or
    // unknown intent handle fails the call, while arguments of another shape return true and
    // record nothing.
    if (method == phone::kStartActivity && args.size() == 1 &&
        std::holds_alternative<Handle>(args.front())) {
        const Object* intent = Get(std::get<Handle>(args.front()));
        if (intent == nullptr) {
            return false;
        }
        m_Started.push_back(intent->text);
    } else if (method == phone::kShow) {
        m_Toasts.push_back(object->text);
    }
    return true;
}

void ScriptedPhoneBridge::Release(Handle handle) {
    m_Calls.push_back("Release");
    // Releasing 0 counts as a bad release too, because no object is ever stored under it.
    if (m_Objects.erase(handle) == 0) {
        ++m_BadReleases;
    }
}

}  // namespace mightmaze::platform
