// A wall-clock date and time in the phone's local time, as the reminder schedule counts days:
// adding days keeps the time of day and walks the calendar (month ends, leap years).
#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mightmaze::platform {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct LocalDateTime {
    // Dates are written with four digits of year: later ones could not be read back.
    static constexpr int kLastYear = 9999;

    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;

    LocalDateTime AddDays(int days) const;
    DayOfWeek dayOfWeek() const;
    // "YYYY-MM-DD HH:MM:SS".
    std::string ToText() const;
    // "YYYY-MM-DD HH:MM".
    std::string ToMinuteText() const;

    // "YYYY-MM-DDTHH:MM" (the `--now` flag), "YYYY-MM-DD HH:MM" or either with ":SS"; none for
    // any other text or a date that does not exist.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // The computer's clock in its local time zone.
    static LocalDateTime Now();
};

// Where the game reads the wall clock: the computer's, or a fixed one (`--now`, tests).
using WallClock = std::function<LocalDateTime()>;

}  // namespace mightmaze::platform
