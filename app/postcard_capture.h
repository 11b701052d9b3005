#pragma once

#include "platform/city_capture.h"

#include "app/text_layout.h"
#include "app/widget_painter.h"

#include <functional>
#include <string>

namespace bm::app {

class CityPainter;
class CityView;
class GuiLayer;
class PictureCache;

// Postcards on the GPU: the city drawn by the city painter into an off-screen framebuffer (4x
// multisampled when the driver offers it, resolved into a texture), the overlay's widgets
// drawn over it with the interface's painter, the texture kept in the picture cache under a
// key of its own and, when asked, its pixels read back. Make it and call it on the main thread
// with the program's GL context current; both leave the window's framebuffer bound.
class GlCityCapture final : public CityCapture {
public:
    GlCityCapture(CityPainter& painter, const GuiLayer& gui, PictureCache& pictures, const CityView& city);
    ~GlCityCapture() override;
    GlCityCapture(const GlCityCapture&) = delete;
    GlCityCapture& operator=(const GlCityCapture&) = delete;

    std::optional<CapturedPicture> Capture(const CaptureView& view, int width, int height, Node* overlay,
                                           bool keepPixels) override;
    void Release(const std::string& key) override;

private:
    void DrawOverlay(Node& overlay, int width, int height);

    CityPainter& painter_;
    const GuiLayer& gui_;
    PictureCache& pictures_;
    const CityView& city_;
    InterfaceTheme theme_;
    TextLayoutCache texts_;
    WidgetPainter widgets_;
    int taken_ = 0;
};

}  // namespace bm::app
