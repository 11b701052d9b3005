/*
 * Does the calendar and clock arithmetic behind the clock types. A clock supplies a fractional
 * reading and a UTC offset; UnixSeconds floors and clamps the reading, and Now pairs the two into
 * a DateTime. Sums and differences of moments saturate rather than wrap.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace bm {

namespace {
constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    // Division truncates toward zero, so a moment before 1970 would land in the wrong day: -1 /
    // 86400 is 0 and is corrected to -1.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}
}  // namespace

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both signs agree, so b's sign tells which end was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t DateTime::LocalMidnightUnix() const {
    std::int64_t midnight = 0;
    // Only a saturated reading can fall outside: its day starts at the far end of the range.
    if (__builtin_mul_overflow(FloorDiv(LocalSeconds(), kSecondsPerDay), kSecondsPerDay, &midnight)) {
        midnight = std::numeric_limits<std::int64_t>::min();
    }
    // 1'700'000'000 at offset 3600 reads 1'700'003'600 local, whose day starts at 1'699'920'000,
    // so the result is 1'699'916'400.
    return SaturatingSubtract(midnight, utcOffsetSeconds);
}

std::int64_t Clock::UnixSeconds() const {
    // Held to the stored range: a clock set beyond it must not turn into an undefined cast.
    const double seconds = std::floor(UnixSecondsPrecise());
    // Negated so that NaN, for which >= is false, lands here too.
    if (!(seconds >= static_cast<double>(kEarliestUnixSeconds))) return kEarliestUnixSeconds;
    if (seconds > static_cast<double>(kLatestUnixSeconds)) return kLatestUnixSeconds;
    return static_cast<std::int64_t>(seconds);
}

double SystemClock::UnixSecondsPrecise() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

std::int32_t SystemClock::UtcOffsetSeconds() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace bm
