/*
 * Does the arithmetic of share trades: the fee, the total price, whether the money is enough, and
 * the number typed into the field. Prices are floats and amounts are 64-bit integers, so the
 * prices are computed through helpers that clamp at the integer limits instead of overflowing.
 */
#include "features/stock_trade.h"

#include "features/stock.h"

#include <cmath>
#include <exception>
#include <limits>

namespace bm::stock_trade {

namespace {
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// 2^63 exactly as a float: every float at or beyond it is out of range.
constexpr float kTwoTo63 = 9223372036854775808.0f;
}  // namespace

std::int64_t TruncateSaturating(float value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwoTo63) return kMax;
    // Strict, because -2^63 itself fits; casting a value outside the range would be undefined.
    if (value < -kTwoTo63) return kMin;
    return static_cast<std::int64_t>(value);
}

std::int64_t AddSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs both operands on the same side of zero, so the sign of b gives the direction.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

std::int64_t SubtractSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? kMax : kMin;
    return difference;
}

std::int64_t AbsSaturating(std::int64_t n) {
    if (n == kMin) return kMax;
    return n < 0 ? -n : n;
}

std::int64_t TransactionFee(float price, std::int64_t sharesNumber) {
    const float value = price * static_cast<float>(AbsSaturating(sharesNumber));
    // One percent of the value, cut to whole units: 30 shares at 12.5 are worth 375, so the fee is
    // 3 and PurchasePrice gives 378.
    return TruncateSaturating(value / 100.0f);
}

std::int64_t PurchasePrice(float price, std::int64_t sharesNumber) {
    return AddSaturating(TransactionFee(price, sharesNumber),
                         TruncateSaturating(price * static_cast<float>(sharesNumber)));
}

std::int64_t Step(std::int64_t parsedField) {
    // 250 gives 2, and values below 200, negative ones included, give 1.
    return parsedField < 100 ? 1 : parsedField / 100;
}

bool CanAffordTotal(std::int64_t money, float price, std::int64_t candidate) {
    // The share value keeps its fraction here: 3 shares at 0.5 need 1.5, so 1 is not enough.
    const float total = static_cast<float>(TransactionFee(price, candidate)) + price * static_cast<float>(candidate);
    return static_cast<float>(money) >= total;
}

std::optional<std::int64_t> ParseField(std::string_view text, std::int64_t shares) {
    std::int64_t value = 0;
    try {
        value = ParseStockInteger(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return FieldValue(value, shares);
}

std::int64_t FieldValue(std::int64_t value, std::int64_t shares) {
    if (value < 0) return 0;
    return value > shares ? shares : value;
}

}  // namespace bm::stock_trade
