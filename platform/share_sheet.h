#pragma once

#include "platform/city_capture.h"

#include <filesystem>
#include <string>

namespace bm {

// What the player shares: a picture, a subject, a title and a text.
struct ShareRequest {
    const CapturedPicture* picture = nullptr;
    // The picture's name when the receiving side asks for one.
    std::string fileName = "Image.png";
    std::string subject;
    std::string title;
    std::string text;
    // The city's name and the local moment of the share, for the file's name.
    std::string cityName;
    std::int64_t localUnixSeconds = 0;
};

inline constexpr const char* kShareResultShared = "shared";
inline constexpr const char* kShareResultNotShared = "notShared";
inline constexpr const char* kShareResultUnknown = "unknown";

struct ShareResult {
    std::string result = kShareResultNotShared;
    // Where the picture was kept (empty when it was not written).
    std::filesystem::path pictureFile;
    // Why the share did not go through, for the log.
    std::string problem;
};

// The device's share sheet. On the desktop it keeps the picture in the player's pictures
// folder and puts the text on the clipboard.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual ShareResult Share(const ShareRequest& request) = 0;
    // Shows the folder holding a shared picture in the desktop's file manager.
    virtual bool OpenFolder(const std::filesystem::path& folder) = 0;
};

}  // namespace bm
