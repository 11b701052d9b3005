#pragma once

#include "cityview/city_camera.h"
#include "engine/behavior.h"
#include "platform/city_capture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class CityScene;
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui

inline constexpr std::string_view kPostCardMakerName = "PostCardMaker";
inline constexpr int kPostcardWidth = 1600;
inline constexpr int kPostcardHeight = 900;

// Takes postcards of the city: the view of the player's camera at 1600 x 900 pixels with the
// city's name and founding date over it, no plot markings and no interface. The picture itself
// is the renderer's (a CityCapture in the scene's services); without one (headless runs) no
// postcard is taken and the picture element stays as it was.
//
// The texts live on a canvas of their own below the maker ("PostcardCanvas", sized in pixels of
// the postcard), shown only while a postcard is taken.
class PostCardMaker final : public Behavior {
public:
    explicit PostCardMaker(CityScene& scene) : scene_(scene) {}

    // Shows or hides the postcard camera, the title and the founding-date text together.
    void SetActivePostCard(bool active);
    // Shows or hides every layer of otherCanvas.
    void SetActiveCanvas(bool active);
    // Takes the postcard and shows it on `image`. False when no postcard could be taken.
    bool MakePostcard(ui::Image& image);
    // Takes the postcard with its pixels, for a file to share; none when no postcard could be taken.
    std::optional<CapturedPicture> MakePostcardForSharing();
    // The element showing the postcard goes: the picture is released.
    void ReleasePostcard(const ui::Image& image);

    // The camera the postcard is taken with: placed where the player's camera is when one is.
    CityCamera postCardCamera;
    Node* postCardCameraNode = nullptr;
    ui::Text* title = nullptr;
    ui::Text* textEstablished = nullptr;
    Node* postcardCanvas = nullptr;
    // The interface layers hidden while the postcard is taken (the interface's canvas).
    std::vector<Node*> otherCanvas;

private:
    std::optional<CapturedPicture> Take(bool keepPixels);
    void FillTexts();
    void CollectOtherCanvas();

    CityScene& scene_;
    // The picture last put on an element, released when the next one replaces it.
    std::string shownPicture_;
    bool warnedNoCapture_ = false;
};

// The maker's object in the city: "PostCardMaker" with its camera and its canvas, hidden.
PostCardMaker& CreatePostCardMaker(CityScene& scene);

}  // namespace bm
