#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The arithmetic of a trade. Prices are 32-bit floats and every float-to-integer step truncates
// toward zero; figures beyond the 64-bit range saturate at it (a sale of 8 × 10^18 shares must
// not wrap into a purchase). Within the range the figures are exactly the float computation's.
namespace bm::stock_trade {

// Float to 64 bits, toward zero; NaN gives 0, beyond the range its nearest end.
std::int64_t TruncateSaturating(float value);
std::int64_t AddSaturating(std::int64_t a, std::int64_t b);
std::int64_t SubtractSaturating(std::int64_t a, std::int64_t b);
// |n|; the lowest value gives the highest.
std::int64_t AbsSaturating(std::int64_t n);

// price × |n| ÷ 100 in float arithmetic, truncated: 1 % of the trade's value, both ways.
std::int64_t TransactionFee(float price, std::int64_t sharesNumber);
// The fee plus price × n (float, truncated): what a change of n costs; negative for a sale
// (the proceeds less the fee).
std::int64_t PurchasePrice(float price, std::int64_t sharesNumber);
// The plus and minus step: 1 below 100, otherwise about 1 % of the field (integer division).
std::int64_t Step(std::int64_t parsedField);
// The plus control takes its candidate when the money covers the fee and price of the whole
// candidate total (not only the change): money ≥ fee + price × candidate, in float.
bool CanAffordTotal(std::int64_t money, float price, std::int64_t candidate);

// The field's text as a holding: a signed 64-bit integer (blanks around, a leading sign),
// capped at the share count, a negative number counting as 0. None for a text that is not
// such a number.
std::optional<std::int64_t> ParseField(std::string_view text, std::int64_t shares);
// What the field shows for a value: 0 below 0, the share count above it.
std::int64_t FieldValue(std::int64_t value, std::int64_t shares);

}  // namespace bm::stock_trade
