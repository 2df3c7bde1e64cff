// The input a script pushes into a backend, kept for the next frame in the order it was pushed:
// written once here for the headless backend and the window, which hand it to the engine's
// input after their own events.
#pragma once

#include "backend/ScriptableBackend.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <optional>
#include <vector>

namespace engine {

class ScriptedInput : public IScriptableBackend {
public:
    void PushPointerDown(Vec2 position) override { Queue({Kind::PointerDown, position}); }
    void PushPointerMove(Vec2 position) override { Queue({Kind::PointerMove, position}); }
    void PushPointerUp(Vec2 position) override { Queue({Kind::PointerUp, position}); }
    void PushTap(std::optional<Vec2> position = std::nullopt) override {
        const Vec2 at = position.value_or(TapCentre());
        PushPointerDown(at);
        PushPointerUp(at);
    }
    void PushWheel(Vec2 notches) override { Queue({Kind::Wheel, notches}); }
    void PushKeyDown(Key key) override { Queue({Kind::KeyDown, {}, key}); }
    void PushKeyUp(Key key) override { Queue({Kind::KeyUp, {}, key}); }
    void PushAppEvent(AppEvent event) override { Queue({Kind::App, {}, Key::Space, event}); }
    // Makes only the next frame last `seconds` (a stall); the backend takes it with its delta.
    void SetNextFrameDelta(double seconds) override { m_NextDelta = seconds; }

protected:
    // Where a tap without a position lands: the middle of the game's area.
    virtual Vec2 TapCentre() const = 0;

    bool hasQueued() const { return !m_Queued.empty(); }
    // The stall asked for the next frame, once.
    std::optional<double> TakeNextDelta() {
        const std::optional<double> delta = m_NextDelta;
        m_NextDelta.reset();
        return delta;
    }
    // Hands the queued input to `input` and each app event to `onApp`, in order, and empties
    // the queue.
    template <class OnApp>
    void Deliver(Input& input, OnApp&& onApp) {
        for (const Queued& queued : m_Queued) {
            switch (queued.kind) {
                case Kind::PointerDown:
                    input.PointerDown(queued.position);
                    break;
                case Kind::PointerMove:
                    input.PointerMove(queued.position);
                    break;
                case Kind::PointerUp:
                    input.PointerUp(queued.position);
                    break;
                case Kind::Wheel:
                    input.Wheel(queued.position);
                    break;
                case Kind::KeyDown:
                    input.KeyDown(queued.key);
                    break;
                case Kind::KeyUp:
                    input.KeyUp(queued.key);
                    break;
                case Kind::App:
                    onApp(queued.app);
                    break;
            }
        }
        m_Queued.clear();
    }

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, App };
    struct Queued {
        Kind kind;
        // The pointer's position, or the wheel's notches.
        Vec2 position{};
        Key key = Key::Space;
        AppEvent app = AppEvent::Pause;
    };
    void Queue(Queued queued) { m_Queued.push_back(queued); }

    std::vector<Queued> m_Queued;
    std::optional<double> m_NextDelta;
};

}  // namespace engine
