// The engine's clocks: frame delta times, game time (slowed or stopped by the time scale) and the
// unscaled clock, the frame count and the frame rate the game asks for.
#pragma once

namespace engine {

// Due times are compared with this slack, so that sixty steps of 1/60 s count as one second even
// after rounding (a frame is far longer than this).
inline constexpr double kTimeEpsilon = 1e-4;

class Time {
public:
    // Seconds of game time the current frame covers (unscaled delta times the time scale).
    float deltaTime() const { return static_cast<float>(m_DeltaTime); }
    float unscaledDeltaTime() const { return static_cast<float>(m_UnscaledDeltaTime); }
    // Game time at the start of the current frame, in seconds.
    float time() const { return static_cast<float>(m_Time); }
    double timeAsDouble() const { return m_Time; }
    double deltaTimeAsDouble() const { return m_DeltaTime; }
    // Time since start-up that the time scale neither slows nor stops.
    float unscaledTime() const { return static_cast<float>(m_UnscaledTime); }
    double unscaledTimeAsDouble() const { return m_UnscaledTime; }
    double unscaledDeltaTimeAsDouble() const { return m_UnscaledDeltaTime; }

    // The scale set; a held clock runs at none whatever it is (isStopped).
    float timeScale() const { return m_TimeScale; }
    // Negative scales are taken as 0.
    void SetTimeScale(float scale) { m_TimeScale = scale > 0.0f ? scale : 0.0f; }
    // Game time does not advance: the clock is held or its scale is 0.
    bool isStopped() const { return m_Holds > 0 || m_TimeScale <= 0.0f; }

    // Stops game time while held, whatever the scale: each view that waits for an answer over
    // running play holds it, in any order, and the scale set meanwhile applies once the last one
    // lets go.
    void Hold() { ++m_Holds; }
    void Release() {
        if (m_Holds > 0) {
            --m_Holds;
        }
    }

    // Frames begun so far; 1 during the first frame.
    int frameCount() const { return m_FrameCount; }

    // The frame rate the game asks for; -1 leaves it to the backend. The headless backend always
    // steps 1/60 s.
    int targetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_TargetFrameRate = framesPerSecond; }

    // Starts a frame that lasts `unscaledDelta` seconds of real time.
    void BeginFrame(double unscaledDelta) {
        if (!(unscaledDelta > 0.0)) {
            unscaledDelta = 0.0;
        }
        ++m_FrameCount;
        m_UnscaledDeltaTime = unscaledDelta;
        m_DeltaTime = m_Holds > 0 ? 0.0 : unscaledDelta * m_TimeScale;
        m_UnscaledTime += m_UnscaledDeltaTime;
        m_Time += m_DeltaTime;
    }

private:
    double m_DeltaTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    double m_Time = 0.0;
    double m_UnscaledTime = 0.0;
    float m_TimeScale = 1.0f;
    int m_Holds = 0;
    int m_FrameCount = 0;
    int m_TargetFrameRate = -1;
};

}  // namespace engine
