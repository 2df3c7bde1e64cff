/*
 * Checks how a PartBinder finds named objects below a view's root and how it words what it cannot
 * find. The fixture builds one small view and keeps pointers to its objects; the tests bind
 * references against that view and compare them with those pointers, or compare the binder's
 * faults with an exact list. A failed bind does not stop the next one: faults collect in the
 * binder, so one test can provoke several and read them at the end.
 */
#include "UITestSupport.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace uitest {
namespace {

using ::testing::ElementsAre;

// A view as a builder leaves it: its button nested in a holder, a row of slots each with a
// text, and a popup of its own inside it.
class PartBinderTest : public UITest {
protected:
    PartBinderTest() {
        m_View = Element("MenuUI", nullptr, {}, {1080.0f, 1920.0f});
        engine::GameObject* holder = Element("m_BattleObj", m_View, {}, {600.0f, 200.0f});
        m_Battle = MakeButton("m_BattleBtn", holder, {}, {600.0f, 200.0f}, m_Clicks);
        m_Row = Element("m_ProgressObj", m_View, {}, {900.0f, 150.0f});
        // The slots share one name and so do their texts, so "Text" alone fits three objects. Only
        // the slot's index in the row tells them apart, which the fault tests rely on.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = Element("Slot", m_Row, {}, {140.0f, 140.0f});
            m_Texts.push_back(
                Element("Text", slot, {}, {100.0f, 100.0f})->AddComponent<engine::Text>());
        }
    }

    engine::GameObject* m_View = nullptr;
    engine::GameObject* m_Row = nullptr;
    engine::Button* m_Battle = nullptr;
    std::vector<engine::Text*> m_Texts;
    int m_Clicks = 0;
};

TEST_F(PartBinderTest, FindsEachPartByItsNameHoweverItIsNested) {
    engine::PartBinder parts(*m_View);
    engine::Ref<engine::Button> battle;
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Button> byFullPath;
    std::vector<engine::Ref<engine::Text>> texts;
    parts.Bind(battle, "m_BattleBtn");
    parts.Bind(holder, "m_BattleObj");
    // A path is given from below the view, without the view's own name, and must reach the same
    // button as the bare name.
    parts.Bind(byFullPath, "m_BattleObj/m_BattleBtn");
    // The last argument names the part to look for inside each child of the row; the references
    // come back in child order.
    parts.BindEach(texts, "m_ProgressObj", "Text");

    EXPECT_TRUE(parts.faults().empty());
    EXPECT_EQ(battle.Get(), m_Battle);
    EXPECT_EQ(byFullPath.Get(), m_Battle);
    EXPECT_EQ(holder.Get(), m_Battle->transform()->parent()->gameObject());
    ASSERT_EQ(texts.size(), 3u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].Get(), m_Texts[i]) << "slot " << i;
    }
}

TEST_F(PartBinderTest, AMissingPartOrOneOfAnotherKindIsAFaultThatNamesIt) {
    engine::PartBinder parts(*m_View);
    engine::Ref<engine::Button> missing;
    engine::Ref<engine::Text> wrongKind;
    std::vector<engine::Ref<engine::Button>> noRow;
    std::vector<engine::Ref<engine::Text>> textless;
    parts.Bind(missing, "m_PlayBtn");
    parts.Bind(wrongKind, "m_BattleBtn");
    parts.BindEach(noRow, "m_LevelRow");
    // Without a part name the component is sought on each slot itself. The slots carry none, as
    // their texts sit one level deeper, so this one call gives three faults.
    parts.BindEach(textless, "m_ProgressObj");
    engine::Ref<engine::Text> ambiguous;
    parts.Bind(ambiguous, "Text");

    // ElementsAre checks count and order as well: faults must stand in the order of the bind
    // calls, and a missing row must give one fault only.
    EXPECT_THAT(
        parts.faults(),
        ElementsAre("MenuUI: the part m_PlayBtn is missing",
                    "MenuUI: the part m_BattleBtn has no engine::Text",
                    "MenuUI: the part m_LevelRow is missing",
                    "MenuUI: the part m_ProgressObj/0 has no engine::Text",
                    "MenuUI: the part m_ProgressObj/1 has no engine::Text",
                    "MenuUI: the part m_ProgressObj/2 has no engine::Text",
                    "MenuUI: the part Text names 3 objects: give the path to the one meant"));
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(ambiguous.Get(), nullptr);
}

TEST_F(PartBinderTest, AFaultOfACellOfAGridNamesItsGridToo) {
    engine::PartBinder parts(*m_Row->transform()->GetChild(1)->gameObject());
    // The binder was built while the slot was still called "Slot", yet the fault must say "1",
    // with the row's name before it.
    m_Row->transform()->GetChild(1)->gameObject()->SetName("1");
    engine::Ref<engine::Button> missing;
    parts.Bind(missing, "m_SelectBtn");

    EXPECT_THAT(parts.faults(),
                ElementsAre("m_ProgressObj/1: the part m_SelectBtn is missing"));
}

}  // namespace
}  // namespace uitest
