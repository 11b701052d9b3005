/*
 * Takes a picture of the city with a caption over it and manages how long that picture lives in
 * the renderer. Both public ways of making a postcard go through Take, which copies the player's
 * camera, swaps the interface for the caption canvas, has CityCapture draw, and swaps them back.
 * MakePostcard keeps the resulting key in shownPicture_ until another picture replaces it or
 * ReleasePostcard is called, while the sharing route gives its picture back at once and returns
 * the pixels. CreatePostCardMaker builds the nodes that Take shows and hides.
 */
#include "cityview/postcard_maker.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/math_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "saving/save_load_manager.h"
#include "ui/city_interface.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_parts.h"

#include <exception>
#include <string>

namespace bm {

namespace {

constexpr float kBannerHeight = 190.0f;
constexpr float kTextMargin = 48.0f;
constexpr ui::Color kBannerColor{1.0f, 0.98f, 0.93f, 0.86f};
constexpr ui::Color kTitleColor{0.13f, 0.20f, 0.36f, 1.0f};
constexpr ui::Color kDateColor{0.30f, 0.33f, 0.40f, 1.0f};

// Shows the interface's layers again however the postcard's taking ends.
class Restore {
public:
    explicit Restore(PostCardMaker& maker) : maker_(maker) {}
    // A destructor runs on every way out of the block, including an exception that Take does not
    // catch, so the interface cannot stay hidden.
    ~Restore() {
        maker_.SetActiveCanvas(true);
        maker_.SetActivePostCard(false);
    }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    PostCardMaker& maker_;
};

}  // namespace

void PostCardMaker::SetActivePostCard(bool active) {
    // Each part is optional: a pointer that was not set is skipped.
    if (postCardCameraNode != nullptr) postCardCameraNode->SetActive(active);
    if (postcardCanvas != nullptr) postcardCanvas->SetActive(active);
    if (title != nullptr) title->GetNode().SetActive(active);
    if (textEstablished != nullptr) textEstablished->GetNode().SetActive(active);
}

void PostCardMaker::SetActiveCanvas(bool active) {
    for (Node* layer : otherCanvas) {
        if (layer != nullptr && !layer->IsDestroyed()) layer->SetActive(active);
    }
}

// Rebuilt for each picture, so layers from an earlier one are not kept; without an interface the
// list is empty and nothing is hidden.
void PostCardMaker::CollectOtherCanvas() {
    otherCanvas.clear();
    if (auto* interface = scene_.GetServices().Find<ui::CityInterface>()) otherCanvas.push_back(&interface->Canvas());
}

void PostCardMaker::FillTexts() {
    const std::optional<CityProperties>& city = scene_.Persistence().cityProperties;
    const auto* translations = scene_.GetServices().Find<TranslationManager>();
    // Composed in reading order and turned into drawing order as a whole, so an Arabic title
    // keeps the city's name and the date where they belong.
    const auto compose = [&](std::string_view key, const std::string& value) {
        // Without a translation manager the text comes from the scene and is not reordered.
        if (translations == nullptr) return ui::FillPlaceholder(scene_.Translate(key), value, 0);
        return translations->ToDrawingOrder(ui::FillPlaceholder(translations->GetReadingOrderText(key), value, 0));
    };
    const bool rightToLeft = translations != nullptr && translations->IsRightToLeft();
    for (ui::Text* text : {title, textEstablished}) {
        if (text == nullptr) continue;
        // Set again for each postcard, so a language change shows on the next one.
        text->rightToLeft = rightToLeft;
        text->alignment = rightToLeft ? ui::TextAlignment::MiddleRight : ui::TextAlignment::MiddleLeft;
    }
    // Before the city is founded the postcard shows the city alone.
    std::string name;
    std::string established;
    if (city) {
        name = compose("PostcardTitle", city->name);
        std::string date;
        if (const auto* math = scene_.GetServices().Find<MathUtils>()) {
            date = math->FormatShortDate(city->GetFoundingDate());
        } else {
            // With no date formatter the stored number is printed as it is.
            date = std::to_string(city->foundingDate);
        }
        established = compose("PostcardEstablished", date);
    }
    // With no city both texts are empty here, which also clears what an earlier postcard wrote.
    if (title != nullptr) title->SetText(name);
    if (textEstablished != nullptr) textEstablished->SetText(established);
    if (postcardCanvas != nullptr && city == std::nullopt) postcardCanvas->SetActive(false);
}

std::optional<CapturedPicture> PostCardMaker::Take(bool keepPixels) {
    auto* capture = scene_.GetServices().Find<CityCapture>();
    if (capture == nullptr) {
        // Logged once per maker; later calls return nothing without a message.
        if (!warnedNoCapture_) scene_.GetLog().Info("Postcard: no renderer takes pictures in this run");
        warnedNoCapture_ = true;
        return std::nullopt;
    }
    // The first tagged node that carries the city camera wins. If none does, postCardCamera keeps
    // the values it had.
    for (const Node* main : scene_.FindWithTag("MainCamera")) {
        if (const auto* camera = main->GetBehavior<CityViewCameraBehavior>()) {
            postCardCamera = camera->Camera();
            break;
        }
    }
    CollectOtherCanvas();
    // Lies outside what Restore undoes: the markings are not switched on again here.
    scene_.Hub().DisableAllPlotMarkings();
    std::optional<CapturedPicture> picture;
    {
        // Created before anything is hidden, and gone at the end of this block, so the interface
        // is back before the result is looked at.
        Restore restore(*this);
        SetActiveCanvas(false);
        SetActivePostCard(true);
        // Has to follow SetActivePostCard(true), because it hides the caption canvas again when
        // there is no city.
        FillTexts();
        CaptureView view;
        view.position = postCardCamera.position;
        view.eulerDegrees = postCardCamera.eulerDegrees;
        view.orthographicSize = postCardCamera.orthographicSize;
        view.nearClipPlane = postCardCamera.nearClipPlane;
        view.farClipPlane = postCardCamera.farClipPlane;
        try {
            picture = capture->Capture(view, kPostcardWidth, kPostcardHeight, postcardCanvas, keepPixels);
        } catch (const std::exception& error) {
            // The window shows without a postcard; the interface comes back all the same.
            scene_.GetLog().Error("Postcard: the renderer failed", error);
        }
    }
    // Covers both a renderer that threw and one that returned no picture.
    if (!picture) scene_.GetLog().Warning("Postcard: the picture could not be taken");
    return picture;
}

bool PostCardMaker::MakePostcard(ui::Image& image) {
    std::optional<CapturedPicture> picture = Take(false);
    if (!picture) return false;
    // The old picture goes only after the new one exists, so a failed attempt leaves the element
    // and its picture alone. With "a" shown and "b" taken, "a" is released; if the key is "a"
    // again, releasing it would drop the picture about to be shown.
    if (!shownPicture_.empty() && shownPicture_ != picture->key) {
        if (auto* capture = scene_.GetServices().Find<CityCapture>()) capture->Release(shownPicture_);
    }
    shownPicture_ = picture->key;
    image.picture = picture->key;
    image.color = ui::Color::White();
    image.preserveAspect = true;
    return true;
}

void PostCardMaker::ReleasePostcard(const ui::Image& image) {
    // Does nothing if the element shows some other picture, or on a second call, since the key is
    // cleared below.
    if (shownPicture_.empty() || image.picture != shownPicture_) return;
    if (auto* capture = scene_.GetServices().Find<CityCapture>()) capture->Release(shownPicture_);
    shownPicture_.clear();
}

std::optional<CapturedPicture> PostCardMaker::MakePostcardForSharing() {
    std::optional<CapturedPicture> picture = Take(true);
    // Only the pixels are wanted: the picture is not shown anywhere.
    if (picture && picture->key != shownPicture_) {
        if (auto* capture = scene_.GetServices().Find<CityCapture>()) capture->Release(picture->key);
        picture->key.clear();
    }
    return picture;
}

PostCardMaker& CreatePostCardMaker(CityScene& scene) {
    Node& node = scene.CreateNode(std::string(kPostCardMakerName));
    auto& maker = node.AddBehavior<PostCardMaker>(scene);
    maker.postCardCameraNode = &node.CreateChild("PostCardCamera");
    Node& canvas = node.CreateChild("PostcardCanvas");
    canvas.Ui().size = {static_cast<float>(kPostcardWidth), static_cast<float>(kPostcardHeight)};
    maker.postcardCanvas = &canvas;
    // The banner lets input through to what lies behind it.
    ui::AddWidget<ui::Panel>(canvas, "PostcardBanner", {0.0f, 0.0f, kPostcardWidth, kBannerHeight}, kBannerColor)
        .blocksInput = false;
    // 1600 - 2 * 48 = 1504 pixels. The date takes 24 to 76 and the title 78 to 174, so they do not
    // overlap and both fit in the banner's 190.
    const float width = kPostcardWidth - 2.0f * kTextMargin;
    maker.title = &ui::AddText(canvas, "title", {kTextMargin, 78.0f, width, 96.0f}, "", 72.0f,
                               ui::TextAlignment::MiddleLeft, kTitleColor);
    maker.title->bold = true;
    maker.title->wrap = false;
    maker.textEstablished = &ui::AddText(canvas, "textEstablished", {kTextMargin, 24.0f, width, 52.0f}, "", 38.0f,
                                         ui::TextAlignment::MiddleLeft, kDateColor);
    maker.textEstablished->wrap = false;
    maker.SetActivePostCard(false);
    return maker;
}

}  // namespace bm
