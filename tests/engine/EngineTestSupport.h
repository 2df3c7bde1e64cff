// Shared pieces of the engine tests: an engine over the headless backend, and a component that
// writes every hook it receives into a journal, so a test can assert a whole order at once.
#pragma once

#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string id) : m_Journal(journal), m_Id(std::move(id)) {}

    // Game code to run inside a hook, after the hook has been written down.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onLateUpdate;
    std::function<void(Recorder&)> onDisable;
    std::function<void(Recorder&)> onDestroy;

    void Write(const std::string& what) { m_Journal.push_back(m_Id + "." + what); }

protected:
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        Write(paused ? "Pause(true)" : "Pause(false)");
    }
    void OnApplicationQuit() override { Write("Quit"); }

private:
    void Hook(const char* name, const std::function<void(Recorder&)>& action) {
        Write(name);
        if (action) {
            action(*this);
        }
    }

    Journal& m_Journal;
    std::string m_Id;
};

// A component with no hooks of its own, to host routines started by a test.
class Host : public engine::Component {};

class EngineTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    int frame() const { return m_Engine.time().frameCount(); }

    // Declared first: the engine's shutdown still writes OnDisable/OnDestroy into it.
    Journal m_Journal;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
};

}  // namespace enginetest
