// The phone bridge on a computer: the game's window stands for the running activity, toasts go
// to a sink (a log line, or the window's toast), and everything else a computer does not have
// (intents, starting other activities, other classes) answers "not available": no handle, or
// false.
#pragma once

#include "platform/IPhoneBridge.h"

#include <functional>
#include <map>
#include <string>

namespace mightmaze::platform {

class DesktopPhoneBridge final : public IPhoneBridge {
public:
    using ToastSink = std::function<void(const std::string& text)>;

    // Toasts go to `sink`; without one they are only logged.
    explicit DesktopPhoneBridge(ToastSink sink = {}) : m_Sink(std::move(sink)) {}
    void SetToastSink(ToastSink sink) { m_Sink = std::move(sink); }

    Handle FindClass(const std::string& className) override;
    Handle GetStaticObjectField(Handle cls, const std::string& field) override;
    std::optional<int> GetStaticIntField(Handle cls, const std::string& field) override;
    Handle NewObject(const std::string& className, const std::vector<Arg>& args) override;
    Handle CallObjectMethod(Handle target, const std::string& method,
                            const std::vector<Arg>& args) override;
    bool CallVoidMethod(Handle target, const std::string& method,
                        const std::vector<Arg>& args) override;
    void Release(Handle handle) override;

    // Handles given out and not released yet.
    size_t liveHandles() const { return m_Objects.size(); }

private:
    struct Object {
        std::string className;
        bool isClass = false;
        // A toast's text.
        std::string text;
    };

    Handle Add(Object object);
    const Object* Get(Handle handle) const;

    ToastSink m_Sink;
    std::map<Handle, Object> m_Objects;
    Handle m_Next = 1;
};

}  // namespace mightmaze::platform
