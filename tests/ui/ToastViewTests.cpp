// The toast over everything: how long a message stays, and a new one replacing it.
#include "LoneViewContext.h"
#include "app/views/Views.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "platform/IStoreReview.h"
#include "ui/ToastView.h"

#include <gtest/gtest.h>

namespace mightmaze {
namespace {

// Builds a toast without the rest of the game and steps the engine by hand, so that a message's
// life can be counted in frames of 1/60 s.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoneViewContext lone(m_Engine);
        {
            auto batch = m_Engine.DeferAwake();
            m_Toast = views::BuildToastView(lone.context, m_Engine.CreateGameObject("Canvas"));
        }
        EXPECT_TRUE(lone.faults.empty());
        for (engine::GameObject* object : lone.hidden) {
            object->SetActive(false);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }

    engine::HeadlessBackend m_Backend;
    // Declared after the backend it refers to, so it is built later and destroyed earlier.
    engine::Engine m_Engine{m_Backend};
    ToastView* m_Toast = nullptr;
};

TEST_F(ToastTest, AMessageStaysTwoSecondsAndANewOneStartsItsOwnTwo) {
    EXPECT_FALSE(m_Toast->isShowing());
    platform::DesktopStoreReview review([this] { m_Toast->Show("Thank you!"); });
    review.RequestReview();
    Frames(60);
    EXPECT_EQ(m_Toast->message(), "Thank you!");
    m_Toast->Show("Ads removed");
    // 150 frames after the first message, whose 120 would have run out by now, the second is at 90
    // of its own 120; the next 40 take it to 130, past its end.
    Frames(90);
    EXPECT_EQ(m_Toast->message(), "Ads removed") << "the second message has its own time";
    Frames(40);
    EXPECT_FALSE(m_Toast->isShowing());
    EXPECT_EQ(m_Toast->message(), "");
}

}  // namespace
}  // namespace mightmaze
