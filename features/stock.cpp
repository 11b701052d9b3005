/*
 * Turns the eight texts of a sheet row into a checked stock and ties it to the player's saved
 * holding of that ticker. Construction from texts runs in a fixed order: the parsers throw on a
 * bad number, ValidateStock then refuses values that would damage the list or the copy, and only
 * then is the holding opened in the save store. Refusals are GameErrors whose text names the field
 * or quotes the input. A holding is a shared handle, so a write through one copy of a stock is
 * seen by the other copies.
 */
#include "features/stock.h"

#include "engine/game_error.h"
#include "engine/log.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace bm {

namespace {

constexpr std::string_view kListSeparator = "breakJson";

bool IsBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
    return text;
}

// Never returns, so the parsers call it as a guard and carry on below with the condition settled.
// The quoted input is cut to kMaxNumberBytes, which keeps the message short for an over-long
// field.
[[noreturn]] void NotANumber(std::string_view text, const char* kind) {
    std::string shown(text.substr(0, kMaxNumberBytes));
    throw GameError(std::string("FormatException: The input string '") + shown + "' was not in a correct format (" +
                    kind + ").");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Rebuilds each code point from its lead byte and six bits per continuation byte, then checks its
// range: E2 82 AC gives 0x2, 0x82, then 0x20AC, which passes. Empty text is valid.
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong two-byte forms, so beginning at C2 spares length 2 a
        // check for them afterwards.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
            (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void CheckText(std::string_view text, std::size_t maxBytes, const char* field) {
    if (text.size() > maxBytes) {
        throw GameError(std::string("InvalidStockException: ") + field + " is longer than " + std::to_string(maxBytes) +
                        " bytes");
    }
    if (text.find(kListSeparator) != std::string_view::npos) {
        throw GameError(std::string("InvalidStockException: ") + field + " contains \"breakJson\"");
    }
    if (!ValidUtf8(text)) throw GameError(std::string("InvalidStockException: ") + field + " is not valid UTF-8");
}

void CheckNumberLength(std::string_view text) {
    if (text.size() > kMaxNumberBytes) NotANumber(text, "too long");
}

}  // namespace

// ---------------------------------------------------------------------------------- holding

StockHolding::StockHolding(const StockHoldingStore& where, const std::string& ticker) {
    if (where.store == nullptr) return;
    const std::string key = std::string(kMySharesKeyPrefix) + ticker;
    try {
        // A throw here skips the assignment and leaves value_ unbound, so Set refuses to write
        // over the odd value. Letting the exception out would cost a table row, or the whole saved
        // copy in DecodeStockCopy.
        value_ = SaveValue<std::int64_t>(*where.store, key, ConflictPolicy::Latest, 0);
    } catch (const std::exception& error) {
        // The stored value stays as it is; it reads as no holding.
        if (where.log != nullptr) {
            where.log->Warning("The holding " + key + " is stored with another type and reads as 0: " + error.what());
        }
    }
}

std::int64_t StockHolding::Get() const {
    return value_.Get();
}

bool StockHolding::Set(std::int64_t shares) {
    if (!value_.Bound()) return false;
    value_.Set(shares);
    return true;
}

// ------------------------------------------------------------------------------------ stock

Stock::Stock(const StockHoldingStore& where, std::string shortName_, std::string name_, float currentStockPrice_,
             float stockPriceChangeSinceClosure_, float changeToday_, std::int64_t shares_, std::int64_t companyValue_,
             std::string linkMoreInformation_)
    : shortName(std::move(shortName_)),
      name(std::move(name_)),
      currentStockPrice(currentStockPrice_),
      stockPriceChangeSinceClosure(stockPriceChangeSinceClosure_),
      changeToday(changeToday_),
      shares(shares_),
      companyValue(companyValue_),
      linkMoreInformation(std::move(linkMoreInformation_)) {
    InitializeMySharesSave(where);
}

Stock::Stock(const StockHoldingStore& where, const std::array<std::string_view, 8>& texts)
    : shortName(texts[0]),
      name(texts[1]),
      currentStockPrice(ParseStockFloat(texts[2])),
      stockPriceChangeSinceClosure(ParseStockFloat(texts[3])),
      changeToday(ParseStockFloat(texts[4])),
      shares(ParseStockInteger(texts[5])),
      companyValue(ParseStockInteger(texts[6])),
      linkMoreInformation(texts[7]) {
    // Has to come before the binding, so that a refused row does not open a holding in the save
    // store.
    ValidateStock(*this);
    InitializeMySharesSave(where);
}

std::shared_ptr<StockHolding> Stock::GetMySharesSave(const StockHoldingStore& where) const {
    return std::make_shared<StockHolding>(where, shortName);
}

// The key is built from shortName at this moment, so shortName must be set first; changing it
// later leaves the handle on the old ticker until this is called again.
void Stock::InitializeMySharesSave(const StockHoldingStore& where) {
    myShares = GetMySharesSave(where);
}

std::int64_t Stock::GetMyShares() const {
    return myShares ? myShares->Get() : 0;
}

bool Stock::SetMyShares(std::int64_t value) const {
    return myShares && myShares->Set(value);
}

bool operator==(const Stock& a, const Stock& b) {
    return a.shortName == b.shortName && a.name == b.name && a.currentStockPrice == b.currentStockPrice &&
           a.stockPriceChangeSinceClosure == b.stockPriceChangeSinceClosure && a.changeToday == b.changeToday &&
           a.shares == b.shares && a.companyValue == b.companyValue && a.linkMoreInformation == b.linkMoreInformation;
}

// ---------------------------------------------------------------------------------- numbers

float ParseStockFloat(std::string_view text) {
    CheckNumberLength(text);
    const std::string_view trimmed = TrimBlanks(text);
    // The digits without group separators, then the standard conversion.
    std::string plain;
    plain.reserve(trimmed.size());
    std::size_t i = 0;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
        // A plus sign is dropped because from_chars accepts only a minus in front of the number.
        if (trimmed[i] == '-') plain.push_back('-');
        ++i;
    }
    bool digits = false;
    // A comma counts only after a digit, and the size of groups is not checked: "1,234.5" becomes
    // "1234.5" and "1,2" becomes "12", while ",5" stops here and is refused.
    for (; i < trimmed.size() && (IsDigit(trimmed[i]) || (trimmed[i] == ',' && digits)); ++i) {
        if (trimmed[i] != ',') {
            plain.push_back(trimmed[i]);
            digits = true;
        }
    }
    if (i < trimmed.size() && trimmed[i] == '.') {
        plain.push_back('.');
        for (++i; i < trimmed.size() && IsDigit(trimmed[i]); ++i) {
            plain.push_back(trimmed[i]);
            digits = true;
        }
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass and "." does not. "NaN"
    // and "Infinity" also end here.
    if (!digits) NotANumber(text, "no digits");
    if (i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) plain.push_back(trimmed[i++]);
        const std::size_t exponentStart = i;
        for (; i < trimmed.size() && IsDigit(trimmed[i]); ++i) plain.push_back(trimmed[i]);
        if (i == exponentStart) NotANumber(text, "empty exponent");
    }
    // Whatever the scan did not consume is an error, such as the inner blank in "1 000" or the
    // sign in "5%".
    if (i != trimmed.size()) NotANumber(text, "unexpected character");

    float value = 0.0f;
    const char* first = plain.data();
    const char* last = first + plain.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Too small for a float is zero; too large is not a price.
        double wide = 0.0;
        // The out-of-range error does not tell too small from too large, so the wider type
        // decides: "1e-50" fits a double below 1 and gives 0, while "1e39" is refused.
        const auto [wideEnd, wideError] = std::from_chars(first, last, wide);
        if (wideError == std::errc() && std::isfinite(wide) && std::fabs(wide) < 1.0) return 0.0f;
        NotANumber(text, "out of range");
    }
    if (error != std::errc() || end != last || !std::isfinite(value)) NotANumber(text, "not finite");
    return value;
}

