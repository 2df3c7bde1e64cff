// The store's in-app review flow. The game only starts a request; the flow decides whether it
// shows anything and tells nothing back.
#pragma once

#include <functional>
#include <utility>

namespace mightmaze::platform {

class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    virtual void RequestReview() = 0;
};

// The desktop's review flow: a computer has no store to open, so the request is logged and
// `onRequested` (the window's short thank-you) runs.
class DesktopStoreReview final : public IStoreReview {
public:
    explicit DesktopStoreReview(std::function<void()> onRequested = {})
        : m_OnRequested(std::move(onRequested)) {}
    void RequestReview() override;
    void SetOnRequested(std::function<void()> onRequested) {
        m_OnRequested = std::move(onRequested);
    }

private:
    std::function<void()> m_OnRequested;
};

// Counts the requests, for tests.
class ScriptedStoreReview final : public IStoreReview {
public:
    void RequestReview() override { ++m_Requests; }
    int requests() const { return m_Requests; }

private:
    int m_Requests = 0;
};

}  // namespace mightmaze::platform
