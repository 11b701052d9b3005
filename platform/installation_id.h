#pragma once

#include <string>
#include <string_view>

namespace bm {

class SettingsStore;

inline constexpr const char* kInstallationIdSetting = "installationId";

// A random id made once for this installation and kept in the stored settings (a reset of the
// progress keeps it). Random rather than derived from the machine's id, so it tells nothing about
// the machine and another installation on it gets another id. A stored value that is not such an
// id is replaced.
std::string EnsureInstallationId(SettingsStore& settings);
// Whether text is an id of that form (a version 4 UUID in lower case).
bool IsInstallationId(std::string_view text);

}  // namespace bm
