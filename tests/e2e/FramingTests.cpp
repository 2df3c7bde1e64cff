// Every shipped level as the game frames it during play: wherever the player stands (its start,
// any room), the camera shows every room and every number inside the band between the HUD's
// bars and its foot, so that the powers a route depends on can be read.
#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/TextRenderer.h"
#include "engine/save/MemorySaveStore.h"
#include "levelcheck/ShippedLevels.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "presentation/CameraController.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace mightmaze::levelcheck {

void PrintTo(const LevelFile& file, std::ostream* out) {
    *out << file.assetPath;
}

namespace {

bool Inside(const engine::Rect& box, const engine::Rect& band) {
    constexpr float kSlack = 1e-3f;
    return box.min.x >= band.min.x - kSlack && box.max.x <= band.max.x + kSlack &&
           box.min.y >= band.min.y - kSlack && box.max.y <= band.max.y + kSlack;
}

std::string Show(const engine::Rect& box) {
    return fmt::format("({:.2f}, {:.2f})-({:.2f}, {:.2f})", box.min.x, box.min.y, box.max.x,
                       box.max.y);
}

class FramingTest : public ::testing::TestWithParam<LevelFile> {
protected:
    FramingTest() { DataManager::Bind(&m_Store); }
    ~FramingTest() override { DataManager::Bind(nullptr); }

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
};

TEST_P(FramingTest, EveryRoomAndNumberShowsInThePlayBandWhereverThePlayerStands) {
    auto built =
        GameScene::Build(m_Engine, engine::Resources(MM_CONTENT_DIR), nullptr,
                         {.ui = GameScene::Options::Interface::None, .instantCamera = true});
    ASSERT_TRUE(built.ok()) << built.error();
    GameScene& scene = *built.value();
    m_Engine.Step();
    ASSERT_TRUE(scene.LoadLevel(GetParam().level, GetParam().isBonus).ok());
    scene.controller()->PreStartGame();
    m_Engine.Step();
    Maze* maze = scene.currentMaze();
    PlayerController* player = scene.player();
    const CameraController* director = scene.camera();
    ASSERT_TRUE(maze != nullptr && player != nullptr && director != nullptr);
    ASSERT_GT(maze->Cols(), 1);
    // Every number at once, as if every room were next to the player.
    for (int i = 0; i < maze->RoomCount(); ++i) {
        maze->GetRoom(i)->DisplayPower(true);
    }
    const engine::Vec3 first = maze->GetRoom(0)->transform()->position();
    const float halfCell = (maze->GetRoom(1)->transform()->position().x - first.x) / 2.0f;

    std::vector<engine::Vec3> stands{maze->StartPoint()};
    for (int i = 0; i < maze->RoomCount(); ++i) {
        stands.push_back(maze->GetRoom(i)->transform()->position());
    }
    int numbers = 0;
    for (const engine::Vec3 stand : stands) {
        SCOPED_TRACE(fmt::format("the player at ({}, {})", stand.x, stand.y));
        player->transform()->SetPosition(stand);
        m_Engine.Step();
        m_Engine.Step();
        const engine::Camera* lens = director->Camera();
        ASSERT_NE(lens, nullptr);
        const engine::Rect band =
            director->PlayBandView(director->transform()->position(), lens->orthographicSize());
        for (int i = 0; i < maze->RoomCount(); ++i) {
            const engine::Vec3 at = maze->GetRoom(i)->transform()->position();
            const engine::Rect cell{{at.x - halfCell, at.y - halfCell},
                                    {at.x + halfCell, at.y + halfCell}};
            EXPECT_TRUE(Inside(cell, band))
                << "room " << i << " " << Show(cell) << " is not all in " << Show(band);
        }
        for (const engine::TextRenderer* text :
             m_Engine.FindObjectsOfType<engine::TextRenderer>()) {
            if (text->text.empty() || !text->gameObject()->activeInHierarchy()) {
                continue;
            }
            ++numbers;
            // A line of text is centred on its object, its glyphs about 0.6 of its height wide.
            const engine::Vec3 at = text->transform()->position();
            const float halfWidth = 0.3f * text->fontSize * static_cast<float>(text->text.size());
            const float halfHeight = 0.5f * text->fontSize;
            const engine::Rect shown{{at.x - halfWidth, at.y - halfHeight},
                                     {at.x + halfWidth, at.y + halfHeight}};
            EXPECT_TRUE(Inside(shown, band))
                << "\"" << text->text << "\" at " << Show(shown) << " is not all in " << Show(band);
            // In the smallest window (640 pixels high) the line stands at least 18 pixels high,
            // which the window's test of the largest maze sees as glyphs of 10 or more.
            const float pixelsPerUnit = 640.0f / (2.0f * lens->orthographicSize());
            const float line = std::max(text->fontSize * pixelsPerUnit, text->minimumPixelHeight) *
                               text->transform()->lossyScale().y;
            EXPECT_GE(line, 18.0f) << "\"" << text->text << "\" is a line of " << line
                                   << " pixels in the smallest window";
        }
    }
    EXPECT_GT(numbers, maze->RoomCount()) << "too few numbers shown to judge";
}

INSTANTIATE_TEST_SUITE_P(Content, FramingTest, ::testing::ValuesIn(ShippedLevelFiles()),
                         [](const auto& info) {
                             return fmt::format("Level_{}{}", info.param.level,
                                                info.param.isBonus ? "_Bonus" : "");
                         });

}  // namespace
}  // namespace mightmaze::levelcheck
