// The game binary: reads the flags, opens the save store, assembles the scene and runs it.
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/ScriptDriver.h"
#include "app/StateReport.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/SdlBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SaveLocation.h"
#include "engine/save/SqliteSaveStore.h"
#include "engine/ui/Button.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/DesktopNetworkReachability.h"
#include "platform/DesktopPhoneBridge.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/IStoreReview.h"
#include "platform/JsonLinesAnalyticsLogger.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "platform/ScriptedLocalNotifications.h"
#include "presentation/art/GameFigures.h"
#include "presentation/sound/Tunes.h"
#include "services/NotificationData.h"
#include "services/NotificationManager.h"
#include "ui/ToastView.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

namespace {

using mightmaze::app::CommandLine;

// The save store for this run. A store that cannot be opened at all leaves the game playable
// on a store in memory, and says loudly that nothing will be kept.
std::unique_ptr<engine::ISaveStore> OpenSaveStore(const CommandLine& commandLine) {
    const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
    auto store = engine::SqliteSaveStore::Open(dir / engine::kSaveFileName);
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

    explicit AnalyticsLoggers(const CommandLine& commandLine) {
        fanOut.Add(recorder);
        if (commandLine.saveDir || !commandLine.headless) {
            const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
            file.emplace(dir / mightmaze::platform::kAnalyticsFileName);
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

// The phone services of this run. The window played by hand reads the computer's network;
// headless, scripted and photographed runs are online unless `--offline` (or the driver's `net
// off`) says otherwise, so that they never depend on the machine. The reminder schedule is kept in
// the data folder by the window, and by headless runs only when they name their save folder.
struct PhoneServices {
    std::unique_ptr<mightmaze::platform::INetworkReachability> network;
    mightmaze::platform::DesktopPhoneBridge bridge;
    mightmaze::platform::DesktopStoreReview review;
    std::unique_ptr<mightmaze::platform::ILocalNotifications> notifications;
    mightmaze::platform::WallClock clock;

    PhoneServices(const CommandLine& commandLine, bool window, bool repeatable) {
        if (window && !repeatable && !commandLine.offline) {
            network = std::make_unique<mightmaze::platform::DesktopNetworkReachability>();
        } else {
            network = std::make_unique<mightmaze::platform::ScriptedNetworkReachability>(
                !commandLine.offline);
        }
        if (commandLine.saveDir || window) {
            const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
            notifications = std::make_unique<mightmaze::platform::DesktopLocalNotifications>(
                dir / mightmaze::platform::kNotificationsFileName);
        } else {
            notifications = std::make_unique<mightmaze::platform::ScriptedLocalNotifications>();
        }
        clock = WallClockOf(commandLine);
    }

    mightmaze::GameServices ForScene() {
        return {network.get(), &bridge, &review, notifications.get(), clock};
    }

    // Toasts and the review's thank-you show in the scene's toast view (also logged).
    void ShowIn(mightmaze::GameScene& scene) {
        engine::Ref<mightmaze::ToastView> toast(scene.toast());
        bridge.SetToastSink([toast](const std::string& text) {
            if (mightmaze::ToastView* view = toast.Get()) {
                view->Show(text);
            }
        });
        review.SetOnRequested([toast] {
            if (mightmaze::ToastView* view = toast.Get()) {
                view->Show("Thank you for rating Mightmaze!");
            }
        });
    }
};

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
        std::error_code error;
        std::filesystem::create_directories(dir, error);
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

// The script's lines, from a file or standard input; null (and the reason on stderr) when the
// file cannot be read.
std::istream* OpenScript(const std::string& script, std::ifstream& file) {
    if (script == "-") {
        return &std::cin;
    }
    file.open(script);
    if (!file) {
        std::cerr << "mightmaze: the script \"" << script << "\" cannot be read" << std::endl;
        return nullptr;
    }
    return &file;
}

// The back button of the screen shown, pressed by Escape (and a phone's back key) when it can be
// clicked.
constexpr std::string_view kBackButton = "GameplayUI/m_BackBtn";

void PressBackOnEscape(engine::Engine& engine) {
    if (!engine.input().GetKeyDown(engine::Key::Escape)) {
        return;
    }
    if (engine::FindByPath(engine, kBackButton) == nullptr) {
        return;
    }
    if (auto clicked = engine::ClickByPath(engine, kBackButton); !clicked) {
        spdlog::debug("Escape: {}", clicked.error());
    }
}

struct RunContext {
    const CommandLine& commandLine;
    const engine::Resources& resources;
    AnalyticsLoggers& analytics;
    std::istream* script;
};

// Plays in the window. A script drives it at the fixed step; without one the player does, in
// real time. None when the window cannot open and the run may go on headless instead.
std::optional<int> RunWindow(const RunContext& run) {
    const CommandLine& commandLine = run.commandLine;
    engine::sdl::SdlOptions options;
    options.sounds = mightmaze::sound::TuneSource();
    // Scripted and photographed runs repeat exactly; a screenshot run does not wait for the clock.
    options.fixedStep = run.script != nullptr || commandLine.screenshot.has_value();
    options.paced = !commandLine.screenshot.has_value();
    options.pauseOnFocusLoss = !options.fixedStep;
    auto backend = engine::sdl::SdlBackend::Create(options);
    if (!backend) {
        if (commandLine.screenshot) {
            std::cerr << "mightmaze: " << backend.error() << std::endl;
            return 1;
        }
        spdlog::warn("No window ({}); running headless.", backend.error());
        return std::nullopt;
    }
    engine::sdl::SdlBackend& window = **backend;
    if (commandLine.screenshot) {
        window.ScheduleScreenshot(*commandLine.screenshot, commandLine.screenshotAt);
    }
    int exitCode = 0;
    {
        engine::Engine engine(window);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        // Scripted and photographed runs repeat exactly, whatever the machine's network.
        PhoneServices services(commandLine, true,
                               run.script != nullptr || commandLine.screenshot.has_value());
        auto scene = mightmaze::GameScene::Build(
            engine, run.resources, &run.analytics.fanOut,
            mightmaze::GameSceneOptions{.services = services.ForScene()});
        if (!scene) {
            spdlog::error("The game cannot start: {}", scene.error());
            return 1;
        }
        window.SetArt(mightmaze::art::GameArtBook(run.resources, (*scene)->pets()).Source());
        services.ShowIn(**scene);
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
            PressBackOnEscape(engine);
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

}  // namespace

int main(int argc, char** argv) {
    auto parsed = mightmaze::app::ParseCommandLine(argc, argv);
    if (!parsed.commandLine) {
        return parsed.exitCode;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    engine::InitLogging();

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (commandLine.script) {
        script = OpenScript(*commandLine.script, scriptFile);
        if (script == nullptr) {
            return mightmaze::app::kScriptBadLine;
        }
    }

    const engine::Resources resources(commandLine.contentDir.value_or(MM_CONTENT_DIR));
    if (commandLine.notifications) {
        return PrintNotifications(commandLine, resources);
    }
    auto store = OpenSaveStore(commandLine);
    mightmaze::DataManager::Bind(store.get());
    AnalyticsLoggers analytics(commandLine);

    if (!commandLine.headless && !commandLine.bot) {
        const RunContext run{commandLine, resources, analytics, script};
        if (const std::optional<int> exitCode = RunWindow(run)) {
            mightmaze::DataManager::Bind(nullptr);
            return *exitCode;
        }
    }

    engine::HeadlessBackend backend;
    int exitCode = 0;
    {
        engine::Engine engine(backend);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        PhoneServices services(commandLine, false, script != nullptr);
        auto scene = mightmaze::GameScene::Build(
            engine, resources, &analytics.fanOut,
            mightmaze::GameSceneOptions{.services = services.ForScene()});
        if (scene) {
            services.ShowIn(**scene);
        }
        if (!scene) {
            spdlog::error("The game cannot start: {}", scene.error());
            exitCode = 1;
        } else if (script != nullptr) {
            mightmaze::app::ScriptDriver driver(engine, backend, **scene, &analytics.recorder,
                                                std::cout);
            exitCode = driver.Run(*script, std::cerr);
            engine.Quit();
        } else {
            if (commandLine.frames && !commandLine.bot) {
                for (int i = 0; i < *commandLine.frames && !engine.isQuitRequested(); ++i) {
                    engine.Step();
                }
            } else {
                const auto played = mightmaze::app::RunBot(engine, backend, **scene, std::cout);
                exitCode = !played.empty() && played.back().result == "won" ? 0 : 1;
            }
            std::cout << mightmaze::app::BuildStateReport(engine, **scene, backend.audio(),
                                                          &analytics.recorder)
                             .dump()
                      << std::endl;
            engine.Quit();
        }
    }
    mightmaze::DataManager::Bind(nullptr);
    return exitCode;
}
