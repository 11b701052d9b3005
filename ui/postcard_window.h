#pragma once

#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <string>
#include <string_view>

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kPostCardWindowName = "PostCardWindow";
// What the share sheet reports when the invitation went out.
inline constexpr std::string_view kShareResultShared = "shared";

// The postcard window: the postcard ("postCardImage", drawn by the renderer; a run without one
// shows an empty picture), the invitation code ("invitationCode") and "buttonInviteFriends",
// which shares the invitation text with the link to the store page.
class PostCardWindowBehavior final : public BuildingWindowBehavior {
public:
    explicit PostCardWindowBehavior(const WindowEnvironment& environment) : BuildingWindowBehavior(environment) {}

    void Start() override;
    // Without a share sheet the text goes to the clipboard; returns the share result ("" when
    // nothing could take it).
    std::string InviteFriends();
    void Close();
    // The text shared: "ShareText" with the store page filled in.
    std::string ShareText() const;

    Image* postCardImage = nullptr;
    Text* invitationCode = nullptr;
};

Node& BuildPostCardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
void RegisterPostCardWindowTemplate(WindowManager& windows);

}  // namespace bm::ui
