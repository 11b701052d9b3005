#pragma once

// The one codec for every saved record. Each record declares its fields once (Fields(), see
// saving/record_fields.h); writing and reading are derived from that list.
//
// Stored form: the record's JSON (fields in declaration order, no blanks), as UTF-8, in
// standard Base64. A list is each record's JSON followed by "breakJson", concatenated, then
// Base64. Empty records lists and empty texts are stored as "".
//
// Reading: a field missing from the JSON reads as zero, false, empty or none (not as the
// member's initialiser), as does a field whose value is null; unknown fields are skipped;
// when a field appears twice the last one counts. Any other mismatch (a text where a number
// belongs, a number too large for its field, a fraction in a whole-number field, invalid
// UTF-8, truncated or too deeply nested JSON) is a GameError "RecordDecodeException: ...".

#include "economy/string_extensions.h"
#include "saving/record_codec_json.h"
#include "saving/record_fields.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace bm {

namespace record_codec_detail {

inline constexpr std::string_view kListSeparator = "breakJson";

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsSupported =
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
    SavedRecord<T> || IsOptional<T>::value || IsVector<T>::value;

template <SavedRecord R>
void WriteRecord(record_json::JsonOut& out, const R& record);
template <SavedRecord R>
void ReadRecord(record_json::JsonIn& in, R& record);
template <SavedRecord R>
void ZeroRecord(R& record);

// Zero, false, empty or none: what a field missing from the JSON reads as.
template <class T>
void Zero(T& value) {
    if constexpr (SavedRecord<T>) {
        ZeroRecord(value);
    } else {
        value = T{};
    }
}

template <class T>
void WriteValue(record_json::JsonOut& out, const T& value) {
    static_assert(kIsSupported<T>, "this member type cannot be saved in a record");
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.Double(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            out.Int(static_cast<std::int64_t>(value));
        } else {
            out.UInt(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (SavedRecord<T>) {
        WriteRecord(out, value);
    } else if constexpr (IsOptional<T>::value) {
        // None is written as a record with default fields.
        if (value) {
            WriteValue(out, *value);
        } else {
            WriteValue(out, typename T::value_type{});
        }
    } else if constexpr (IsVector<T>::value) {
        out.Raw('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.Raw(',');
            first = false;
            WriteValue(out, static_cast<const typename T::value_type&>(element));
        }
        out.Raw(']');
    }
}

template <class T>
void ReadValue(record_json::JsonIn& in, T& value) {
    static_assert(kIsSupported<T>, "this member type cannot be saved in a record");
    if (in.TryNull()) {
        Zero(value);
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        value = in.ReadBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        in.ReadString(value);
    } else if constexpr (std::is_same_v<T, float>) {
        value = in.ReadFloat();
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(in.ReadDouble());
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadValue(in, raw);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        constexpr int kBits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
        if constexpr (std::is_signed_v<T>) {
            value = static_cast<T>(in.ReadInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), kBits));
        } else {
            value = static_cast<T>(in.ReadUnsigned(std::numeric_limits<T>::max(), kBits));
        }
    } else if constexpr (SavedRecord<T>) {
        ReadRecord(in, value);
    } else if constexpr (IsOptional<T>::value) {
        value.emplace();
        ReadValue(in, *value);
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        value.clear();
        if (!in.BeginArray()) return;
        do {
            if constexpr (std::is_same_v<Element, bool>) {
                bool element = false;
                ReadValue(in, element);
                value.push_back(element);
            } else {
                value.emplace_back();
                if constexpr (SavedRecord<Element>) {
                    ReadRecord(in, value.back());
                } else {
                    ReadValue(in, value.back());
                }
            }
        } while (in.NextElement());
    }
}

// Whether a declared field name equals a name read from the JSON (which may hold any byte).
inline bool NameEquals(const char* name, std::string_view key) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (name[i] == '\0' || name[i] != key[i]) return false;
    }
    return name[key.size()] == '\0';
}

