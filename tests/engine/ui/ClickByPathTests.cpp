/*
 * Checks pressing a button by a path of object names, and looking objects up the same way. The
 * fixture builds a menu with a working, a hidden and a locked button, and a popup of equally named
 * icons that starts switched off. Tests switch the popup on when they need it, since an active one
 * covers the menu. Click counters show whether a press got through, and the error text says why
 * when it did not.
 */
#include "UITestSupport.h"

#include "TestNames.h"
#include <gmock/gmock.h>

namespace uitest {
namespace {

using ::testing::HasSubstr;

class ClickByPathTest : public UITest {
protected:
    ClickByPathTest() {
        engine::GameObject* menu = Element("MenuUI", nullptr, {}, {1080.0f, 1920.0f});
        // The listener keeps a reference to the counter, so the counters have to be members that
        // last as long as the scene.
        MakeButton("m_BattleBtn", menu, {}, {200.0f, 100.0f}, m_Battle);
        Element("m_Title", menu, {0.0f, 600.0f}, {600.0f, 100.0f});
        // Away from the battle button, which they would cover from the pointer.
        MakeButton("m_HiddenBtn", menu, {300.0f, -300.0f}, {10.0f, 10.0f}, m_Other)
            ->gameObject()
            ->SetActive(false);
        MakeButton("m_LockedBtn", menu, {300.0f, -300.0f}, {10.0f, 10.0f}, m_Other)
            ->SetInteractable(false);
        engine::GameObject* popup = MakePopup("BuySkinPopup");
        engine::GameObject* icons = Element("m_IconSkins", popup, {}, {600.0f, 100.0f});
        // All four share one name, so only their position among the siblings can tell them apart
        // in a path.
        for (int i = 0; i < 4; ++i) {
            MakeButton("IconSkin", icons, {}, {10.0f, 10.0f}, m_Icons[i]);
        }
        popup->SetActive(false);
    }

