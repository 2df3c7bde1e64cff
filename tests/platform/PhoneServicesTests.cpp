// The desktop phone services: the wall-clock dates the reminders count with, the schedule file
// that `--notifications` reads, and the phone bridge's answers on a computer.
#include "engine/Log.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/DesktopPhoneBridge.h"
#include "platform/LocalDateTime.h"
#include "platform/PhoneClasses.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace mightmaze::platform {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char* text;
    // Holds nullopt when the text must be refused.
    std::optional<LocalDateTime> parsed;

    // GoogleTest finds this by argument-dependent lookup and prints the text in a failure message,
    // where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class DateTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateTextTest, IsReadAsADateThatExistsOrRefused) {
    // Both sides are optionals: two empty ones are equal, and an empty one never equals a date, so
    // one comparison covers accepted and refused texts.
    EXPECT_EQ(LocalDateTime::Parse(GetParam().text), GetParam().parsed);
}

// The accepted texts show that 'T' or a space may separate date and time, and that missing seconds
// read as 0. February 29 is taken in 2024, a leap year, and refused in 2026. "T-1:00" has the
// right width but a sign where a digit belongs, and "2026-1-1" lacks the leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTextTest,
    ::testing::Values(ParseCase{"2026-01-20T09:05", LocalDateTime{2026, 1, 20, 9, 5, 0}},
                      ParseCase{"2024-02-29 23:59:58", LocalDateTime{2024, 2, 29, 23, 59, 58}},
                      ParseCase{"2026-02-29T10:00", std::nullopt},
                      ParseCase{"2026-13-01T10:00", std::nullopt},
                      ParseCase{"2026-01-01T24:00", std::nullopt},
                      ParseCase{"2026-01-01T-1:00", std::nullopt},
                      ParseCase{"2026-1-1T10:00", std::nullopt},
                      ParseCase{"2026-01-01", std::nullopt}, ParseCase{"", std::nullopt}));

TEST(LocalDateTimeTest, AddingDaysWalksMonthEndsLeapYearsAndKeepsTheTime) {
    const LocalDateTime jan31{2026, 1, 31, 21, 15, 7};
    // February 2026 has 28 days, so 28 days after January 31 is February 28 and the 29th step
    // lands on March 1. The time 21:15:07 is carried over untouched.
    EXPECT_EQ(jan31.AddDays(29), (LocalDateTime{2026, 3, 1, 21, 15, 7}));
    EXPECT_EQ((LocalDateTime{2024, 2, 28, 8, 0, 0}).AddDays(1),
              (LocalDateTime{2024, 2, 29, 8, 0, 0}));
    EXPECT_EQ((LocalDateTime{2026, 12, 31, 0, 0, 0}).AddDays(1),
              (LocalDateTime{2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2026, 1, 1}).dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ((LocalDateTime{2026, 1, 4}).dayOfWeek(), DayOfWeek::Sunday);
}

// Gives each test a folder of its own, named after the test, so that tests running at the same
// time do not share a schedule file. The file itself is not created here: a test starts without
// one unless it writes it.
class ScheduleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("mm_platform_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short never reached TearDown, and its leftover file would be read as
        // a kept schedule.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path File() const { return m_Dir / kNotificationsFileName; }

    fs::path m_Dir;
};

TEST_F(ScheduleFileTest, WhatIsPendingIsWrittenOncePerFlushAndLeftOnDestruction) {
    // The tab and the line break must survive the trip through the file, while FormatLine turns
    // them into spaces, because it puts tabs between its own fields and one notification on one
    // line.
    LocalNotification first{"Title\twith tab",
                            "Body\nwith line",
                            "default_channel",
                            LocalDateTime{2026, 1, 2, 18, 0, 0},
                            std::nullopt,
                            "s",
                            "l"};
    // Carries a value in the field that is nullopt in the first, so the round trip covers both
    // states.
    LocalNotification second{"Two", "Second", "other", LocalDateTime{2026, 1, 3, 11, 0, 0},
                             4,     "s",      "l"};
    {
        // The inner scope matters: its end destroys the object, and the checks after it look at
        // what the destructor wrote.
        DesktopLocalNotifications notifications(File());
        notifications.ScheduleNotification(first);
        notifications.ScheduleNotification(second);
        EXPECT_FALSE(fs::exists(File())) << "a batch of changes is one write, at the flush";
        notifications.Flush();
        auto read = DesktopLocalNotifications::ReadSchedule(File());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, (std::vector<LocalNotification>{first, second}));
        EXPECT_EQ(DesktopLocalNotifications::FormatLine(first),
                  "2026-01-02 18:00\tTitle with tab\tBody with line\tdefault_channel");

        // Nothing changed: the file is not written again (here it would lose the mark).
        std::ofstream(File(), std::ios::app) << " ";
        // The temporary stream closed at the end of its statement, so this size already includes
        // the extra space. A rewrite would drop the space and make the file shorter.
        const auto size = fs::file_size(File());
        notifications.Flush();
        EXPECT_EQ(fs::file_size(File()), size);

        // No Flush follows on purpose; only the destructor is left to write this change.
        notifications.CancelAllPendingNotifications();
    }
    const auto read = DesktopLocalNotifications::ReadSchedule(File());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->empty()) << "the last change is written when the schedule goes away";
    EXPECT_FALSE(fs::exists(m_Dir / (std::string(kNotificationsFileName) + ".tmp")));
}

