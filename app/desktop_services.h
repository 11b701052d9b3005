#pragma once

#include "platform/clipboard.h"
#include "platform/runtime_info.h"

#include <string>

namespace bm::app {

// The desktop's clipboard through SDL.
class SdlClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

// SDL's, Dear ImGui's and the GL driver's versions; made while the GL context is current.
class SdlRuntimeInfo final : public RuntimeInfo {
public:
    SdlRuntimeInfo();
    std::string SdlVersion() const override { return sdl_; }
    std::string ImGuiVersion() const override { return imgui_; }
    std::string OpenGlVersion() const override { return openGl_; }

private:
    std::string sdl_;
    std::string imgui_;
    std::string openGl_;
};

}  // namespace bm::app