std::int64_t ParseStockInteger(std::string_view text) {
    CheckNumberLength(text);
    std::string_view trimmed = TrimBlanks(text);
    bool negative = false;
    if (!trimmed.empty() && (trimmed.front() == '+' || trimmed.front() == '-')) {
        negative = trimmed.front() == '-';
        trimmed.remove_prefix(1);
    }
    if (trimmed.empty()) NotANumber(text, "no digits");
    std::uint64_t magnitude = 0;
    // Reading into an unsigned type makes from_chars refuse a second sign, so "--5" fails;
    // magnitude can also hold 2^63, one more than the largest signed value.
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), magnitude);
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) NotANumber(text, "not a whole number");
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > kMax + 1) NotANumber(text, "beyond 64 bits");
        // The magnitude 2^63 has no positive signed counterpart to negate, so the minimum is
        // returned directly.
        return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMax) NotANumber(text, "beyond 64 bits");
    return static_cast<std::int64_t>(magnitude);
}

void ValidateStock(const Stock& stock) {
    if (stock.shortName.empty()) throw GameError("InvalidStockException: the ticker is empty");
    CheckText(stock.shortName, kMaxTickerBytes, "the ticker");
    CheckText(stock.name, kMaxNameBytes, "the name");
    CheckText(stock.linkMoreInformation, kMaxLinkBytes, "the link");
    // The finite test is needed beside the sign test, since NaN < 0 is false. A price of 0 is
    // allowed.
    if (!std::isfinite(stock.currentStockPrice) || stock.currentStockPrice < 0.0f) {
        throw GameError("InvalidStockException: the price of " + stock.shortName + " is negative or not finite");
    }
    // Changes may be negative, unlike the price, so only NaN and infinities are refused.
    if (!std::isfinite(stock.stockPriceChangeSinceClosure) || !std::isfinite(stock.changeToday)) {
        throw GameError("InvalidStockException: a change of " + stock.shortName + " is not finite");
    }
    if (stock.shares < 0)
        throw GameError("InvalidStockException: the share count of " + stock.shortName + " is negative");
}

}  // namespace bm
