#pragma once

#include "cli/cli.h"

#include <iosfwd>
#include <string>

namespace bm::cli {

// "brightmill destinations": every destination of the airport's table with its distance from
// the city, the reward of a flight there and the flight time of each model, as JSON.
struct DestinationsOptions {
    CommonOptions common;
    std::string from;   // --from LONGITUDE,LATITUDE; empty: the saved city's location
    std::string table;  // --table FILE instead of the shipped "AirportDatabase"
};

// 0 when every line of the table parsed; 1 when one did not (each logged on err with the
// game's message) or the input could not be read; 2 for a bad --from.
int RunDestinations(const DestinationsOptions& options);
int RunDestinations(const DestinationsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bm::cli
