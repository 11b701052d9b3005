#pragma once

#include "cli/cli.h"

#include <iosfwd>
#include <string>

namespace bm {
class CityScene;
}

namespace bm::cli {

// "brightmill plots": the plots of the layout the data folder's player sees, in registration
// order, each with its default building kind and the building record standing on it.
struct PlotsOptions {
    CommonOptions common;
};

// Reads the data folder without changing it; 1 with a message when it cannot be read.
int RunPlots(const PlotsOptions& options);
int RunPlots(const PlotsOptions& options, std::ostream& out, std::ostream& err);

// The JSON array of the hub's plots of a started city.
std::string PlotsJson(CityScene& scene);

}  // namespace bm::cli
