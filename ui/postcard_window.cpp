#include "ui/postcard_window.h"

#include "cityview/city_scene.h"
#include "cityview/postcard_maker.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/clipboard.h"
#include "saving/save_load_manager.h"
#include "services/invitations.h"
#include "services/rating.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kContentWidth = 1000.0f;
constexpr float kPictureWidth = 840.0f;
constexpr float kPictureHeight = kPictureWidth * 900.0f / 1600.0f;
constexpr float kRowHeight = 70.0f;
constexpr float kButtonHeight = 90.0f;
constexpr float kSavedMessageSeconds = 6.0f;

template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

PostCardMaker* MakerOf(const CityScene& scene) {
    Node* node = scene.Find(kPostCardMakerName);
    return node == nullptr ? nullptr : node->GetBehavior<PostCardMaker>();
}

}  // namespace

void PostCardWindowBehavior::Start() {
    const Node& window = GetNode();
    postCardImage = Find<Image>(window, "postCardImage");
    invitationCode = Find<Text>(window, "invitationCode");
    textPostcardFile = Find<Text>(window, "textPostcardFile");
    buttonOpenFolder = Find<Button>(window, "buttonOpenFolder");
    const TextSource& texts = Environment().Texts();
    if (invitationCode != nullptr) {
        // The player's code is the user id their friends' links carry; an old city without one
        // shows no code rather than a made-up one.
        const auto& city = CityOf(*this).Persistence().cityProperties;
        const bool known = city && services::IsUserId(city->userId);
        invitationCode->SetText(known ? FillPlaceholder(texts.Translate("InvitationCode"), city->userId, 0) : "");
        invitationCode->GetNode().SetActive(known);
    }
    if (auto* invite = Find<Button>(window, "buttonInviteFriends")) invite->AddListener([this] { InviteFriends(); });
    if (buttonOpenFolder != nullptr) buttonOpenFolder->AddListener([this] { OpenPostcardFolder(); });
    if (postCardImage != nullptr) {
        if (PostCardMaker* maker = MakerOf(CityOf(*this))) maker->MakePostcard(*postCardImage);
    }
    BuildingWindowBehavior::Start();
}

std::string PostCardWindowBehavior::ShareText() const {
    CityScene& scene = CityOf(*this);
    return FillPlaceholder(Environment().Texts().Translate("ShareText"), services::RatingUtils::StorePage(scene), 0);
}

std::string PostCardWindowBehavior::InviteFriends() {
    CityScene& scene = CityOf(*this);
    auto* sheet = scene.GetServices().Find<ShareSheet>();
    if (sheet == nullptr) {
        Clipboard* clipboard = scene.GetServices().Find<Clipboard>();
        if (clipboard == nullptr) {
            scene.GetLog().Warning("Share: nothing could take the invitation");
            return {};
        }
        clipboard->SetText(ShareText());
        scene.GetLog().Info("Share result: " + std::string(kShareResultShared));
        return std::string(kShareResultShared);
    }
    const TextSource& texts = Environment().Texts();
    std::optional<CapturedPicture> picture;
    if (PostCardMaker* maker = MakerOf(scene)) picture = maker->MakePostcardForSharing();
    ShareRequest request;
    request.picture = picture ? &*picture : nullptr;
    request.subject = texts.Translate("ShareSubject");
    request.title = texts.Translate("ShareTitle");
    request.text = ShareText();
    if (const auto& city = scene.Persistence().cityProperties) request.cityName = city->name;
    request.localUnixSeconds = scene.GetClock().Now().LocalSeconds();
    const ShareResult shared = sheet->Share(request);
    if (!shared.problem.empty()) scene.GetLog().Warning("Share: " + shared.problem);
    scene.GetLog().Info("Share result: " + shared.result);
    if (!shared.pictureFile.empty()) {
        postcardFile_ = shared.pictureFile;
        const std::string where = postcardFile_.string();
        if (textPostcardFile != nullptr) {
            // The file's name beside the folder button: a whole path would not fit the row.
            textPostcardFile->SetText(postcardFile_.filename().string());
            textPostcardFile->GetNode().SetActive(true);
        }
        if (buttonOpenFolder != nullptr) buttonOpenFolder->GetNode().SetActive(true);
        if (auto* windows = scene.GetServices().Find<WindowManager>()) {
            windows->ShowPlayerMessage(texts.Translate("PostcardSavedTitle"),
                                       FillPlaceholder(texts.Translate("PostcardSavedMessage"), where, 0),
                                       kSavedMessageSeconds);
        }
    }
    return shared.result;
}

bool PostCardWindowBehavior::OpenPostcardFolder() {
    if (postcardFile_.empty()) return false;
    auto* sheet = CityOf(*this).GetServices().Find<ShareSheet>();
    return sheet != nullptr && sheet->OpenFolder(postcardFile_.parent_path());
}

void PostCardWindowBehavior::OnDestroy() {
    if (postCardImage != nullptr) {
        if (PostCardMaker* maker = MakerOf(CityOf(*this))) maker->ReleasePostcard(*postCardImage);
    }
    BuildingWindowBehavior::OnDestroy();
}

void PostCardWindowBehavior::Close() {
    GetNode().Destroy();
}

Node& BuildPostCardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kPostCardWindowName), texts.Translate("ShareTitle"));
    Node& content = skeleton.content;
    // Short enough for a 16:9 screen to show it whole, with its buttons clear of the message
    // strip at the bottom of the screen.
    const float height = kPictureHeight + kRowHeight + kButtonHeight + 4 * kPadding;
    content.Ui().size.y = height;
    const float pictureY = height - kPadding - kPictureHeight;
    // An empty picture until the renderer puts the postcard on it.
    AddWidget<Image>(content, "postCardImage",
                     {kPadding + (kContentWidth - kPictureWidth) / 2, pictureY, kPictureWidth, kPictureHeight});
    // The code on the left; the name of the kept postcard on the right once it is kept.
    const float rowY = pictureY - kPadding - kRowHeight;
    const float codeWidth = 420.0f;
    AddText(content, "invitationCode", {kPadding, rowY, codeWidth, kRowHeight}, "");
    const float fileWidth = kContentWidth - codeWidth - kPadding;
    Text& file = AddText(content, "textPostcardFile", {kPadding + codeWidth + kPadding, rowY, fileWidth, kRowHeight},
                         "", 22.0f);
    file.alignment = TextAlignment::MiddleRight;
    file.GetNode().SetActive(false);
    // The invitation and, once the postcard is kept, a button showing its folder.
    const float folderWidth = 300.0f;
    AddTextButton(content, "buttonInviteFriends",
                  {kPadding, kPadding, kContentWidth - folderWidth - kPadding, kButtonHeight},
                  texts.Translate("PostcardInviteFriends"));
    Button& open = AddTextButton(content, "buttonOpenFolder",
                                 {kPadding + kContentWidth - folderWidth, kPadding, folderWidth, kButtonHeight},
                                 texts.Translate("PostcardOpenFolder"));
    open.GetNode().SetActive(false);
    skeleton.window.AddBehavior<PostCardWindowBehavior>(environment);
    return skeleton.window;
}

void RegisterPostCardWindowTemplate(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::Postcard, BuildPostCardWindow);
}

}  // namespace bm::ui
