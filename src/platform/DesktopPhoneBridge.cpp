/*
 * Stands in for the phone's objects with a table from handle to a small record. A toast takes
 * three steps: FindClass gives a handle for the toast class, CallObjectMethod on that handle makes
 * a toast that keeps its text, and CallVoidMethod on the new handle logs the text and passes it to
 * the sink. Each handle given out stays in the table until Release.
 */
#include "platform/DesktopPhoneBridge.h"

#include "engine/Log.h"
#include "platform/PhoneClasses.h"

#include <utility>

namespace mightmaze::platform {

namespace {

constexpr const char* kActivity = "activity";

}  // namespace

// Handles count up from 1 and are not reused after a release, so 0 can mean no object and a
// released handle finds nothing.
IPhoneBridge::Handle DesktopPhoneBridge::Add(Object object) {
    const Handle handle = m_Next++;
    m_Objects.emplace(handle, std::move(object));
    return handle;
}

// The pointer stays valid while other handles are added, as std::map does not move its elements,
// but not past the release of this one.
const DesktopPhoneBridge::Object* DesktopPhoneBridge::Get(Handle handle) const {
    const auto found = m_Objects.find(handle);
    return found != m_Objects.end() ? &found->second : nullptr;
}

IPhoneBridge::Handle DesktopPhoneBridge::FindClass(const std::string& className) {
    if (className != phone::kPlayerClass && className != phone::kToastClass) {
        spdlog::info("Phone bridge: the class {} is not available on a computer", className);
        return 0;
    }
    // Each call gives a new handle, even for the same class, and each needs its own Release.
    return Add({className, true, {}});
}

IPhoneBridge::Handle DesktopPhoneBridge::GetStaticObjectField(Handle cls,
                                                              const std::string& field) {
    const Object* object = Get(cls);
    // The game's own window stands for the running activity: toasts need it as their context.
    if (object != nullptr && object->isClass && object->className == phone::kPlayerClass &&
        field == phone::kCurrentActivity) {
        return Add({kActivity, false, {}});
    }
    spdlog::info("Phone bridge: {}.{} is not available on a computer",
                 object != nullptr ? object->className : "?", field);
    return 0;
}

std::optional<int> DesktopPhoneBridge::GetStaticIntField(Handle cls, const std::string& field) {
    const Object* object = Get(cls);
    if (object != nullptr && object->isClass && object->className == phone::kToastClass &&
        field == phone::kToastLengthShort) {
        // Here 0 is the field's value, not a missing handle; nullopt is what means not available.
        return 0;
    }
    return std::nullopt;
}

IPhoneBridge::Handle DesktopPhoneBridge::NewObject(const std::string& className,
                                                   const std::vector<Arg>& /*args*/) {
    spdlog::info("Phone bridge: a {} is not available on a computer", className);
    return 0;
}

IPhoneBridge::Handle DesktopPhoneBridge::CallObjectMethod(Handle target, const std::string& method,
                                                          const std::vector<Arg>& args) {
    const Object* object = Get(target);
    // makeText(context, text, duration).
    if (object != nullptr && object->isClass && object->className == phone::kToastClass &&
        method == phone::kMakeText && args.size() == 3 &&
        std::holds_alternative<std::string>(args[1])) {
        // The toast shares its class's className; isClass false tells them apart, so show works on
        // this handle and makeText does not.
        return Add({phone::kToastClass, false, std::get<std::string>(args[1])});
    }
    spdlog::info("Phone bridge: {} is not available on a computer", method);
    return 0;
}

bool DesktopPhoneBridge::CallVoidMethod(Handle target, const std::string& method,
                                        const std::vector<Arg>& /*args*/) {
    const Object* object = Get(target);
    if (object != nullptr && !object->isClass && object->className == phone::kToastClass &&
        method == phone::kShow) {
        spdlog::info("Toast: {}", object->text);
        if (m_Sink) {
            m_Sink(object->text);
        }
        return true;
    }
    spdlog::info("Phone bridge: {} is not available on a computer", method);
    return false;
}

void DesktopPhoneBridge::Release(Handle handle) {
    if (m_Objects.erase(handle) == 0) {
        spdlog::warn("Phone bridge: handle {} released but not held", handle);
    }
}

}  // namespace mightmaze::platform
