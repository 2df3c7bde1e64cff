// A view whose builder left out a part: the scene's assembly names the part, instead of the
// view meeting a null member at its first use.
#include "LoneViewContext.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "ui/DefeatPopup.h"

#include <gmock/gmock.h>

namespace mightmaze {
namespace {

using ::testing::ElementsAre;

TEST(ViewPartsTest, AViewBuiltWithoutSomeOfItsPartsNamesEachOneMissing) {
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    LoneViewContext lone(engine);
    auto batch = engine.DeferAwake();

    // The popup with its power but without its two buttons.
    engine::GameObject* root =
        lone.widgets.Stretched("DefeatPopup", engine.CreateGameObject("Canvas"));
    lone.widgets.Label("m_MaxPowerTxt", root, "0", {}, {700.0f, 200.0f}, 150.0f);
    lone.context.Bind(root->AddComponent<DefeatPopup>());

    EXPECT_THAT(lone.faults, ElementsAre("DefeatPopup: the part m_TryAgainBtn is missing",
                                         "DefeatPopup: the part m_ReviveBtn is missing"));
}

}  // namespace
}  // namespace mightmaze
