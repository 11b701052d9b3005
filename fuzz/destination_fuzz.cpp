// The airport's destination table: every line parses or is refused with a line number, and
// every destination it yields is in range and gives a finite distance.
#include "features/destination.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<bm::DestinationLineError> errors;
    const std::vector<bm::Destination> table = bm::ParseDestinations(text, &errors);
    for (const bm::Destination& destination : table) {
        const bm::CityLocation& at = destination.cityLocation;
        if (!(std::abs(at.latitude) <= 90.0f) || !(std::abs(at.longitude) <= 180.0f)) std::abort();
        const float there = destination.GetDistance({-at.longitude, -at.latitude});
        if (!std::isfinite(there) || there < 0.0f) std::abort();
    }
    for (const bm::DestinationLineError& error : errors) {
        if (error.line == 0) std::abort();  // the header is never parsed
        static_cast<void>(bm::DestinationParseMessage(error));
    }
    return 0;
}
