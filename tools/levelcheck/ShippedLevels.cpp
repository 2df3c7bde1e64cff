/*
 * Lists the level files to check and judges each one against the game's own templates. A
 * ContentChecker is opened once: it registers the templates in a headless engine and remembers the
 * enemy names, and Load and Check then read levels against that registry. Content that cannot be
 * used at all makes Open fail, while maze template faults are collected for the caller to report.
 * Check gathers every problem it finds in a level that loads, then adds the verdict of the route
 * search.
 */
#include "levelcheck/ShippedLevels.h"

#include "characters/CharacterTemplates.h"
#include "core/SkeletonData.h"
#include "maze/LevelLoader.h"
#include "maze/MazeTemplates.h"
#include "presentation/AudioController.h"
#include "presentation/EffectTemplates.h"

#include <fmt/format.h>

namespace mightmaze::levelcheck {

namespace {

constexpr std::int32_t kLevelCount = 16;
constexpr std::int32_t kBonusEvery = 5;

}  // namespace

std::filesystem::path ShippedContentDir() {
    return MM_LEVELCHECK_CONTENT_DIR;
}

std::vector<LevelFile> ShippedLevelFiles() {
    std::vector<LevelFile> files;
    // Levels 5, 10 and 15 are each followed by their bonus level, which makes 19 files in all.
    for (std::int32_t level = 1; level <= kLevelCount; ++level) {
        files.push_back({level, false, LevelAssetPath(level, false)});
        if (level % kBonusEvery == 0) {
            files.push_back({level, true, LevelAssetPath(level, true)});
        }
    }
    return files;
}

engine::Result<std::vector<LevelFile>> FolderLevelFiles(const std::filesystem::path& folder) {
    auto names = ListLevelFiles(folder);
    if (!names) {
        return engine::Error{names.error()};
    }
    // An empty list would otherwise leave a caller with nothing to check and so nothing to fail.
    if (names->empty()) {
        return engine::Error{
            fmt::format("the level folder \"{}\" holds no Level_N.json file", folder.string())};
    }
    std::vector<LevelFile> files;
    for (const LevelFileName& name : *names) {
        // This is an asset path, not a path inside the folder given, so the checker must be opened
        // with the same folder as levelsDir to read these files.
        files.push_back({name.level, name.isBonus, LevelAssetPath(name.level, name.isBonus)});
    }
    return files;
}

std::string LevelName(const LevelFile& file) {
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole path is returned.
    return file.assetPath.substr(file.assetPath.find('/') + 1);
}

// The engine is built on the backend, so m_Backend must stay declared before m_Engine. Destruction
// runs in reverse and takes the engine down first.
ContentChecker::ContentChecker(engine::Resources resources)
    : m_Backend(std::make_unique<engine::HeadlessBackend>()),
      m_Engine(std::make_unique<engine::Engine>(*m_Backend)),
      m_Resources(std::move(resources)) {}

engine::Result<std::unique_ptr<ContentChecker>> ContentChecker::Open(
    const std::filesystem::path& contentDir,
    const std::optional<std::filesystem::path>& levelsDir) {
    engine::Resources resources(contentDir);
    if (levelsDir) {
        resources = resources.WithFolder(std::string(kLevelFolder), *levelsDir);
    }
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<ContentChecker> checker(new ContentChecker(std::move(resources)));
    engine::Engine& engine = *checker->m_Engine;
    // Everything the game scene refuses to start with, in its order: characters look up effects
    // by name.
    auto catalogue = SkeletonContainer::Load(checker->m_Resources);
    if (!catalogue) {
        return engine::Error{
            fmt::format("The skin catalogue cannot be used: {}", catalogue.error())};
    }
    auto clips = AudioClipLists::Load(checker->m_Resources);
    if (!clips) {
        return engine::Error{fmt::format("The clip lists cannot be used: {}", clips.error())};
    }
    auto effects = RegisterEffectTemplates(engine, checker->m_Resources);
    if (!effects) {
        return engine::Error{fmt::format("The effects cannot be used: {}", effects.error())};
    }
    auto characters = RegisterCharacterTemplates(engine, checker->m_Resources);
    if (!characters) {
        return engine::Error{fmt::format("The characters cannot be used: {}", characters.error())};
    }
    // Check later looks up the template of each character slot in this set.
    for (const engine::TemplateRef& enemy : characters->enemies) {
        checker->m_EnemyTemplates.insert(enemy.name());
    }
    // These faults do not stop Open; they are kept so that the levels can still be checked and the
    // faults reported beside them.
    for (engine::Error& fault : RegisterMazeTemplates(engine, checker->m_Resources)) {
        checker->m_ContentFaults.push_back(std::move(fault.message));
    }
    return checker;
}

engine::Result<MazeData> ContentChecker::Load(const LevelFile& file) const {
    return LoadMazeData(m_Resources, m_Engine->templates(), file.assetPath);
}

// A file that does not load returns early with its one problem and no verdict. After that,
// problems add up without ending the check, so one run shows them all.
LevelReport ContentChecker::Check(const LevelFile& file) const {
    LevelReport report{file, {}, std::nullopt};
    auto data = Load(file);
    if (!data) {
        report.problems.push_back(data.error());
        return report;
    }
    auto problem = [&report](std::string text) { report.problems.push_back(std::move(text)); };

    if (data->level != file.level) {
        problem(fmt::format("says it is level {}", data->level));
    }
    if (data->isBonus != file.isBonus) {
        problem(fmt::format("\"isBonus\" is {}", data->isBonus));
    }
    const maze::LevelGrid grid = maze::GridOf(data->mazeTemplate);
    if (grid.rows * grid.cols > maze::kMaxRooms) {
        problem(fmt::format("{} rooms are more than the checker can search ({})",
                            grid.rows * grid.cols, maze::kMaxRooms));
    }
    // Rooms of the bottom row have the lowest numbers: with 5 columns, rooms 0 to 4 pass and room
    // 5 is reported.
    if (grid.firstRoom >= grid.cols) {
        problem(fmt::format("the entry room {} is not in the bottom row", grid.firstRoom));
    }
    int fights = 0;
    for (size_t i = 0; i < data->slots.size(); ++i) {
        const SlotData& slot = data->slots[i];
        // Character slots are left out of this test because the fight count below reports them
        // once for the whole bonus level.
        if (file.isBonus && !IsCharacterSlot(slot.type) && slot.type != SlotType::Chest &&
            slot.type != SlotType::DragonBall) {
            problem(
                fmt::format("slot {}: a bonus level holds only chests and dragon balls, not "
                            "\"{}\"",
                            i, ToString(slot.type)));
        }
        if (!IsCharacterSlot(slot.type)) {
            continue;
        }
        // Counted before the template is looked up, so a slot with a wrong template is reported
        // for that alone and not also as a level without enemies.
        ++fights;
        if (m_EnemyTemplates.count(slot.slotTemplate.name()) == 0) {
            problem(fmt::format("slot {}: \"{}\" is not an enemy template", i,
                                slot.slotTemplate.name()));
        }
    }
    if (!file.isBonus && fights == 0) {
        problem("has no enemy, so its first item would win it");
    }
    if (file.isBonus && fights > 0) {
        problem("a bonus level holds no enemy or boss");
    }
    // Runs even when problems were found, so a report can hold both. LevelReport::ok needs an
    // empty problem list and a winnable verdict.
    report.verdict = maze::CheckLevel(*data, grid);
    return report;
}

}  // namespace mightmaze::levelcheck
