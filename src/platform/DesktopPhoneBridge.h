// The phone bridge on a computer: it answers the few classes the game reaches for. A toast
// ("android.widget.Toast" makeText and show) becomes a message that the window draws for a while
// and that headless runs write to the log; everything else answers "not available" (no handle).
#pragma once

#include "platform/IPhoneBridge.h"

#include <map>
#include <string>
#include <vector>

namespace mightmaze::platform {

class DesktopPhoneBridge final : public IPhoneBridge {
public:
    Handle FindClass(const std::string& className) override;
    Handle GetStaticObjectField(Handle cls, const std::string& field) override;
    std::optional<int> GetStaticIntField(Handle cls, const std::string& field) override;
    Handle NewObject(const std::string& className, const std::vector<Arg>& args) override;
    Handle CallObjectMethod(Handle target, const std::string& method,
                            const std::vector<Arg>& args) override;
    bool CallVoidMethod(Handle target, const std::string& method,
                        const std::vector<Arg>& args) override;
    void Release(Handle handle) override;

    // Toasts shown so far, oldest first.
    const std::vector<std::string>& toasts() const { return m_Toasts; }
    // Handles given out and not released yet.
    size_t liveHandles() const { return m_Objects.size(); }

private:
    struct Object {
        std::string kind;
        std::string text;
    };
    Handle Make(Object object);
    const Object* Find(Handle handle) const;

    std::map<Handle, Object> m_Objects;
    Handle m_Next = 1;
    std::vector<std::string> m_Toasts;
};

}  // namespace mightmaze::platform
