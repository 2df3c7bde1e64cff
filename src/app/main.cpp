// The game binary: reads the flags, opens the save store, assembles the scene and runs it.
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/Bot.h"
#include "automation/ScriptDriver.h"
#include "automation/StateReport.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/KeptWindow.h"
#include "backend/sdl/RendererChoice.h"
#include "backend/sdl/SdlBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextFile.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SaveFolderLock.h"
#include "engine/save/SaveLocation.h"
#include "engine/save/SqliteSaveStore.h"
#include "maze/LevelLoader.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/DesktopNetworkReachability.h"
#include "platform/DesktopPhoneBridge.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/IStoreReview.h"
#include "platform/JsonLinesAnalyticsLogger.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "presentation/art/GameFigures.h"
#include "presentation/sound/Tunes.h"
#include "services/NotificationData.h"
#include "services/NotificationManager.h"
#include "ui/ToastView.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>

namespace {

namespace fs = std::filesystem;
using mightmaze::app::CommandLine;

// The log of a window run, beside the save, for a player to attach to a bug report.
constexpr const char* kLogFileName = "mightmaze.log";
// The demo plays on this seed unless --seed names another, so that its summary is the same
// every run.
constexpr std::uint64_t kDemoSeed = 1;

// The content the game loads: the flag's folder, else the one installed beside the binary
// (<prefix>/share/mightmaze/content for <prefix>/bin/mightmaze), else the source tree's.
fs::path ContentDir(const CommandLine& commandLine) {
    if (commandLine.contentDir) {
        return *commandLine.contentDir;
    }
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = binary.parent_path().parent_path() / MM_INSTALLED_CONTENT_DIR;
        if (fs::is_directory(installed, error)) {
            return installed;
        }
    }
    return MM_CONTENT_DIR;
}

// A save folder of the demo's own, so that it never touches the player's progress; removed when
// the run ends.
class DemoSaveDir {
public:
    DemoSaveDir() {
        std::string pattern = (fs::temp_directory_path() / "mightmaze-demo-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_Path = pattern;
        }
    }
    ~DemoSaveDir() {
        if (!m_Path.empty()) {
            std::error_code ignored;
            fs::remove_all(m_Path, ignored);
        }
    }
    DemoSaveDir(const DemoSaveDir&) = delete;
    DemoSaveDir& operator=(const DemoSaveDir&) = delete;

    // Empty when no folder could be made: the demo then plays on a store in memory.
    const fs::path& path() const { return m_Path; }

private:
    fs::path m_Path;
};

// The save store for this run. A store that cannot be opened at all leaves the game playable
// on a store in memory, and says loudly that nothing will be kept.
std::unique_ptr<engine::ISaveStore> OpenSaveStore(const std::optional<fs::path>& dir) {
    if (!dir) {
        return std::make_unique<engine::MemorySaveStore>();
    }
    auto store = engine::SqliteSaveStore::Open(*dir / engine::kSaveFileName);
    if (store) {
        return std::move(store.value());
    }
    spdlog::error("The save file cannot be used ({}); progress made in this run will NOT be kept.",
                  store.error());
    return std::make_unique<engine::MemorySaveStore>();
}

// Where analytics events go. Headless runs record them for the state line's `events`; the JSON
// lines beside the save are written by window runs, and by headless runs only when they name
// their save folder, so that tests and bots do not fill the player's own file.
struct AnalyticsLoggers {
    mightmaze::platform::ScriptedAnalyticsLogger recorder;
    std::optional<mightmaze::platform::JsonLinesAnalyticsLogger> file;
    mightmaze::platform::AnalyticsFanOut fanOut;

    AnalyticsLoggers(const CommandLine& commandLine, bool window, const fs::path& saveDir) {
        fanOut.Add(recorder);
        if (commandLine.saveDir || window) {
            file.emplace(saveDir / mightmaze::platform::kAnalyticsFileName);
            fanOut.Add(*file);
        }
    }
};

