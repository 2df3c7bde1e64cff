#include "platform/DesktopPhoneBridge.h"

#include "engine/Log.h"

namespace mightmaze::platform {

namespace {

constexpr const char* kPlayerClass = "com.unity3d.player.UnityPlayer";
constexpr const char* kToastClass = "android.widget.Toast";
constexpr int kLengthShort = 0;

}  // namespace

IPhoneBridge::Handle DesktopPhoneBridge::Make(Object object) {
    const Handle handle = m_Next++;
    m_Objects.emplace(handle, std::move(object));
    return handle;
}

const DesktopPhoneBridge::Object* DesktopPhoneBridge::Find(Handle handle) const {
    const auto found = m_Objects.find(handle);
    return found != m_Objects.end() ? &found->second : nullptr;
}

IPhoneBridge::Handle DesktopPhoneBridge::FindClass(const std::string& className) {
    if (className == kPlayerClass || className == kToastClass) {
        return Make({"class:" + className, {}});
    }
    return 0;
}

IPhoneBridge::Handle DesktopPhoneBridge::GetStaticObjectField(Handle cls,
                                                              const std::string& field) {
    const Object* object = Find(cls);
    if (object != nullptr && object->kind == std::string("class:") + kPlayerClass &&
        field == "currentActivity") {
        return Make({"activity", {}});
    }
    return 0;
}

std::optional<int> DesktopPhoneBridge::GetStaticIntField(Handle cls, const std::string& field) {
    const Object* object = Find(cls);
    if (object != nullptr && object->kind == std::string("class:") + kToastClass &&
        field == "LENGTH_SHORT") {
        return kLengthShort;
    }
    return std::nullopt;
}

IPhoneBridge::Handle DesktopPhoneBridge::NewObject(const std::string& /*className*/,
                                                   const std::vector<Arg>& /*args*/) {
    return 0;
}

IPhoneBridge::Handle DesktopPhoneBridge::CallObjectMethod(Handle target,
                                                          const std::string& method,
                                                          const std::vector<Arg>& args) {
    const Object* object = Find(target);
    if (object == nullptr || object->kind != std::string("class:") + kToastClass ||
        method != "makeText" || args.size() != 3) {
        return 0;
    }
    const auto* text = std::get_if<std::string>(&args[1]);
    if (text == nullptr) {
        return 0;
    }
    return Make({"toast", *text});
}

bool DesktopPhoneBridge::CallVoidMethod(Handle target, const std::string& method,
                                        const std::vector<Arg>& /*args*/) {
    const Object* object = Find(target);
    if (object == nullptr || object->kind != "toast" || method != "show") {
        return false;
    }
    spdlog::info("Toast: {}", object->text);
    m_Toasts.push_back(object->text);
    return true;
}

void DesktopPhoneBridge::Release(Handle handle) {
    m_Objects.erase(handle);
}

}  // namespace mightmaze::platform
