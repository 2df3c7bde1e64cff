// The reminder schedule, from fixed launch dates through an injected clock: which days and
// hours get a reminder, which kind of text each carries, the totals, and the faults that skip
// single reminders while the schedule goes on.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/ScriptedLocalNotifications.h"
#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using platform::LocalDateTime;
using platform::LocalNotification;

// Drives the reminder schedule through a whole launch and reads the result from a scripted
// notification package. Launch gives a new NotificationManager a config, the package and a clock
// that stands still, steps the engine once and hands back what is pending; ByDay regroups that
// list by date. Titles tell the config entries apart, which shows where a reminder's text came
// from. Later tests break one part of the config or package and check what is still scheduled, and
// the last ones read NotificationConfig by itself, from the shipped asset and from faulty JSON.
LocalDateTime At(int year, int month, int day, int hour = 9, int minute = 30) {
    return LocalDateTime{year, month, day, hour, minute, 0};
}

NotificationEntry Entry(NotiType type, std::vector<NotiContent> contents,
                        std::string channel = "reminders") {
    NotificationEntry entry;
    entry.channelId = std::move(channel);
    entry.channelName = "Reminders";
    entry.channelDescription = "Come back";
    entry.smallIcon = "small";
    entry.largeIcon = "large";
    entry.type = type;
    entry.contents = std::move(contents);
    return entry;
}

// Titles name their kind of day, so every reminder shows which texts it was picked from.
NotificationConfig Config() {
    // The order matters to the tests that reach in by position: entries[1] is Friday and
    // entries.begin() + 2 is Weekend. All texts of one entry share a title, so an expected title
    // holds whichever text is picked.
    NotificationConfig config;
    config.entries.push_back(Entry(NotiType::Monday_Thursday, {{"MonThu", "never sent"}}));
    config.entries.push_back(Entry(NotiType::Friday, {{"Friday", "a"}, {"Friday", "b"}}));
    config.entries.push_back(
        Entry(NotiType::Weekend, {{"Weekend", "a"}, {"Weekend", "b"}, {"Weekend", "c"}}));
    return config;
}

// Each test gets its own engine and package, but a test may call Launch more than once: a further
// manager is then added to the same engine and works on the same package, as when an app starts
// again with reminders still pending.
class ScheduleTest : public ::testing::Test {
protected:
    const std::vector<LocalNotification>& Launch(LocalDateTime now,
                                                 NotificationConfig config = Config()) {
        auto* manager =
            m_Engine.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
        // The lambda keeps its own copy of now, so the clock stays valid after Launch has returned
        // and gives the same time however often it is asked.
        manager->Configure(std::move(config), &m_Package, [now] { return now; });
        m_Engine.Step();
        return m_Package.pending();
    }

    // "YYYY-MM-DD" -> the reminders of that day as "HH:MM title", in schedule order.
    std::map<std::string, std::vector<std::string>> ByDay() const {
        // ToText begins with the date and has the time from character 11 on: characters 0 to 9
        // make the key, 11 to 15 the hour and minute. Keys in this form sort by date, so begin and
        // rbegin of the map are the first and last day with a reminder.
        std::map<std::string, std::vector<std::string>> days;
        for (const LocalNotification& n : m_Package.pending()) {
            days[n.deliveryTime.ToText().substr(0, 10)].push_back(
                n.deliveryTime.ToText().substr(11, 5) + " " + n.title);
        }
        return days;
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    platform::ScriptedLocalNotifications m_Package;
};

TEST_F(ScheduleTest, ALaunchOnAThursdaySendsFridayTextsOnFridayAndFourWeekendOnesOnSaturday) {
    Launch(At(2026, 1, 1));  // a Thursday
    const auto days = ByDay();
    EXPECT_EQ(days.count("2026-01-01"), 0u) << "nothing is scheduled for the launch day";
    EXPECT_EQ(days.at("2026-01-02"), (std::vector<std::string>{"18:00 Friday", "22:00 Friday"}));
    EXPECT_EQ(days.at("2026-01-03"), (std::vector<std::string>{"11:00 Weekend", "15:00 Weekend",
                                                               "19:00 Weekend", "22:00 Weekend"}));
}

TEST_F(ScheduleTest, ALaunchOnASundaySendsWeekendTextsOnMondayAfternoonAndEvening) {
    Launch(At(2026, 1, 4));  // a Sunday
    EXPECT_EQ(ByDay().at("2026-01-05"),
              (std::vector<std::string>{"15:00 Weekend", "20:00 Weekend"}));
}

TEST_F(ScheduleTest, TheDaysRunIntoTheNextMonthsWithoutSkippingOrRepeatingADay) {
    Launch(At(2026, 1, 20));
    auto days = ByDay();
    // The map has one key per date, so a repeated day would lower its size. From 21 January to 19
    // February there are 11 + 19 = 30 dates, and 30 keys between these two ends leave no room for
    // a gap.
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.begin()->first, "2026-01-21");
    EXPECT_EQ(days.rbegin()->first, "2026-02-19");
    EXPECT_TRUE(days.count("2026-02-01")) << "x = 12 is 1 February";