TEST_F(ScheduleFileTest, NoFileIsAnEmptyScheduleAndADamagedOneAnError) {
    auto none = DesktopLocalNotifications::ReadSchedule(File());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // The outer brace is never closed, so this is not valid JSON. An error keeps such a file apart
    // from a missing one, which reads as a valid empty schedule.
    std::ofstream(File()) << "{\"pending\": [{\"title\": \"no time\"}]";
    EXPECT_FALSE(DesktopLocalNotifications::ReadSchedule(File()));
}

// A phone keeps its pending notifications between launches; the desktop once started each
// launch with none, so the game's cancel-all never met a reminder.
TEST_F(ScheduleFileTest, TheKeptScheduleIsPendingAtTheNextLaunchAndCancelAllMeetsIt) {
    const LocalNotification kept{"Kept",
                                 "From the last launch",
                                 "default_channel",
                                 LocalDateTime{2026, 1, 2, 18, 0, 0},
                                 std::nullopt,
                                 "s",
                                 "l"};
    {
        // Leaving this scope writes the file, which stands for the end of the previous run.
        DesktopLocalNotifications lastLaunch(File());
        lastLaunch.ScheduleNotification(kept);
    }
    // The constructor reads the file, so the reminder is pending before any call is made.
    DesktopLocalNotifications launch(File());
    EXPECT_EQ(launch.pending(), std::vector<LocalNotification>{kept});
    launch.CancelAllPendingNotifications();
    EXPECT_TRUE(launch.pending().empty());
    // The object is still alive, so without this flush the file would still hold the kept reminder
    // when it is read below.
    launch.Flush();
    EXPECT_TRUE(DesktopLocalNotifications::ReadSchedule(File())->empty());
}

// `--notifications` read the file through a stream: a folder ended the game with an uncaught
// exception, a FIFO hung it and a huge file was read whole.
TEST_F(ScheduleFileTest, OnlyARegularFileOfASaneSizeAndDepthIsRead) {
    // Each case puts something unreadable at the schedule's path and names a part of the error
    // expected for it, so a refusal for the wrong reason fails too.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* error;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& file) { fs::create_directory(file); },
         "is not a regular file"},
        {"fifo", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "is not a regular file"},
        {"huge",
         [](const fs::path& file) {
             // One byte over the limit is the smallest size that must be refused.
             std::ofstream(file) << std::string(DesktopLocalNotifications::kMaxScheduleBytes + 1,
                                                ' ');
         },
         "is larger than"},
        {"deep",
         [](const fs::path& file) {
             // The brackets balance, so this is well-formed JSON whose only trouble is its depth.
             // At 200000 bytes it must also stay within the size limit, or the other error would
             // come first.
             std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']');
         },
         "deeper than"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, be it a folder, a FIFO or a file; mkfifo, for one,
        // fails when the path already exists.
        fs::remove_all(File());
        c.make(File());
        const auto read = DesktopLocalNotifications::ReadSchedule(File());
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.error), std::string::npos) << c.name << ": " << read.error();
        // Capture starts before the object is built, because the warning comes from its
        // constructor.
        engine::LogCapture log;
        DesktopLocalNotifications launch(File());
        EXPECT_TRUE(launch.pending().empty()) << c.name;
        EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "no reminders are pending")) << c.name;
    }
}