// The wall clock the game reads for dates: `--now`, else the computer's.
mightmaze::platform::WallClock WallClockOf(const CommandLine& commandLine) {
    if (commandLine.now) {
        return [now = *commandLine.now] { return now; };
    }
    return mightmaze::platform::LocalDateTime::Now;
}

// Takes the save folder for this run, or says why the game cannot run on it (another game holds
// it: the player is told in a message box when the window is played by hand). A lock file that
// cannot be used (a read-only folder, a FIFO in its place) is logged and the game goes on, as the
// save store itself decides what it can do in such a folder.
std::optional<engine::SaveFolderLock> HoldSaveFolder(const fs::path& folder, bool messageBox,
                                                     bool& held) {
    auto taken = engine::SaveFolderLock::Take(folder);
    if (auto* lock = std::get_if<engine::SaveFolderLock>(&taken)) {
        return std::move(*lock);
    }
    const auto& refused = std::get<engine::SaveFolderLock::Refused>(taken);
    if (refused.why == engine::SaveFolderLock::Refusal::Unusable) {
        spdlog::error("{}; another game on the same folder would not be kept out", refused.message);
        return std::nullopt;
    }
    held = true;
    std::cerr << "mightmaze: " << refused.message << std::endl;
    if (messageBox) {
        engine::sdl::SdlBackend::ShowError("Mightmaze is already running", refused.message);
    }
    return std::nullopt;
}

// `--notifications`: prints the pending reminders kept in the data folder, one line each. When
// none are kept yet (the game never ran there), they are scheduled first, as a launch does.
int PrintNotifications(const CommandLine& commandLine, const engine::Resources& resources) {
    const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
    const auto file = dir / mightmaze::platform::kNotificationsFileName;
    auto schedule = mightmaze::platform::DesktopLocalNotifications::ReadSchedule(file);
    if (!schedule) {
        std::cerr << "mightmaze: " << schedule.error() << std::endl;
        return 1;
    }
    if (schedule->empty()) {
        auto config = mightmaze::NotificationConfig::Load(resources);
        if (!config) {
            std::cerr << "mightmaze: " << config.error() << std::endl;
            return 1;
        }
        bool held = false;
        const auto folderLock = HoldSaveFolder(dir, false, held);
        if (held) {
            return mightmaze::app::kSaveFolderHeld;
        }
        mightmaze::platform::DesktopLocalNotifications notifications(file);
        engine::HeadlessBackend backend;
        engine::Engine engine(backend);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        auto* manager = engine.CreateGameObject("NotificationManager")
                            ->AddComponent<mightmaze::NotificationManager>();
        manager->Configure(std::move(config.value()), &notifications, WallClockOf(commandLine));
        engine.Step();
        engine.Quit();
        schedule = notifications.pending();
    }
    for (const auto& notification : *schedule) {
        std::cout << mightmaze::platform::DesktopLocalNotifications::FormatLine(notification)
                  << '\n';
    }
    std::cout << std::flush;
    return 0;
}

// Far above any script a person or a tool writes; a larger file is none.
constexpr std::uintmax_t kMaxScriptBytes = 64u * 1024u * 1024u;

// The script's lines, from a file (read whole, through the reader of every outside file: only a
// regular file, bounded, any read error a message) or standard input; null (and the reason on
// stderr) when the file cannot be read.
std::istream* OpenScript(const std::string& script, std::istringstream& file) {
    if (script == "-") {
        return &std::cin;
    }
    auto text = engine::ReadRegularFile(script, kMaxScriptBytes);
    if (!text) {
        std::cerr << "mightmaze: the script \"" << script << "\" " << text.error() << std::endl;
        return nullptr;
    }
    file.str(std::move(text.value()));
    return &file;
}