    m_Package.CancelAllPendingNotifications();
    Launch(At(2026, 1, 31));  // 2026 is not a leap year
    days = ByDay();
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.count("2026-02-29"), 0u);
    auto day = days.begin();
    // Day x of the schedule is x days after the launch and sits at position x - 1: from 31
    // January, position 27 is 28 February and position 28 is 1 March.
    std::advance(day, 28);
    EXPECT_EQ(day->first, "2026-03-01") << "x = 29";
    EXPECT_EQ(std::next(day)->first, "2026-03-02") << "x = 30";
}

TEST_F(ScheduleTest, EveryReminderTakesTheLaunchDaysTimeOfDayOffAndTheEntrysParts) {
    Launch(At(2026, 3, 10, 23, 59));
    ASSERT_FALSE(m_Package.pending().empty());
    for (const LocalNotification& n : m_Package.pending()) {
        EXPECT_EQ(n.deliveryTime.minute, 0);
        EXPECT_EQ(n.deliveryTime.second, 0);
        EXPECT_EQ(n.group, "reminders");
        EXPECT_EQ(n.smallIcon, "small");
        EXPECT_EQ(n.largeIcon, "large");
        EXPECT_FALSE(n.badgeNumber.has_value());
        EXPECT_NE(n.title, "MonThu") << "Monday to Thursday send the weekend's texts";
    }
    EXPECT_EQ(m_Package.channels().size(), 3u) << "one channel per entry, in list order";
}

struct TotalCase {
    const char* name;
    LocalDateTime launch;
    size_t total;

    friend void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }
};

class ScheduleTotalTest : public ScheduleTest, public ::testing::WithParamInterface<TotalCase> {};

