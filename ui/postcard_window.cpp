#include "ui/postcard_window.h"

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/clipboard.h"
#include "services/rating.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kPictureWidth = 1000.0f;
constexpr float kPictureHeight = kPictureWidth * 900.0f / 1600.0f;
constexpr float kRowHeight = 70.0f;
constexpr float kButtonHeight = 90.0f;

template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

}  // namespace

void PostCardWindowBehavior::Start() {
    const Node& window = GetNode();
    postCardImage = Find<Image>(window, "postCardImage");
    invitationCode = Find<Text>(window, "invitationCode");
    const TextSource& texts = Environment().Texts();
    if (invitationCode != nullptr) {
        invitationCode->SetText(FillPlaceholder(texts.Translate("InvitationCode"), texts.FormatNumber(0), 0));
    }
    if (auto* invite = Find<Button>(window, "buttonInviteFriends")) invite->AddListener([this] { InviteFriends(); });
    BuildingWindowBehavior::Start();
}

std::string PostCardWindowBehavior::ShareText() const {
    CityScene& scene = CityOf(*this);
    return FillPlaceholder(Environment().Texts().Translate("ShareText"), services::RatingUtils::StorePage(scene), 0);
}

std::string PostCardWindowBehavior::InviteFriends() {
    CityScene& scene = CityOf(*this);
    Clipboard* clipboard = scene.GetServices().Find<Clipboard>();
    if (clipboard == nullptr) {
        scene.GetLog().Warning("Share: nothing could take the invitation");
        return {};
    }
    clipboard->SetText(ShareText());
    scene.GetLog().Info("Share result: " + std::string(kShareResultShared));
    return std::string(kShareResultShared);
}

void PostCardWindowBehavior::Close() { GetNode().Destroy(); }

Node& BuildPostCardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kPostCardWindowName), texts.Translate("ShareTitle"));
    Node& content = skeleton.content;
    const float height = kPictureHeight + kRowHeight + kButtonHeight + 4 * kPadding;
    content.Ui().size.y = height;
    const float pictureY = height - kPadding - kPictureHeight;
    // An empty picture until the renderer puts the postcard on it.
    AddWidget<Image>(content, "postCardImage", {kPadding, pictureY, kPictureWidth, kPictureHeight});
    AddText(content, "invitationCode", {kPadding, pictureY - kPadding - kRowHeight, kPictureWidth, kRowHeight}, "");
    AddTextButton(content, "buttonInviteFriends", {kPadding, kPadding, kPictureWidth, kButtonHeight},
                  texts.Translate("PostcardInviteFriends"));
    skeleton.window.AddBehavior<PostCardWindowBehavior>(environment);
    return skeleton.window;
}

void RegisterPostCardWindowTemplate(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::Postcard, BuildPostCardWindow);
}

}  // namespace bm::ui
