// A view whose builder left out a part: the scene's assembly names the part, instead of the
// view meeting a null member at its first use.
#include "app/views/Views.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "ui/DefeatPopup.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace mightmaze {
namespace {

using ::testing::ElementsAre;

TEST(ViewPartsTest, AViewBuiltWithoutSomeOfItsPartsNamesEachOneMissing) {
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    std::vector<engine::GameObject*> hidden;
    std::vector<std::string> faults;
    auto batch = engine.DeferAwake();
    views::Widgets widgets(engine);
    const engine::Resources resources(MM_CONTENT_DIR);
    const UISceneInputs inputs;
    const UIEconomy economy;
    views::ViewContext context{widgets, resources, inputs, economy, hidden, faults};

    // The popup with its power but without its two buttons.
    engine::GameObject* root = widgets.Stretched("DefeatPopup", engine.CreateGameObject("Canvas"));
    widgets.Label("m_MaxPowerTxt", root, "0", {}, {700.0f, 200.0f}, 150.0f);
    context.Bind(root->AddComponent<DefeatPopup>());

    EXPECT_THAT(faults, ElementsAre("DefeatPopup: the part m_TryAgainBtn is missing",
                                    "DefeatPopup: the part m_ReviveBtn is missing"));
}

}  // namespace
}  // namespace mightmaze