template <SavedRecord R>
void ZeroRecord(R& record) {
    std::apply([&](const auto&... field) { (Zero(record.*(field.member)), ...); }, R::Fields());
}

template <SavedRecord R>
void WriteRecord(record_json::JsonOut& out, const R& record) {
    out.Raw('{');
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((out.Key(field.name, first), first = false, WriteValue(out, record.*(field.member))), ...);
        },
        R::Fields());
    out.Raw('}');
}

template <SavedRecord R>
void ReadRecord(record_json::JsonIn& in, R& record) {
    const auto fields = R::Fields();
    constexpr std::size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
    ZeroRecord(record);
    if (!in.BeginObject()) return;

    const auto names =
        std::apply([](const auto&... field) { return std::array<const char*, kCount>{field.name...}; }, fields);
    // Records are usually read in the order they were written: try the next field first.
    std::size_t expected = 0;
    do {
        const std::string_view key = in.Key();
        std::size_t index = kCount;
        if (expected < kCount && NameEquals(names[expected], key)) {
            index = expected;
        } else {
            for (std::size_t i = 0; i < kCount; ++i) {
                if (NameEquals(names[i], key)) {
                    index = i;
                    break;
                }
            }
        }
        if (index == kCount) {
            in.SkipValue();
            continue;
        }
        const char* outer = in.SetField(names[index]);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == I ? (ReadValue(in, record.*(std::get<I>(fields).member)), true) : false) || ...);
        }
        (std::make_index_sequence<kCount>{});
        in.SetField(outer);
        expected = index + 1;
    } while (in.NextMember());
}

template <SavedRecord R>
void AppendJson(std::string& buffer, const R& record) {
    record_json::JsonOut out(buffer);
    WriteRecord(out, record);
}

}  // namespace record_codec_detail

// Compact JSON of the record, fields in declaration order.
template <SavedRecord R>
std::string ToJson(const R& record) {
    std::string json;
    json.reserve(64);
    record_codec_detail::AppendJson(json, record);
    return json;
}

// Parses one record's JSON (GameError on bad JSON or a value that does not fit its field).
template <SavedRecord R>
R FromJson(std::string_view json) {
    R record{};
    record_json::JsonIn in(json);
    record_codec_detail::ReadRecord(in, record);
    in.ExpectEnd();
    return record;
}

// JSON → UTF-8 → Base64.
template <SavedRecord R>
std::string EncodeRecord(const R& record) {
    return StringExtensions::ToBase64(ToJson(record));
}

// None when nothing is stored: the value is empty or not valid Base64. A value that decodes
// but is not the record's JSON throws GameError.
template <SavedRecord R>
std::optional<R> DecodeRecord(std::string_view stored) {
    std::string json;
    if (!StringExtensions::TryDecodeBase64Into(stored, json)) return std::nullopt;
    return FromJson<R>(json);
}

// Each record's JSON followed by "breakJson", then Base64; "" for an empty list.
template <SavedRecord R>
std::string EncodeList(const std::vector<R>& records) {
    if (records.empty()) return {};
    std::string json;
    for (const R& record : records) {
        record_codec_detail::AppendJson(json, record);
        json.append(record_codec_detail::kListSeparator);
        // Records of one list are alike in size: make room for all of them once.
        if (&record == &records.front()) json.reserve(json.size() * records.size() * 5 / 4);
    }
    return StringExtensions::ToBase64(json);
}

// The records of a stored list, in order; empty when nothing is stored (empty or not valid
// Base64). Empty pieces between separators are dropped; any other piece must be a record.
template <SavedRecord R>
std::vector<R> DecodeList(std::string_view stored) {
    std::vector<R> records;
    std::string text;
    if (!StringExtensions::TryDecodeBase64Into(stored, text)) return records;
    constexpr std::string_view kSeparator = record_codec_detail::kListSeparator;
    const std::string_view all(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(kSeparator, start);
        if (end == std::string_view::npos) end = all.size();
        if (end > start) records.push_back(FromJson<R>(all.substr(start, end - start)));
        start = end + kSeparator.size();
    }
    return records;
}

}  // namespace bm