// Thirty days with two reminders each make 60, and each weekend day adds two more, so the total is
// 60 + 2 x weekend days. A launch on Monday 5 January covers 6 January to 4 February with eight
// weekend days: 60 + 16 = 76.
TEST_P(ScheduleTotalTest, TwoAWeekdayAndFourAWeekendDayOverThirtyDays) {
    EXPECT_EQ(Launch(GetParam().launch).size(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Launches, ScheduleTotalTest,
                         ::testing::Values(TotalCase{"MondayEightWeekendDays", At(2026, 1, 5), 76},
                                           TotalCase{"ThursdayNineWeekendDays", At(2026, 1, 1), 78},
                                           TotalCase{"FridayTenWeekendDays", At(2026, 1, 2), 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, ALaunchReplacesWhatWasPendingInsteadOfAddingToIt) {
    // Put in before the launch, this one would make the total 77 if the launch only added to the
    // list.
    m_Package.ScheduleNotification(
        LocalNotification{"old", "old", "g", At(2025, 1, 1), {}, "", ""});
    Launch(At(2026, 1, 5));
    EXPECT_EQ(m_Package.pending().size(), 76u);
    for (const LocalNotification& n : m_Package.pending()) {
        EXPECT_NE(n.title, "old");
    }
}

TEST_F(ScheduleTest, AnEntryWithoutTextsLogsAnErrorAndTheOtherDaysAreStillScheduled) {
    NotificationConfig config = Config();
    config.entries[1].contents.clear();  // Friday
    engine::LogCapture log;
    const auto& pending = Launch(At(2026, 1, 5), config);
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "has no texts"));
    // 76 less the four Fridays' two reminders.
    EXPECT_EQ(pending.size(), 76u - 8u);
}

TEST_F(ScheduleTest, AKindWithoutEntrySchedulesNothingForItsSlots) {
    NotificationConfig config = Config();
    // The Monday_Thursday entry stays in the config but fills no slot, because those days take the
    // weekend's texts. What is left are the Fridays 9, 16, 23 and 30 January with two reminders
    // each.
    config.entries.erase(config.entries.begin() + 2);  // no Weekend entry: only Fridays remain
    const auto& pending = Launch(At(2026, 1, 5), config);
    EXPECT_EQ(pending.size(), 8u);
}

TEST_F(ScheduleTest, AnEmptyChannelFallsBackToTheDefaultChannel) {
    NotificationConfig config = Config();
    for (NotificationEntry& entry : config.entries) {
        entry.channelId.clear();
    }
    Launch(At(2026, 1, 5), config);
    ASSERT_FALSE(m_Package.pending().empty());
    EXPECT_EQ(m_Package.pending().front().group, "default_channel");
}

TEST_F(ScheduleTest, APackageThatCannotBuildANotificationLeavesNothingPending) {
    m_Package.SetCanCreate(false);
    EXPECT_TRUE(Launch(At(2026, 1, 5)).empty());
}

TEST_F(ScheduleTest, OnlyALaunchFromANotificationClearsTheShownOnes) {
    Launch(At(2026, 1, 5));
    EXPECT_EQ(m_Package.dismissals(), 0);
    m_Package.SetOpenedFromNotification(true);
    // The second launch counts one dismissal, though the first manager is still in the engine and
    // gets the same step.
    Launch(At(2026, 1, 5));
    EXPECT_EQ(m_Package.dismissals(), 1);
}

TEST(NotificationConfigTest, TheShippedAssetHasTextsForEveryKindTheScheduleSends) {
    auto config = NotificationConfig::Load(engine::Resources(MM_CONTENT_DIR));
    ASSERT_TRUE(config) << config.error();
    // Monday_Thursday is left out because no slot takes its texts.
    for (NotiType kind : {NotiType::Friday, NotiType::Weekend}) {
        const NotificationEntry* entry = config->Find(kind);
        ASSERT_NE(entry, nullptr) << ToString(kind);
        EXPECT_FALSE(entry->contents.empty()) << ToString(kind);
        EXPECT_EQ(entry->channelId, "default_channel");
    }
}

struct BadConfigCase {
    const char* name;
    const char* json;
    const char* fault;

    friend void PrintTo(const BadConfigCase& c, std::ostream* os) { *os << c.name; }
};

class NotificationConfigFaultTest : public ::testing::TestWithParam<BadConfigCase> {};

// The json of each case is well-formed, as parse would throw otherwise; the fault lies in a
// missing or wrong value, and the error has to name the key.
TEST_P(NotificationConfigFaultTest, AMalformedAssetIsRefusedWithItsFault) {
    auto config = NotificationConfig::FromJson(nlohmann::json::parse(GetParam().json));
    ASSERT_FALSE(config);
    EXPECT_NE(config.error().find(GetParam().fault), std::string::npos) << config.error();
}

INSTANTIATE_TEST_SUITE_P(
    Assets, NotificationConfigFaultTest,
    ::testing::Values(
        BadConfigCase{"NoEntries", R"({"list": []})", "entries"},
        BadConfigCase{"UnknownKind", R"({"entries": [{"type": "Holiday"}]})", "\"type\""},
        BadConfigCase{"TextWithoutBody",
                      R"({"entries": [{"type": "Friday", "contents": [{"Tittle": "x"}]}]})",
                      "\"Des\""},
        BadConfigCase{"ChannelNotText", R"({"entries": [{"type": "Friday", "channelId": 3}]})",
                      "channelId"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