struct RunContext {
    const CommandLine& commandLine;
    const engine::Resources& resources;
    // With --levels: the level files of that folder.
    const std::vector<mightmaze::LevelFileName>& levelFiles;
    AnalyticsLoggers& analytics;
    std::istream* script;
    // Where the analytics, attribution and reminder files go; none: kept in memory.
    std::optional<fs::path> dataDir;
};

// The phone services of a run: house ads filling as --ads says, the remote values from
// --remote-config, the files in the data folder. Only the window played by hand reads the
// computer's network; headless, scripted and photographed runs are online unless `--offline` (or
// the driver's `net off`) says otherwise, so that they repeat exactly whatever the machine's
// network.
mightmaze::app::PlatformOptions PlatformOptionsOf(const RunContext& run, bool fixedStep,
                                                  bool computerNetwork) {
    const CommandLine& commandLine = run.commandLine;
    mightmaze::app::PlatformOptions options;
    options.ads = mightmaze::app::PlatformOptions::Ads::House;
    options.adsFill = commandLine.adsFill;
    options.remoteConfig = commandLine.remoteConfig;
    options.offline = commandLine.offline;
    options.computerNetwork = computerNetwork;
    options.dataDir = run.dataDir;
    options.now = commandLine.now;
    options.scripted = fixedStep;
    return options;
}

// Opens the window. None when it cannot, with the reason on stderr (a screenshot run cannot go
// on; any other run goes on headless, and says so).
std::unique_ptr<engine::sdl::SdlBackend> OpenWindow(const CommandLine& commandLine) {
    engine::sdl::SdlOptions options;
    options.sounds = mightmaze::sound::TuneSource();
    options.rendererVerdict = commandLine.saveDir.value_or(engine::DefaultSaveDir()) /
                              engine::sdl::kRendererVerdictFileName;
    // Scripted and photographed runs repeat exactly; a screenshot run does not wait for the clock.
    options.fixedStep = commandLine.script || commandLine.screenshot.has_value();
    options.paced = !commandLine.screenshot.has_value();
    options.pauseOnFocusLoss = !options.fixedStep;
    // A picture needs no one to see the window: without a display it is drawn off screen.
    options.drawOffScreenWithoutDisplay = commandLine.screenshot.has_value();
    // The player's window is kept as they left it; scripted and photographed runs open at the
    // first size every time, so that they repeat.
    if (!options.fixedStep) {
        options.keptWindow = commandLine.saveDir.value_or(engine::DefaultSaveDir()) /
                             engine::sdl::kKeptWindowFileName;
    }
    auto backend = engine::sdl::SdlBackend::Create(options);
    if (!backend) {
        if (commandLine.screenshot) {
            std::cerr << "mightmaze: " << backend.error() << std::endl;
        } else {
            std::cerr << "mightmaze: " << backend.error() << "; running headless instead"
                      << (commandLine.demo() ? " (the demo: the bot plays every level)" : "")
                      << std::endl;
        }
        return nullptr;
    }
    return std::move(backend.value());
}

// With --levels, the scene plays the folder's levels; the files it refuses are named on stderr.
void UseLevelFolder(const RunContext& run, mightmaze::GameScene& scene) {
    if (!run.commandLine.levelsDir) {
        return;
    }
    for (const engine::Error& fault : scene.UseLevelFolder(run.levelFiles)) {
        std::cerr << "mightmaze: --levels: " << fault.message << std::endl;
    }
}

