// A phone bridge for tests that behaves as a phone does (the activity is there, intents are made,
// activities start, toasts show) and can be told to fail at any step. It records the calls and
// counts the handles still held, so a test sees every path release what it was given.
#pragma once

#include "platform/IPhoneBridge.h"

#include <map>
#include <string>

namespace mightmaze::platform {

class ScriptedPhoneBridge final : public IPhoneBridge {
public:
    enum class Step {
        FindClass,
        GetStaticObjectField,
        GetStaticIntField,
        NewObject,
        CallObjectMethod,
        CallVoidMethod
    };

    // The step that fails from now on (no handle, no value, or false); none: nothing fails.
    void FailAt(std::optional<Step> step) { m_FailAt = step; }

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
    // Every call, written as "FindClass(com.mightmaze.engine.Player)".
    const std::vector<std::string>& calls() const { return m_Calls; }
    // The actions of the intents activities were started with.
    const std::vector<std::string>& startedActivities() const { return m_Started; }
    // The texts of the toasts shown.
    const std::vector<std::string>& toasts() const { return m_Toasts; }
    // Releases of handles that were not held (twice, or never given).
    int badReleases() const { return m_BadReleases; }

private:
    struct Object {
        std::string kind;
        std::string text;
    };

    bool Fails(Step step) const { return m_FailAt == step; }
    Handle Add(Object object);
    const Object* Get(Handle handle) const;

    std::optional<Step> m_FailAt;
    std::map<Handle, Object> m_Objects;
    Handle m_Next = 1;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Started;
    std::vector<std::string> m_Toasts;
    int m_BadReleases = 0;
};

}  // namespace mightmaze::platform
