#pragma once

#include "platform/paths.h"
#include "platform/share_sheet.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bm {
class Clipboard;
class Log;
}  // namespace bm

namespace bm::app {

// The desktop's share sheet: the picture is kept as a PNG in the player's pictures folder
// under Brightmill/ (PicturesDirectory, a file name made by PostcardFileName, never replacing a
// file), the text goes to the clipboard, and the folder opens in the desktop's file manager.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(Clipboard& clipboard, Log& log, EnvironmentLookup environment = ProcessEnvironment())
        : clipboard_(clipboard), log_(log), environment_(std::move(environment)) {}

    ShareResult Share(const ShareRequest& request) override;
    bool OpenFolder(const std::filesystem::path& folder) override;

private:
    Clipboard& clipboard_;
    Log& log_;
    EnvironmentLookup environment_;
};

// The PNG file of RGBA pixels (rows from the top); empty when it cannot be encoded.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace bm::app