// A run without a data folder keeps its reminders for the run, and leaves no file behind.
TEST_F(ScheduleFileTest, WithoutAFileTheScheduleIsKeptInMemoryForTheRun) {
    const LocalNotification reminder{"Come back", "Body", "default_channel",
                                     LocalDateTime{2026, 1, 2, 18, 0, 0}, std::nullopt, "s", "l"};
    const fs::path before = fs::current_path();
    // A file written under a relative path would land in the test's empty folder, where the last
    // check finds it.
    fs::current_path(m_Dir);
    {
        DesktopLocalNotifications notifications(std::nullopt);
        EXPECT_TRUE(notifications.pending().empty());
        notifications.ScheduleNotification(reminder);
        // The same reminder twice stays two entries: scheduling does not merge duplicates.
        notifications.ScheduleNotification(reminder);
        notifications.Flush();
        EXPECT_EQ(notifications.pending(), (std::vector<LocalNotification>{reminder, reminder}));
        notifications.CancelAllPendingNotifications();
        EXPECT_TRUE(notifications.pending().empty());
        // Leaves a change pending at destruction, the moment when a schedule with a file would
        // write it.
        notifications.ScheduleNotification(reminder);
    }
    // The working directory belongs to the whole process, so it is put back before TearDown
    // deletes the folder.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(m_Dir)) << "a schedule without a data folder was written somewhere";
}

TEST(DesktopPhoneBridgeTest, ToastsReachTheSinkAndActivitiesAreNotAvailable) {
    // Declared before the bridge, whose sink refers to it, so it outlives the bridge.
    std::vector<std::string> shown;
    DesktopPhoneBridge bridge([&](const std::string& text) { shown.push_back(text); });
    {
        // BridgeHandle gives its handle back when it goes out of scope, which is why the handles
        // are named locals inside this block.
        const BridgeHandle player(bridge, bridge.FindClass(phone::kPlayerClass));
        ASSERT_TRUE(player);
        const BridgeHandle activity(
            bridge, bridge.GetStaticObjectField(player.get(), phone::kCurrentActivity));
        ASSERT_TRUE(activity) << "the window stands for the activity";
        // A zero handle means that no object was made, so nothing has to be released.
        EXPECT_EQ(bridge.NewObject(phone::kIntentClass, {std::string(phone::kWifiSettingsAction)}),
                  0u);
        EXPECT_FALSE(bridge.CallVoidMethod(activity.get(), phone::kStartActivity, {}));
        const BridgeHandle toastClass(bridge, bridge.FindClass(phone::kToastClass));
        const auto length = bridge.GetStaticIntField(toastClass.get(), phone::kToastLengthShort);
        ASSERT_TRUE(length.has_value());
        const BridgeHandle toast(
            bridge, bridge.CallObjectMethod(
                        toastClass.get(), phone::kMakeText,
                        {IPhoneBridge::Handle{0}, std::string("Ads removed"), *length}));
        ASSERT_TRUE(toast);
        EXPECT_TRUE(bridge.CallVoidMethod(toast.get(), phone::kShow, {}));
        // Player class, activity, toast class and toast make four. The refused intent added none,
        // and the end of the scope brings the count to 0.
        EXPECT_EQ(bridge.liveHandles(), 4u);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Ads removed"}));
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

}  // namespace
}  // namespace mightmaze::platform
