#pragma once

#include "engine/math_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm {

class Node;

// Where a picture of the city is taken from: an orthographic camera as the city's own.
struct CaptureView {
    Vec3 position;
    Vec3 eulerDegrees;
    float orthographicSize = 60.0f;  // half the visible height in world units
    float nearClipPlane = -500.0f;
    float farClipPlane = 1800.0f;
};

// A picture taken of the city: `key` names it for an interface Image (its `picture`), `rgba`
// holds its pixels row by row from the top when they were asked for.
struct CapturedPicture {
    std::string key;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Renders the city off screen (the desktop program's renderer): the scene's models seen from
// `view`, the interface left out, and over them the widgets below `overlay` (a node sized in
// pixels of the picture), if any. Runs synchronously on the main thread. None when the picture
// could not be taken.
class CityCapture {
public:
    virtual ~CityCapture() = default;
    virtual std::optional<CapturedPicture> Capture(const CaptureView& view, int width, int height, Node* overlay,
                                                   bool keepPixels) = 0;
    // The picture under `key` is no longer shown anywhere.
    virtual void Release(const std::string& key) = 0;
};

}  // namespace bm