// Plays in the window. A script drives it at the fixed step; without one the player does, in
// real time.
int RunWindow(const RunContext& run, engine::sdl::SdlBackend& window) {
    const CommandLine& commandLine = run.commandLine;
    if (commandLine.screenshot) {
        window.ScheduleScreenshot(*commandLine.screenshot, commandLine.screenshotAt);
    }
    int exitCode = 0;
    {
        engine::Engine engine(window);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        const bool repeatable = run.script != nullptr || commandLine.screenshot.has_value();
        mightmaze::app::PlatformServices services(PlatformOptionsOf(run, repeatable, !repeatable));
        auto scene =
            mightmaze::GameScene::Build(engine, run.resources, &run.analytics.fanOut,
                                        mightmaze::GameScene::Options{.services = &services});
        if (!scene) {
            spdlog::error("The game cannot start: {}", scene.error());
            return 1;
        }
        UseLevelFolder(run, **scene);
        window.SetArt(mightmaze::art::GameArtBook(run.resources, (*scene)->pets()).Source());
        if (run.script != nullptr) {
            mightmaze::app::ScriptDriver driver(engine, window, **scene, &run.analytics.recorder,
                                                std::cout);
            exitCode = driver.Run(*run.script, std::cerr);
        }
        // After a script, frames go on only until a screenshot still due is taken; without one
        // the game runs until the window closes (or the frame count is reached).
        const bool scripted = run.script != nullptr;
        for (int frame = 0; !engine.isQuitRequested(); ++frame) {
            if (scripted && !window.screenshotPending()) {
                break;
            }
            if (commandLine.frames && frame >= *commandLine.frames) {
                break;
            }
            engine.Step();
        }
        if (commandLine.frames) {
            std::cout << mightmaze::app::BuildStateReport(engine, **scene, window.audio(),
                                                          &run.analytics.recorder)
                             .dump()
                      << std::endl;
        }
        if (!engine.isQuitRequested()) {
            engine.Quit();
        }
    }
    if (window.screenshotError()) {
        std::cerr << "mightmaze: the screenshot failed: " << *window.screenshotError() << std::endl;
        return 1;
    }
    return exitCode;
}

