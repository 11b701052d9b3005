#pragma once

#include "platform/save_store.h"
#include "saving/record_fields.h"
#include "saving/save_keys.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace bm {

class Log;

// Longest accepted sheet fields, in bytes. A row beyond them is refused: nothing listed on an
// exchange needs more, and the saved copy and every row of the list window carry them.
inline constexpr std::size_t kMaxTickerBytes = 32;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxLinkBytes = 2048;
inline constexpr std::size_t kMaxNumberBytes = 64;

// Where a stock keeps the player's holding: the save store, and the log that hears of a stored
// holding it cannot read.
struct StockHoldingStore {
    SaveStore* store = nullptr;
    Log* log = nullptr;
};

// The player's holding of one ticker: the signed 64-bit save-store value "myShares" + ticker
// (Latest, default 0). A value stored there with another type reads as 0 and stays stored as
// it is: a trade on it is refused rather than losing it.
class StockHolding {
public:
    StockHolding(const StockHoldingStore& where, const std::string& ticker);

    std::int64_t Get() const;
    // False when the holding cannot be written (the key holds a value of another type, or the
    // stock was never bound to a store).
    bool Set(std::int64_t shares);
    bool Writable() const { return value_.Bound(); }

private:
    SaveValue<std::int64_t> value_;
};

// One listed stock, as the sheet gives it and the saved copy keeps it. Copies share the
// holding handle.
struct Stock {
    std::string shortName;
    std::string name;
    float currentStockPrice = 0.0f;
    float stockPriceChangeSinceClosure = 0.0f;
    float changeToday = 0.0f;
    std::int64_t shares = 0;
    std::int64_t companyValue = 0;
    std::string linkMoreInformation;
    // Not saved with the record: bound by the constructors or InitializeMySharesSave.
    std::shared_ptr<StockHolding> myShares;

    static constexpr auto Fields() {
        using S = Stock;
        return std::make_tuple(Field("shortName", &S::shortName), Field("name", &S::name),
                               Field("currentStockPrice", &S::currentStockPrice),
                               Field("stockPriceChangeSinceClosure", &S::stockPriceChangeSinceClosure),
                               Field("changeToday", &S::changeToday), Field("shares", &S::shares),
                               Field("companyValue", &S::companyValue),
                               Field("linkMoreInformation", &S::linkMoreInformation));
    }

    Stock() = default;
    // From typed values; binds the holding.
    Stock(const StockHoldingStore& where, std::string shortName, std::string name, float currentStockPrice,
          float stockPriceChangeSinceClosure, float changeToday, std::int64_t shares, std::int64_t companyValue,
          std::string linkMoreInformation);
    // From the eight texts of a sheet row, in table order, in the culture-neutral number forms
    // (see ParseStockFloat and ParseStockInteger); binds the holding. GameError when a number
    // does not parse or the row would damage the list or the saved copy (see ValidateStock).
    Stock(const StockHoldingStore& where, const std::array<std::string_view, 8>& texts);

    std::shared_ptr<StockHolding> GetMySharesSave(const StockHoldingStore& where) const;
    void InitializeMySharesSave(const StockHoldingStore& where);
    // 0 while unbound.
    std::int64_t GetMyShares() const;
    // False (nothing written) when the holding cannot be written.
    bool SetMyShares(std::int64_t value) const;

    // The eight saved fields; the holding handle is not compared.
    friend bool operator==(const Stock& a, const Stock& b);
};

// The culture-neutral number forms of the sheet. Floats: blanks around, a leading sign, group
// separators "," in the whole part, "." as decimal point, an exponent. Integers: blanks around
// and a leading sign, nothing else. GameError "FormatException: ..." otherwise, and for a float
// that is not finite ("NaN", "Infinity", "1e999") or an integer beyond 64 bits.
float ParseStockFloat(std::string_view text);
std::int64_t ParseStockInteger(std::string_view text);

// GameError when the stock would damage the list or the saved copy: an empty ticker (its
// holding would be "myShares" alone), a field containing "breakJson" (it would split the saved
// copy), invalid UTF-8 or an over-long field, a negative or non-finite price or share count
// (buying would pay; NaN breaks the equality that finds a row's place), a non-finite change.
void ValidateStock(const Stock& stock);

}  // namespace bm