    int m_Battle = 0;
    int m_Other = 0;
    int m_Icons[4] = {};
};

TEST_F(ClickByPathTest, ClicksAButtonByItsViewAndFieldName) {
    auto clicked = engine::ClickByPath(m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_TRUE(clicked) << clicked.error();
    EXPECT_EQ(m_Battle, 1);
    // The path may start at the view or at the canvas above it; both reach the same button.
    ASSERT_TRUE(engine::ClickByPath(m_Engine, "Canvas/MenuUI/m_BattleBtn"));
    EXPECT_EQ(m_Battle, 2);

    // The lookup finds the popup although it is inactive, which is what lets a test switch it on
    // by path.
    engine::FindByPath(m_Engine, "BuySkinPopup")->SetActive(true);
    ASSERT_TRUE(engine::ClickByPath(m_Engine, "BuySkinPopup/m_IconSkins/3"));
    // Positions count from zero, so "3" is the last of the four icons.
    EXPECT_THAT(m_Icons, ::testing::ElementsAre(0, 0, 0, 1));
}

TEST_F(ClickByPathTest, AButtonUnderAPopupOrAHintIsNotPressedAndTheErrorNamesWhatLiesOverIt) {
    engine::FindByPath(m_Engine, "BuySkinPopup")->SetActive(true);
    auto covered = engine::ClickByPath(m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_FALSE(covered);
    EXPECT_THAT(covered.error(), HasSubstr("covered by BuySkinPopup"));
    EXPECT_EQ(m_Battle, 0);
    // The popup's own buttons are on top.
    EXPECT_TRUE(engine::ClickByPath(m_Engine, "BuySkinPopup/m_IconSkins/3"));

    // A hint inside the same view covers its buttons too; one beside them does not.
    engine::FindByPath(m_Engine, "BuySkinPopup")->SetActive(false);
    // Added last under the menu, it lies over the button, and its 400 x 400 area holds the
    // button's 200 x 100 completely.
    engine::GameObject* hint = Element("m_Hint", engine::FindByPath(m_Engine, "MenuUI"),
                                       {0.0f, 0.0f}, {400.0f, 400.0f});
    hint->AddComponent<engine::Image>();
    covered = engine::ClickByPath(m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_FALSE(covered);
    EXPECT_THAT(covered.error(), HasSubstr("covered by m_Hint"));
    // The hint now spans 300 to 700 above the centre while the button ends at 50, so they no
    // longer overlap. The count of 1 below also shows that neither refused click was delivered.
    hint->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 500.0f};
    EXPECT_TRUE(engine::ClickByPath(m_Engine, "MenuUI/m_BattleBtn"));
    EXPECT_EQ(m_Battle, 1);
}

TEST_F(ClickByPathTest, AButtonOffTheScreenIsOutOfReach) {
    // The button stays active and interactable; only its place, 5000 units above the centre of a
    // 1920-unit canvas, keeps a press from it.
    engine::FindByPath(m_Engine, "MenuUI/m_BattleBtn")
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition = {0.0f, 5000.0f};
    auto clicked = engine::ClickByPath(m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_FALSE(clicked);
    EXPECT_THAT(clicked.error(), HasSubstr("out of the pointer's reach"));
    EXPECT_EQ(m_Battle, 0);
}

// Lookups are remembered while the tree stays the same; every change of the tree is seen by
// the next lookup.
TEST_F(ClickByPathTest, FindsWhatThePathNamesAfterTheTreeChanges) {
    engine::GameObject* battle = engine::FindByPath(m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(engine::FindByPath(m_Engine, "MenuUI/m_PlayBtn"), nullptr);

    // Both names were looked up just before, one found and one not, so a remembered hit and a
    // remembered miss must each be dropped on the rename.
    battle->SetName("m_PlayBtn");
    EXPECT_EQ(engine::FindByPath(m_Engine, "MenuUI/m_PlayBtn"), battle);
    EXPECT_EQ(engine::FindByPath(m_Engine, "MenuUI/m_BattleBtn"), nullptr);

    // The old name was last looked up without success; a new object has to end that miss.
    engine::GameObject* added = Element("m_BattleBtn", engine::FindByPath(m_Engine, "MenuUI"),
                                        {}, {10.0f, 10.0f});
    EXPECT_EQ(engine::FindByPath(m_Engine, "MenuUI/m_BattleBtn"), added);

    engine::GameObject* icons = engine::FindByPath(m_Engine, "BuySkinPopup/m_IconSkins");
    engine::GameObject* last = engine::FindByPath(m_Engine, "BuySkinPopup/m_IconSkins/3");
    // Reordering changes which object a number names without changing any name: the icon at 3
    // moves to 0 and the others shift up by one.
    last->transform()->SetSiblingIndex(0);
    EXPECT_EQ(engine::FindByPath(m_Engine, "BuySkinPopup/m_IconSkins/0"), last);
    // Leaving the parent brings the count down to three, with positions 0 to 2, so 3 names
    // nothing.
    last->transform()->SetParent(nullptr, false);
    EXPECT_EQ(engine::FindByPath(m_Engine, "BuySkinPopup/m_IconSkins/3"), nullptr);
    EXPECT_EQ(icons->transform()->childCount(), 3u);

    m_Engine.Destroy(added);
    // The step lets the frame finish with the destroyed object, so the test asks only that it is
    // gone by the next one.
    m_Engine.Step();
    EXPECT_EQ(engine::FindByPath(m_Engine, "MenuUI/m_BattleBtn"), nullptr);
}

struct ErrorCase {
    const char* path;
    const char* message;
};

// Derives from the fixture, so each path meets a fresh scene with the popup still off.
class ClickByPathErrors : public ClickByPathTest,
                          public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ClickByPathErrors, SayWhyNothingWasClicked) {
    auto clicked = engine::ClickByPath(m_Engine, GetParam().path);
    ASSERT_FALSE(clicked);
    EXPECT_THAT(clicked.error(), HasSubstr(GetParam().path));
    EXPECT_THAT(clicked.error(), HasSubstr(GetParam().message));
    EXPECT_EQ(m_Battle + m_Other, 0);
}

// With four icons, 4 and -1 lie just outside the valid positions 0 to 3. Icon 0 is itself switched
// on and is refused because its popup is off, so a parent's state counts as well.
INSTANTIATE_TEST_SUITE_P(
    Paths, ClickByPathErrors,
    ::testing::Values(ErrorCase{"MenuUI/m_NoSuchBtn", "no such object"},
                      ErrorCase{"NoSuchView/m_BattleBtn", "no such object"},
                      ErrorCase{"", "no such object"},
                      ErrorCase{"BuySkinPopup/m_IconSkins/4", "no such object"},
                      ErrorCase{"BuySkinPopup/m_IconSkins/-1", "no such object"},
                      ErrorCase{"MenuUI/m_Title", "not a button"},
                      ErrorCase{"MenuUI/m_HiddenBtn", "not active"},
                      ErrorCase{"BuySkinPopup/m_IconSkins/0", "not active"},
                      ErrorCase{"MenuUI/m_LockedBtn", "not interactable"}),
    mmtest::ParamName());

}  // namespace
}  // namespace uitest