// Plays headless: the script, the frame count, or the bot. The demo prints its level lines and
// a closing summary; the other runs end with the state line.
int RunHeadless(const RunContext& run) {
    const CommandLine& commandLine = run.commandLine;
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    engine.random().Seed(
        commandLine.seed.value_or(commandLine.demo() ? kDemoSeed : std::random_device{}()));
    mightmaze::app::PlatformServices services(PlatformOptionsOf(run, true, false));
    auto scene = mightmaze::GameScene::Build(engine, run.resources, &run.analytics.fanOut,
                                             mightmaze::GameScene::Options{.services = &services});
    if (!scene) {
        spdlog::error("The game cannot start: {}", scene.error());
        return 1;
    }
    UseLevelFolder(run, **scene);
    int exitCode = 0;
    if (run.script != nullptr) {
        mightmaze::app::ScriptDriver driver(engine, backend, **scene, &run.analytics.recorder,
                                            std::cout);
        exitCode = driver.Run(*run.script, std::cerr);
        engine.Quit();
        return exitCode;
    }
    if (commandLine.frames && !commandLine.bot) {
        for (int i = 0; i < *commandLine.frames && !engine.isQuitRequested(); ++i) {
            engine.Step();
        }
    } else {
        const auto started = std::chrono::steady_clock::now();
        mightmaze::app::BotOptions options;
        options.endlessPlays = commandLine.endless;
        const auto played = mightmaze::app::RunBot(engine, backend, **scene, std::cout, options);
        exitCode = !played.empty() && played.back().result == "won" ? 0 : 1;
        if (!commandLine.bot) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            std::cout << mightmaze::app::BotSummary(played, took.count()) << std::endl;
            engine.Quit();
            return exitCode;
        }
    }
    std::cout << mightmaze::app::BuildStateReport(engine, **scene, backend.audio(),
                                                  &run.analytics.recorder)
                     .dump()
              << std::endl;
    engine.Quit();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = mightmaze::app::ParseCommandLine(argc, argv);
    if (!parsed.commandLine) {
        return parsed.exitCode;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    const bool wantsWindow = !commandLine.headless && !commandLine.bot;
    engine::InitLogging(spdlog::level::from_str(commandLine.logLevel.value_or("info")));

    std::istringstream scriptFile;
    std::istream* script = nullptr;
    if (commandLine.script) {
        script = OpenScript(*commandLine.script, scriptFile);
        if (script == nullptr) {
            return mightmaze::app::kScriptBadLine;
        }
    }

    const fs::path contentDir = ContentDir(commandLine);
    if (commandLine.notifications) {
        return PrintNotifications(commandLine, engine::Resources(contentDir));
    }
    // The save folder is held before anything in it is read or written (the window keeps its
    // renderer's verdict there), for as long as the game runs. A folder not made yet is held once
    // the window is open, so that a run without a display leaves no folder behind.
    const fs::path playerFolder = commandLine.saveDir.value_or(engine::DefaultSaveDir());
    std::optional<engine::SaveFolderLock> folderLock;
    bool folderTried = false;
    bool folderHeld = false;
    const bool byHand =
        wantsWindow && !commandLine.script && !commandLine.screenshot && !commandLine.frames;
    const auto holdFolder = [&] {
        if (!folderTried) {
            folderTried = true;
            folderLock = HoldSaveFolder(playerFolder, byHand, folderHeld);
        }
        return !folderHeld;
    };
    std::error_code noFolder;
    if (fs::is_directory(playerFolder, noFolder) && (wantsWindow || !commandLine.demo()) &&
        !holdFolder()) {
        return mightmaze::app::kSaveFolderHeld;
    }
    std::unique_ptr<engine::sdl::SdlBackend> window;
    if (wantsWindow) {
        window = OpenWindow(commandLine);
        if (window == nullptr && commandLine.screenshot) {
            return 1;
        }
    }

    // The demo's own lines are what it shows; its log is for warnings unless asked for more.
    if (window == nullptr && commandLine.demo() && !commandLine.logLevel) {
        spdlog::set_level(spdlog::level::warn);
    }

    // The bot plays on a save of its own unless a save folder is named: a demo never touches
    // the player's progress.
    std::optional<DemoSaveDir> demoDir;
    std::optional<fs::path> saveDir = commandLine.saveDir;
    if (!saveDir && window == nullptr && commandLine.demo()) {
        demoDir.emplace();
        if (!demoDir->path().empty()) {
            saveDir = demoDir->path();
        }
    } else if (!saveDir) {
        saveDir = engine::DefaultSaveDir();
    }

    if (saveDir && !demoDir && !holdFolder()) {
        return mightmaze::app::kSaveFolderHeld;
    }
    if (window != nullptr && saveDir) {
        engine::LogToFile(*saveDir / kLogFileName);
    }

    spdlog::info("Content is loaded from {}", contentDir.string());
    engine::Resources resources(contentDir);
    std::vector<mightmaze::LevelFileName> levelFiles;
    if (commandLine.levelsDir) {
        auto files = mightmaze::ListLevelFiles(*commandLine.levelsDir);
        if (!files || files->empty()) {
            std::cerr << "mightmaze: --levels: "
                      << (files ? "the folder \"" + commandLine.levelsDir->string() +
                                      "\" holds no level file (Level_1.json, ...)"
                                : files.error())
                      << std::endl;
            return 2;
        }
        levelFiles = std::move(*files);
        spdlog::info("Levels are played from {}", commandLine.levelsDir->string());
        resources =
            resources.WithFolder(std::string(mightmaze::kLevelFolder), *commandLine.levelsDir);
    }
    auto store = OpenSaveStore(saveDir);
    mightmaze::DataManager::Bind(store.get());
    AnalyticsLoggers analytics(commandLine, window != nullptr, saveDir.value_or(fs::path()));

    std::optional<fs::path> dataDir;
    if (commandLine.saveDir || window != nullptr) {
        dataDir = saveDir;
    }
    const RunContext run{commandLine, resources, levelFiles, analytics, script, dataDir};
    const int exitCode = window != nullptr ? RunWindow(run, *window) : RunHeadless(run);
    mightmaze::DataManager::Bind(nullptr);
    window.reset();
    return exitCode;
}
