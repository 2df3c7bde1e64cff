/*
 * Does calendar arithmetic on a local date and time, and turns it into text and back. Date steps
 * go through the day count of std::chrono, which knows month lengths and leap years; no time zone
 * enters into them. Parse takes what ToText and ToMinuteText write for years 1 to 9999.
 */
#include "platform/LocalDateTime.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <ctime>

namespace mightmaze::platform {

namespace {

std::chrono::year_month_day DateOf(const LocalDateTime& at) {
    return std::chrono::year_month_day{std::chrono::year{at.year},
                                       std::chrono::month{static_cast<unsigned>(at.month)},
                                       std::chrono::day{static_cast<unsigned>(at.day)}};
}

// Succeeds only when the number fills the whole field: "1a" stops early and fails. A minus sign is
// accepted, so "-5" gives -5 and the caller has to check the lower bounds.
bool ReadNumber(std::string_view text, size_t from, size_t length, int& value) {
    if (from + length > text.size()) {
        return false;
    }
    const char* begin = text.data() + from;
    const char* end = begin + length;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

// Two days after 2024-02-28 is 2024-03-01; negative `days` go back. The time of day is carried
// over unchanged.
LocalDateTime LocalDateTime::AddDays(int days) const {
    const std::chrono::sys_days moved =
        std::chrono::sys_days{DateOf(*this)} + std::chrono::days{days};
    const std::chrono::year_month_day date{moved};
    LocalDateTime result = *this;
    result.year = static_cast<int>(date.year());
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return result;
}

DayOfWeek LocalDateTime::dayOfWeek() const {
    const std::chrono::weekday weekday{std::chrono::sys_days{DateOf(*this)}};
    // c_encoding runs from 0 for Sunday to 6 for Saturday, so DayOfWeek has to keep that
    // numbering.
    return static_cast<DayOfWeek>(weekday.c_encoding());
}

std::string LocalDateTime::ToText() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute,
                       second);
}

std::string LocalDateTime::ToMinuteText() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", year, month, day, hour, minute);
}

// The length is tested first, which keeps the fixed positions below inside the text. Sixteen
// characters means no seconds, and `second` then keeps its initial value.
std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // YYYY-MM-DD?HH:MM[:SS]
    if ((text.size() != 16 && text.size() != 19) || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':')) {
        return std::nullopt;
    }
    LocalDateTime at;
    if (!ReadNumber(text, 0, 4, at.year) || !ReadNumber(text, 5, 2, at.month) ||
        !ReadNumber(text, 8, 2, at.day) || !ReadNumber(text, 11, 2, at.hour) ||
        !ReadNumber(text, 14, 2, at.minute) ||
        (text.size() == 19 && !ReadNumber(text, 17, 2, at.second))) {
        return std::nullopt;
    }
    // The month and day bounds come before DateOf, which casts both to unsigned; ok() then refuses
    // days the month lacks, such as 02-30.
    if (at.year < 1 || at.month < 1 || at.month > 12 || at.day < 1 || !DateOf(at).ok() ||
        at.hour < 0 || at.hour > 23 || at.minute < 0 || at.minute > 59 || at.second < 0 ||
        at.second > 59) {
        return std::nullopt;
    }
    return at;
}

LocalDateTime LocalDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime at;
    // std::tm counts years from 1900 and months from 0.
    at.year = local.tm_year + 1900;
    at.month = local.tm_mon + 1;
    at.day = local.tm_mday;
    at.hour = local.tm_hour;
    at.minute = local.tm_min;
    at.second = local.tm_sec;
    return at;
}

}  // namespace mightmaze::platform
