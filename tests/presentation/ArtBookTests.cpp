// The painted art: every sprite the game and its content name has a picture of its own (no
// plain fallback panel), portraits show each skin in its own colours, and the painter's shapes
// cover what they should with soft edges.
#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "presentation/EffectTemplates.h"
#include "presentation/art/ArtBook.h"
#include "presentation/art/GameFigures.h"
#include "presentation/art/PixelCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze::art {
namespace {

using engine::LogCapture;
using engine::Resources;
using engine::SpriteArt;

// The art book the window gets: its figures from the catalogue and from the pets the game
// registers.
const ArtBook& ContentBook() {
    struct Game {
        Game() : engine(backend) {
            const Resources resources(MM_CONTENT_DIR);
            EXPECT_TRUE(RegisterEffectTemplates(engine, resources).ok());
            auto characters = RegisterCharacterTemplates(engine, resources);
            EXPECT_TRUE(characters.ok());
            book = std::make_unique<ArtBook>(
                GameArtBook(resources, characters ? characters->pets : std::vector<PetData>{}));
        }
        engine::HeadlessBackend backend;
        engine::Engine engine;
        std::unique_ptr<ArtBook> book;
    };
    static const Game game;
    return *game.book;
}

// Adds the sprite-name literals of `source` to `names`: a quoted word of letters, digits, '_' and
// '/' that starts with a sprite family and '_' and ends in a letter or digit. Scanned by hand, not
// by a regular expression: that took seconds in the unoptimised sanitizer build, at every start
// of this test program (each test case runs in its own process).
void AddSpriteLiterals(const std::string& source, std::set<std::string>& names) {
    static constexpr std::array<std::string_view, 10> kFamilies{
        "ui_", "icon_", "unlock_", "bg_", "maze_", "chest_", "item_", "trap_", "fx_", "key_"};
    const auto inName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '/';
    };
    for (size_t quote = source.find('"'); quote != std::string::npos;
         quote = source.find('"', quote + 1)) {
        size_t end = quote + 1;
        while (end < source.size() && inName(source[end])) {
            ++end;
        }
        if (end >= source.size() || source[end] != '"' ||
            std::isalnum(static_cast<unsigned char>(source[end - 1])) == 0) {
            continue;
        }
        const std::string_view word(source.data() + quote + 1, end - quote - 1);
        for (std::string_view family : kFamilies) {
            if (word.size() > family.size() && word.starts_with(family)) {
                names.emplace(word);
                // The closing quote ends this literal; it does not open the next one.
                quote = end;
                break;
            }
        }
    }
}

