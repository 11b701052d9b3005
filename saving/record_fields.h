#pragma once

#include <tuple>

namespace bm {

// One saved field of a record: its JSON key and the member it maps to.
template <class Record, class T>
struct RecordField {
    const char* name;
    T Record::*member;
};

template <class Record, class T>
constexpr RecordField<Record, T> Field(const char* name, T Record::*member) {
    return {name, member};
}

// A saved record declares its fields once, in declaration order, and the record codec
// (saving/record_codec.h) derives writing and reading from that list:
//
//   struct CityLocation {
//       float longitude = 0;
//       float latitude = 0;
//       static constexpr auto Fields() {
//           return std::make_tuple(Field("longitude", &CityLocation::longitude),
//                                  Field("latitude", &CityLocation::latitude));
//       }
//   };
//
// Supported member types: bool, std::int32_t, std::int64_t, float, double, std::string,
// enumerations (saved as their integer value), nested records, std::optional<record> (none is
// written as a record with default fields), and std::vector of any of these.
template <class Record>
concept SavedRecord = requires { Record::Fields(); };

}  // namespace bm
