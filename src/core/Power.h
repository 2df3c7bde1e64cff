// The power number that decides every fight and pick-up: an operation and an operand, the three
// rules that change the player's power with it, and the labels that room objects show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mightmaze {

enum class PowerType : std::int32_t { Sum = 0, Sub = 1, Mul = 2, Div = 3 };

std::string_view ToString(PowerType type);
std::optional<PowerType> PowerTypeFromString(std::string_view name);

// Copied by value, never shared. For characters and pets `value` is the power number itself.
struct Power {
    PowerType type = PowerType::Sum;
    std::int32_t value = 0;

    bool operator==(const Power&) const = default;
};

// Signed 32-bit arithmetic that wraps on overflow instead of being undefined, as every power
// change must. Division truncates toward zero; a divisor of 0 gives 0, and -1 negates (the
// lowest value stays the lowest).
std::int32_t WrapAdd(std::int32_t a, std::int32_t b);
std::int32_t WrapSub(std::int32_t a, std::int32_t b);
std::int32_t WrapMul(std::int32_t a, std::int32_t b);
std::int32_t WrapDiv(std::int32_t a, std::int32_t b);

// The gain rule (the player's AddPower): multiplies for Mul, adds for every other type.
std::int32_t ApplyGain(std::int32_t power, Power gain);

// The loss rule (the player's SubPower): divides for Div, subtracts for every other type.
std::int32_t ApplyLoss(std::int32_t power, Power loss);

struct TrapOutcome {
    bool dies = false;
    // The power after the trap; the power as it was when the player dies.
    std::int32_t power = 0;
};

// The trap rule (the player's DamageByTrap): a trap whose Sub or Div result would be 0 or less
// kills and leaves the power alone; otherwise the loss rule applies.
TrapOutcome ApplyTrap(std::int32_t power, Power trap);

// Health, counted in 64 bits so that no power can overflow it. A boss fight starts each side
// at three times its power, and at least 1, so that a side of no power still falls to a blow.
std::int64_t BattleHealth(std::int32_t power);
// A blow of the power's value; every blow takes at least 1, so that a fight always ends.
std::int64_t ApplyBlow(std::int64_t health, std::int32_t power);

// Labels of room objects: "+1.5K" / "x2" for items, chests and dragon balls; "-250" / "/2" for
// traps.
std::string GainLabel(Power power);
std::string TrapLabel(Power power);

}  // namespace mightmaze
