/*
 * Saves a shared picture as a PNG file, copies the text to the clipboard and shows folders through
 * SDL. Share encodes the pixels in memory first and writes the file only once that has succeeded,
 * so an encoding failure leaves no file behind. OpenFolder turns its path into a percent-encoded
 * file URL before handing it to SDL.
 */
#include "app/desktop_share_sheet.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/atomic_file.h"
#include "platform/clipboard.h"
#include "platform/pictures_folder.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdio>
#include <exception>

namespace bm::app {

namespace {

constexpr const char* kPicturesSubfolder = "Brightmill";

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A file address of a local path: every byte but the unreserved ones and '/' percent-encoded.
std::string FileUrl(const std::filesystem::path& path) {
    std::string url = "file://";
    // The unsigned type matters: a negative char would be widened to int and print as eight hex
    // digits. In UTF-8, é gives %C3%A9.
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string png;
    // The encoder reads width * height * 4 bytes unchecked, so the buffer must match exactly: 2 x
    // 3 pixels need 24 bytes. Widening before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return png;
    }
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4) == 0) png.clear();
    return png;
}

ShareResult DesktopShareSheet::Share(const ShareRequest& request) {
    ShareResult result;
    if (request.picture != nullptr && !request.picture->rgba.empty()) {
        // Folder, encoding and write failures all end in the catch below and become
        // result.problem, so the text is still copied afterwards.
        try {
            const std::optional<std::filesystem::path> pictures = PicturesDirectory(environment_);
            if (!pictures) throw GameError("no pictures folder: HOME is not set");
            const std::filesystem::path folder = EnsureDirectory(*pictures / kPicturesSubfolder, "postcards");
            const std::string png = EncodePng(request.picture->width, request.picture->height, request.picture->rgba);
            if (png.empty()) throw GameError("the postcard could not be encoded as PNG");
            const std::filesystem::path file =
                UnusedFileIn(folder, PostcardFileName(request.cityName, request.localUnixSeconds));
            WriteFileAtomically(file, png);
            result.pictureFile = file;
            log_.Info("Postcard saved: " + file.string());
        } catch (const std::exception& error) {
            result.problem = std::string("the postcard was not saved: ") + error.what();
        }
    } else {
        result.problem = "no postcard to save";
    }
    clipboard_.SetText(request.text);
    // Set even when no picture was saved; callers learn of that from problem and the unset
    // pictureFile.
    result.result = kShareResultShared;
    return result;
}

bool DesktopShareSheet::OpenFolder(const std::filesystem::path& folder) {
    const std::string url = FileUrl(folder);
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.Warning("The folder could not be shown: " + url + ": " + SDL_GetError());
        return false;
    }
    log_.Info("Showed the folder " + url);
    return true;
}

}  // namespace bm::app
