/*
 * Shows or hides a panel with a picture and a text according to a status. The builder creates the
 * panel, hands the behavior its two widgets and puts it in the hidden state.
 */
#include "ui/status_screen.h"

#include "engine/node.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

#include <algorithm>

namespace bm::ui {

namespace {
constexpr float kPictureSize = 96.0f;
constexpr float kTextHeight = 60.0f;
constexpr float kGap = 12.0f;
}  // namespace

void StatusScreen::SetStatus(Status currentStatus) {
    status_ = currentStatus;
    if (currentStatus == Status::None) {
        if (picture != nullptr) picture->GetNode().SetActive(false);
        if (text != nullptr) text->SetText("");
        GetNode().SetActive(false);
        return;
    }
    const bool loading = currentStatus == Status::Loading;
    GetNode().SetActive(true);
    if (picture != nullptr) {
        picture->GetNode().SetActive(true);
        picture->picture = loading ? loadingPicture : noInternetPicture;
    }
    if (text != nullptr) text->SetText(texts_.Translate(loading ? translationIdLoading : translationIdNoInternet));
}

StatusScreen& BuildStatusScreen(Node& parent, const TextSource& texts, Rect rect, std::string name) {
    Panel& panel = Themed(AddWidget<Panel>(parent, std::move(name), rect), StyleSlot::WindowBackground);
    Node& node = panel.GetNode();
    StatusScreen& status = node.AddBehavior<StatusScreen>(texts);
    // The text keeps its height and the picture takes what is left, up to 96. At a height of 200
    // the picture stays 96, top is 184 and the text begins at 16, which centres the pair; at 100
    // the picture shrinks to 28, and below 72 to nothing.
    const float pictureSize = std::min(kPictureSize, std::max(rect.height - kTextHeight - kGap, 0.0f));
    const float top = (rect.height + pictureSize + kGap + kTextHeight) * 0.5f;
    status.picture = &AddWidget<Image>(node, "picture",
                                       {(rect.width - pictureSize) * 0.5f, top - pictureSize, pictureSize, pictureSize});
    Themed(*status.picture, StyleSlot::AccentColor);
    status.text = &AddText(node, "text", {0.0f, top - pictureSize - kGap - kTextHeight, rect.width, kTextHeight}, "",
                           28.0f, TextAlignment::MiddleCenter);
    // picture and text must be set by now, since SetStatus skips a null one.
    status.SetStatus(StatusScreen::Status::None);
    return status;
}

}  // namespace bm::ui
