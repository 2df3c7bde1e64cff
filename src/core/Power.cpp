/*
 * Computes how gains, losses, traps and blows change a power or health number, and makes the
 * labels for them. Power changes go through the Wrap functions, while health is kept in 64 bits.
 * ApplyTrap tries the result first and hands over to ApplyLoss only when the player survives.
 */
#include "core/Power.h"

#include "core/EnumNames.h"
#include "core/Utils.h"

#include <algorithm>
#include <limits>

namespace mightmaze {

namespace {

constexpr std::array<std::string_view, 4> kPowerTypeNames = {"Sum", "Sub", "Mul", "Div"};
static_assert(NamesMatchEnum<PowerType>(kPowerTypeNames),
              "the names of PowerType must follow its enumerators");

// Unsigned arithmetic wraps by definition, and converting back to a signed type is modular since
// C++20: together they give two's-complement wrapping without undefined behaviour.
std::uint32_t Bits(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}
std::int32_t FromBits(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

std::string Label(char sign, std::int32_t value) {
    std::string label(1, sign);
    label += Utils::ModifyBigValue(value);
    return label;
}

}  // namespace

std::string_view ToString(PowerType type) {
    return EnumName(kPowerTypeNames, type);
}

std::optional<PowerType> PowerTypeFromString(std::string_view name) {
    return EnumFromName<PowerType>(kPowerTypeNames, name);
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return FromBits(Bits(a) + Bits(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return FromBits(Bits(a) - Bits(b));
}

// The low 32 bits of a product are the same for signed and unsigned operands: -2 * 3 still gives
// -6, and 65536 * 65536 gives 0.
std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return FromBits(Bits(a) * Bits(b));
}

std::int32_t WrapDiv(std::int32_t a, std::int32_t b) {
    if (b == 0) {
        return 0;
    }
    // The lowest value divided by -1 does not fit in 32 bits, so a plain division would be
    // undefined.
    if (b == -1) {
        return FromBits(0u - Bits(a));
    }
    return a / b;
}

std::int32_t ApplyGain(std::int32_t power, Power gain) {
    return gain.type == PowerType::Mul ? WrapMul(power, gain.value) : WrapAdd(power, gain.value);
}

std::int32_t ApplyLoss(std::int32_t power, Power loss) {
    return loss.type == PowerType::Div ? WrapDiv(power, loss.value) : WrapSub(power, loss.value);
}

// The cast must come before the multiplication: a power of 1,000,000,000 gives 3,000,000,000,
// beyond 32 bits.
std::int64_t BattleHealth(std::int32_t power) {
    return std::max<std::int64_t>(1, 3 * static_cast<std::int64_t>(power));
}

std::int64_t ApplyBlow(std::int64_t health, std::int32_t power) {
    // Keeps repeated blows from overflowing the subtraction. Health is not stopped at 0: 5 less a
    // blow of 12 is -7.
    constexpr std::int64_t kFloor = std::numeric_limits<std::int64_t>::min() / 2;
    return std::max(kFloor, health - std::max<std::int64_t>(1, power));
}

TrapOutcome ApplyTrap(std::int32_t power, Power trap) {
    std::int32_t wouldBe = power;
    if (trap.type == PowerType::Sub) {
        wouldBe = WrapSub(power, trap.value);
    } else if (trap.type == PowerType::Div) {
        wouldBe = WrapDiv(power, trap.value);
    }
    // Zero counts as death: power 3 against Div 4 truncates to 0 and dies with 3 returned, while
    // power 10 against Sub 4 goes on with 6.
    if (wouldBe <= 0) {
        return {true, power};
    }
    return {false, ApplyLoss(power, trap)};
}

std::string GainLabel(Power power) {
    return Label(power.type == PowerType::Sum ? '+' : 'x', power.value);
}

std::string TrapLabel(Power power) {
    return Label(power.type == PowerType::Sub ? '-' : '/', power.value);
}

}  // namespace mightmaze