// Every sprite name the game's code writes out: string literals of the sprite families in the
// game's folders (the art book itself aside), and the pet icons made from the pets' names.
std::vector<std::string> CodeSprites() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MM_SOURCE_DIR)) {
        const std::filesystem::path& path = entry.path();
        const std::string text = path.generic_string();
        if (!entry.is_regular_file() || text.find("/presentation/art/") != std::string::npos ||
            text.find("/engine/") != std::string::npos ||
            (path.extension() != ".cpp" && path.extension() != ".h")) {
            continue;
        }
        std::ifstream file(path);
        const std::string source((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        AddSpriteLiterals(source, names);
    }
    EXPECT_GT(names.size(), 20u) << "the scan of " << MM_SOURCE_DIR << " found no sprite names";
    // The pet popup shows "icon_" and the pet's template name.
    if (auto pets = Resources(MM_CONTENT_DIR).LoadJson("Pets/Pets")) {
        for (const auto& pet : (*pets)["pets"]) {
            names.insert("icon_" + PetTemplateName(pet["name"].get<std::string>()));
        }
    }
    return {names.begin(), names.end()};
}

// Every sprite name the shipped content asks for: room objects, the key, effect textures, maze
// themes and the catalogue's icons.
std::vector<std::string> ContentSprites() {
    const Resources resources(MM_CONTENT_DIR);
    std::set<std::string> names;
    for (const char* slot : {"Slots/Item", "Slots/Trap", "Slots/DragonBall", "Slots/Chest"}) {
        auto asset = resources.LoadJson(slot);
        EXPECT_TRUE(asset.ok()) << slot;
        if (!asset) {
            continue;
        }
        if (asset->contains("sprite")) {
            names.insert((*asset)["sprite"].get<std::string>());
        }
        for (const auto& sprite : asset->value("sprites", nlohmann::json::array())) {
            names.insert(sprite.get<std::string>());
        }
    }
    if (auto characters = resources.LoadJson("Characters/Characters")) {
        names.insert((*characters)["key"]["sprite"].get<std::string>());
        names.insert((*characters)["player"]["powFx"]["texture"].get<std::string>());
    }
    if (auto effects = resources.LoadJson("Effects/Effects")) {
        for (const auto& effect : (*effects)["effects"]) {
            names.insert(effect["texture"].get<std::string>());
        }
    }
    for (const char* maze :
         {"Mazes/Maze_2x3", "Mazes/Maze_3x3", "Mazes/Maze_3x4", "Mazes/Maze_3x5", "Mazes/Maze_4x4",
          "Mazes/Maze_4x5", "Mazes/Maze_5x4", "Mazes/Maze_5x5"}) {
        if (auto layout = resources.LoadJson(maze)) {
            for (const auto& theme : (*layout)["themes"]) {
                names.insert(theme.get<std::string>());
            }
        }
    }
    if (auto catalogue = resources.LoadJson("Skins/SkinCatalogue")) {
        for (const auto& skin : (*catalogue)["skeletonDatas"]) {
            for (const char* key : {"colorIcon", "grayIcon", "colorUnlock", "grayUnlock"}) {
                names.insert(skin[key].get<std::string>());
            }
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> AllSprites() {
    const std::vector<std::string> code = CodeSprites();
    std::set<std::string> names(code.begin(), code.end());
    for (const std::string& name : ContentSprites()) {
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

// The share of the picture that is painted (alpha above half).
double Coverage(const SpriteArt& art) {
    size_t painted = 0;
    for (size_t i = 3; i < art.rgba.size(); i += 4) {
        painted += art.rgba[i] > 127 ? 1 : 0;
    }
    return static_cast<double>(painted) / static_cast<double>(art.rgba.size() / 4);
}

struct MeanColour {
    double r = 0;
    double g = 0;
    double b = 0;
};

MeanColour MeanOfPainted(const SpriteArt& art) {
    MeanColour mean;
    size_t count = 0;
    for (size_t i = 0; i < art.rgba.size(); i += 4) {
        if (art.rgba[i + 3] > 200) {
            mean.r += art.rgba[i];
            mean.g += art.rgba[i + 1];
            mean.b += art.rgba[i + 2];
            ++count;
        }
    }
    if (count > 0) {
        mean.r /= static_cast<double>(count);
        mean.g /= static_cast<double>(count);
        mean.b /= static_cast<double>(count);
    }
    return mean;
}

class EverySprite : public testing::TestWithParam<std::string> {
protected:
    static const ArtBook& Book() { return ContentBook(); }
};

TEST_P(EverySprite, IsPaintedAsItsOwnPicture) {
    LogCapture log;
    const SpriteArt art = Book().Make(GetParam());
    EXPECT_FALSE(art.fallback);
    EXPECT_FALSE(log.HasFragment(spdlog::level::warn, GetParam()));
    ASSERT_GT(art.width, 0);
    ASSERT_EQ(art.rgba.size(), static_cast<size_t>(art.width) * art.height * 4);
    // Something is drawn, and not a plain box over the whole picture unless it is a backdrop.
    EXPECT_GT(Coverage(art), 0.02) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(GameSprites, EverySprite, testing::ValuesIn(AllSprites()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

TEST(ArtBookTest, ThePetsIconsArePaintedFromThePetsOwnFigures) {
    const SpriteArt cat = ContentBook().Make("icon_Pets/Pet_Cat");
    const SpriteArt owl = ContentBook().Make("icon_Pets/Pet_Owl");
    ASSERT_FALSE(cat.fallback);
    ASSERT_FALSE(owl.fallback);
    ASSERT_EQ(cat.rgba.size(), owl.rgba.size());
    // Two figures of their own shapes, each outlined in the game's ink.
    size_t differ = 0;
    size_t ink = 0;
    for (size_t i = 0; i < cat.rgba.size(); i += 4) {
        differ += (cat.rgba[i + 3] > 200) != (owl.rgba[i + 3] > 200) ? 1 : 0;
        ink += cat.rgba[i + 3] > 240 && cat.rgba[i] < 80 && cat.rgba[i + 1] < 60 &&
                       cat.rgba[i + 2] < 90
                   ? 1
                   : 0;
    }
    EXPECT_GT(static_cast<double>(differ) / static_cast<double>(cat.rgba.size() / 4), 0.03);
    EXPECT_GT(ink, 50u);
}

TEST(ArtBookTest, AnUnknownNameIsAPanelInItsOwnColourAndSaysSo) {
    const ArtBook book;
    LogCapture log;
    const SpriteArt first = book.Make("ui_never_drawn");
    const SpriteArt second = book.Make("ui_also_never_drawn");
    EXPECT_TRUE(first.fallback);
    EXPECT_GT(first.slice, 0);
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "\"ui_never_drawn\""));
    EXPECT_EQ(HashedColour("ui_never_drawn"), HashedColour("ui_never_drawn"));
    EXPECT_NE(HashedColour("ui_never_drawn"), HashedColour("ui_also_never_drawn"));
    const MeanColour a = MeanOfPainted(first);
    const MeanColour b = MeanOfPainted(second);
    EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 10.0);
}

TEST(ArtBookTest, PortraitsWearTheSkinsColoursAndLockedOnesAreGrey) {
    const ArtBook& book = ContentBook();
    const MeanColour blue = MeanOfPainted(book.Make("icon_noob_blue_color"));
    const MeanColour red = MeanOfPainted(book.Make("icon_noob_red_color"));
    EXPECT_GT(blue.b - blue.r, red.b - red.r + 20.0);

    const SpriteArt gray = book.Make("icon_noob_red_gray");
    for (size_t i = 0; i < gray.rgba.size(); i += 4) {
        if (gray.rgba[i + 3] > 200) {
            ASSERT_NEAR(gray.rgba[i], gray.rgba[i + 1], 2);
            ASSERT_NEAR(gray.rgba[i + 1], gray.rgba[i + 2], 2);
        }
    }
    // A boss and a hero are figures of other shapes, not the same picture recoloured.
    const SpriteArt boss = book.Make("icon_boss_orc_color");
    const SpriteArt hero = book.Make("icon_hero_knight_color");
    ASSERT_EQ(boss.rgba.size(), hero.rgba.size());
    size_t differ = 0;
    for (size_t i = 3; i < boss.rgba.size(); i += 4) {
        differ += (boss.rgba[i] > 200) != (hero.rgba[i] > 200) ? 1 : 0;
    }
    EXPECT_GT(static_cast<double>(differ) / static_cast<double>(boss.rgba.size() / 4), 0.05);
}

TEST(ArtBookTest, WithoutContentAPortraitFallsBack) {
    const ArtBook book;
    EXPECT_TRUE(book.Make("icon_noob_blue_color").fallback);
}

TEST(ArtBookTest, AMazeBoardHasOneRoomPerCellOfItsName) {
    const ArtBook book;
    const SpriteArt wide = book.Make("maze_2x3_forest");
    const SpriteArt square = book.Make("maze_5x5_snow");
    EXPECT_EQ(wide.width * 2, wide.height * 3);
    EXPECT_EQ(square.width, square.height);
    // The themes differ in colour.
    const MeanColour forest = MeanOfPainted(book.Make("maze_3x3_forest"));
    const MeanColour snow = MeanOfPainted(book.Make("maze_3x3_snow"));
    EXPECT_GT(snow.b - forest.b, 20.0);
}

TEST(PixelCanvasTest, ShapesCoverTheirInsideWithSoftEdgesAndNothingOutside) {
    PixelCanvas canvas(40, 40);
    canvas.FillRoundRect(10, 10, 20, 20, 4, Paint::Solid({1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(canvas.PixelAt(20, 20).a, 1.0f);
    EXPECT_EQ(canvas.PixelAt(20, 20).r, 1.0f);
    EXPECT_EQ(canvas.PixelAt(5, 5).a, 0.0f);
    // The rounded corner leaves the very corner pixel empty; the edge pixel is partly covered.
    EXPECT_LT(canvas.PixelAt(10, 10).a, 0.5f);
    PixelCanvas circle(40, 40);
    circle.FillEllipse(20, 20, 10, 10, Paint::Solid({0.0f, 0.0f, 1.0f, 1.0f}));
    const float edge = circle.PixelAt(29, 20).a;
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(circle.PixelAt(31, 20).a, 0.01f);
    // A grown fill (an outline) reaches further than the shape itself.
    PixelCanvas grown(40, 40);
    grown.FillEllipse(20, 20, 10, 10, Paint::Solid({0.0f, 0.0f, 0.0f, 1.0f}), 3.0f);
    EXPECT_GT(grown.PixelAt(31, 20).a, 0.9f);
}

TEST(PixelCanvasTest, TransparentTexelsTakeTheirNeighboursColourSoFilteringLeavesNoFringe) {
    PixelCanvas canvas(8, 8);
    canvas.FillRoundRect(0, 0, 4, 8, 0, Paint::Solid({1.0f, 1.0f, 1.0f, 1.0f}));
    const std::vector<uint8_t> rgba = canvas.ToRgba();
    const size_t beside = (static_cast<size_t>(4) * 8 + 5) * 4;
    EXPECT_EQ(rgba[beside + 3], 0);
    EXPECT_EQ(rgba[beside], 255);
}

// Paints a vertical gradient, a soft ellipse and thin lines with clear rows between them, so
// that transparent texels take their colour from painted ones across several rows.
void PaintSampler(PixelCanvas& canvas) {
    canvas.FillRoundRect(
        2, 1, 20, 9, 3, Paint::Vertical({1.0f, 0.2f, 0.1f, 1.0f}, {0.1f, 0.3f, 1.0f, 0.6f}, 1, 10));
    canvas.FillEllipse(12, 21, 9, 6, Paint::Solid({0.2f, 0.9f, 0.3f, 0.8f}), 1.0f, 3.0f);
    canvas.StrokeLine({3, 31}, {21, 31}, 1.0f, Paint::Solid({0.9f, 0.9f, 0.2f, 1.0f}));
    canvas.StrokeLine({4, 36}, {20, 38}, 1.5f, Paint::Solid({0.3f, 0.1f, 0.6f, 0.9f}));
}

class PaintedInBands : public ::testing::TestWithParam<int> {};

TEST_P(PaintedInBands, GiveTheSameBytesAsTheWholeCanvas) {
    PixelCanvas whole(24, 40);
    PaintSampler(whole);
    EXPECT_EQ(PaintInBands(24, 40, GetParam(), PaintSampler), whole.ToRgba());
}

INSTANTIATE_TEST_SUITE_P(BandRows, PaintedInBands, ::testing::Values(1, 2, 5, 13, 40, 64));

TEST(PixelCanvasTest, ABandPaintsOnlyItsRowsAtThePicturesCoordinates) {
    PixelCanvas band(24, 40, 20, 4);
    EXPECT_EQ(band.height(), 40);
    band.FillRoundRect(0, 0, 24, 40, 0, Paint::Vertical({0, 0, 0, 1}, {1, 1, 1, 1}, 0, 40));
    EXPECT_NEAR(band.PixelAt(5, 21).r, 21.5f / 40.0f, 1e-4f);
    EXPECT_EQ(band.ToRgba().size(), static_cast<size_t>(24) * 4 * 4);
}

}  // namespace
}  // namespace mightmaze::art
