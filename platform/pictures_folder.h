#pragma once

#include "platform/paths.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// The player's pictures folder as the desktop names it: XDG_PICTURES_DIR in user-dirs.dirs
// (in $XDG_CONFIG_HOME, else ~/.config), written "$HOME/..." or as an absolute path; else
// ~/Pictures. None without HOME. Nothing is created.
std::optional<std::filesystem::path> PicturesDirectory(const EnvironmentLookup& environment);
// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, $HOME expanded; none
// when the file does not name one the rules accept.
std::optional<std::filesystem::path> PicturesDirectoryIn(std::string_view userDirs, const std::string& home);

// A postcard's file name: "Brightmill-<city>-<YYYYMMDD-HHMMSS>.png". The city's name keeps only
// ASCII letters and digits (other runs become one '-', at most 40 characters), so a name
// typed by the player never leaves the folder or names a hidden file.
std::string PostcardFileName(std::string_view cityName, std::int64_t localUnixSeconds);
// `name` in `folder`, or with "-2", "-3", ... before its extension when a file of that name is
// already there.
std::filesystem::path UnusedFileIn(const std::filesystem::path& folder, const std::string& name);

}  // namespace bm
