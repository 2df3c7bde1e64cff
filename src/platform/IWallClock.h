// The date and time of day (UTC) the game reads, for the rules that count real time across a
// pause of the app. Scripted runs set and move it, so that a pause of 15 s takes no time.
#pragma once

#include <chrono>

namespace mightmaze::platform {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

class SystemWallClock final : public IWallClock {
public:
    std::chrono::system_clock::time_point UtcNow() const override {
        return std::chrono::system_clock::now();
    }
};

class ScriptedWallClock final : public IWallClock {
public:
    explicit ScriptedWallClock(std::chrono::system_clock::time_point start) : m_Now(start) {}
    std::chrono::system_clock::time_point UtcNow() const override { return m_Now; }
    void Advance(std::chrono::duration<double> seconds) {
        m_Now += std::chrono::duration_cast<std::chrono::system_clock::duration>(seconds);
    }

private:
    std::chrono::system_clock::time_point m_Now;
};

}  // namespace mightmaze::platform
