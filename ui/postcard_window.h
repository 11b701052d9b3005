#pragma once

#include "platform/share_sheet.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kPostCardWindowName = "PostCardWindow";
// What the share sheet reports when the invitation went out.
inline constexpr std::string_view kShareResultShared = bm::kShareResultShared;

// The postcard window: the postcard ("postCardImage", taken by the scene's "PostCardMaker" as
// the window opens; a run without a renderer shows an empty picture), the invitation code
// ("invitationCode") and "buttonInviteFriends", which shares the postcard and the invitation
// text with the link to the store page. Once the postcard is kept as a file, "textPostcardFile"
// names it and "buttonOpenFolder" shows its folder.
class PostCardWindowBehavior final : public BuildingWindowBehavior {
public:
    explicit PostCardWindowBehavior(const WindowEnvironment& environment) : BuildingWindowBehavior(environment) {}

    void Start() override;
    void OnDestroy() override;
    // Through the scene's share sheet (the postcard as a picture, the subject, the title and the
    // text); without one the text goes to the clipboard. Returns the share result ("" when
    // nothing could take it).
    std::string InviteFriends();
    void Close();
    // The text shared: "ShareText" with the store page filled in.
    std::string ShareText() const;
    // Shows the folder of the postcard last kept as a file.
    bool OpenPostcardFolder();
    const std::filesystem::path& PostcardFile() const { return postcardFile_; }

    Image* postCardImage = nullptr;
    Text* invitationCode = nullptr;
    Text* textPostcardFile = nullptr;
    Button* buttonOpenFolder = nullptr;

private:
    std::filesystem::path postcardFile_;
};

Node& BuildPostCardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
void RegisterPostCardWindowTemplate(WindowManager& windows);

}  // namespace bm::ui
