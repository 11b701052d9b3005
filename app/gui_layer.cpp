/*
 * Runs Dear ImGui on the game's window: loads the fonts, sets the look, feeds in SDL events and
 * draws the interface. Open must succeed first; then each frame passes its events to ProcessEvent
 * and puts its widgets between BeginFrame and EndFrame. Open loads two sets of fonts: three sized
 * by the content scale, and a ladder of fixed pixel heights from which FontFor picks. The window's
 * GL context must be current during Open and must outlive this object, whose destructor shuts the
 * renderer backend down.
 */
#include "app/gui_layer.h"

#include "app/exit_codes.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace bm::app {
namespace {

// Latin with its extensions, Cyrillic, Arabic with its presentation forms (shaped text is
// drawn in those), general punctuation (U+202F narrow no-break space in French amounts) and
// currency signs (€, ₺, ₹), and the few operators the income tooltips write.
constexpr ImWchar kGlyphRanges[] = {
    0x0020, 0x024F,  // Basic Latin, Latin-1, Latin Extended-A and B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic
    0x0600, 0x06FF,  // Arabic
    0x2000, 0x206F,  // General punctuation
    0x20A0, 0x20CF,  // Currency symbols
    0x2190, 0x21FF,  // Arrows
    0x2212, 0x221A,  // Minus sign to square root (the income explanations)
    0x25A0, 0x25FF,  // Geometric shapes
    0xFB50, 0xFDFF,  // Arabic presentation forms A
    0xFE70, 0xFEFF,  // Arabic presentation forms B
    0,
};

// Rasterised heights of the interface fonts, in pixels.
constexpr float kLadderPixels[] = {16.0f, 26.0f, 40.0f, 60.0f};

// Sizes are written for scale 1 and multiplied at the end, so a new size must be set above
// ScaleAllSizes to be scaled. At scale 2 the window rounding of 14 becomes 28. Colours are not
// affected. A second call on the same style would scale the sizes not assigned here once more.
void ApplyToyCityStyle(float scale) {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsLight(&style);
    style.WindowRounding = 14.0f;
    style.ChildRounding = 10.0f;
    style.FrameRounding = 10.0f;
    style.PopupRounding = 10.0f;
    style.GrabRounding = 10.0f;
    style.ScrollbarRounding = 10.0f;
    style.TabRounding = 8.0f;
    style.WindowBorderSize = 0.0f;
    style.FrameBorderSize = 0.0f;
    style.WindowPadding = ImVec2(14.0f, 12.0f);
    style.FramePadding = ImVec2(12.0f, 7.0f);
    style.ItemSpacing = ImVec2(10.0f, 8.0f);
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(1.00f, 0.99f, 0.96f, 0.97f);
    c[ImGuiCol_ChildBg] = ImVec4(0.97f, 0.95f, 0.90f, 1.00f);
    c[ImGuiCol_PopupBg] = ImVec4(1.00f, 0.99f, 0.96f, 0.98f);
    c[ImGuiCol_Text] = ImVec4(0.16f, 0.18f, 0.25f, 1.00f);
    c[ImGuiCol_TitleBg] = ImVec4(0.27f, 0.62f, 0.95f, 1.00f);
    c[ImGuiCol_TitleBgActive] = ImVec4(0.22f, 0.56f, 0.92f, 1.00f);
    c[ImGuiCol_Button] = ImVec4(0.33f, 0.72f, 0.42f, 1.00f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.40f, 0.80f, 0.49f, 1.00f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.27f, 0.62f, 0.35f, 1.00f);
    c[ImGuiCol_FrameBg] = ImVec4(0.93f, 0.91f, 0.86f, 1.00f);
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.96f, 0.93f, 0.84f, 1.00f);
    c[ImGuiCol_SliderGrab] = ImVec4(0.98f, 0.66f, 0.20f, 1.00f);
    c[ImGuiCol_SliderGrabActive] = ImVec4(0.95f, 0.55f, 0.12f, 1.00f);
    c[ImGuiCol_CheckMark] = ImVec4(0.27f, 0.62f, 0.35f, 1.00f);
    c[ImGuiCol_Header] = ImVec4(0.98f, 0.80f, 0.36f, 0.55f);
    c[ImGuiCol_HeaderHovered] = ImVec4(0.98f, 0.80f, 0.36f, 0.80f);
    c[ImGuiCol_HeaderActive] = ImVec4(0.98f, 0.74f, 0.25f, 1.00f);
    c[ImGuiCol_PlotHistogram] = ImVec4(0.33f, 0.72f, 0.42f, 1.00f);
    style.ScaleAllSizes(scale);
}

}  // namespace

GuiLayer::~GuiLayer() {
    if (open_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

std::string GuiLayer::FontFolder() {
    // An empty variable counts as unset and gives the system folder.
    if (const char* folder = std::getenv("BRIGHTMILL_FONT_DIR"); folder != nullptr && *folder != '\0') return folder;
    return "/usr/share/fonts/truetype/dejavu";
}

int GuiLayer::Open(SDL_Window* window, void* glContext, float contentScale) {
    const std::filesystem::path folder = FontFolder();
    const auto regularPath = folder / "DejaVuSans.ttf";
    const auto boldPath = folder / "DejaVuSans-Bold.ttf";
    std::error_code ignored;
    // Checked before the ImGui context exists, so a missing file leaves open_ false and the
    // destructor has nothing to shut down. The error_code overload does not throw; a path that
    // cannot be examined counts as missing.
    if (!std::filesystem::is_regular_file(regularPath, ignored)) {
        error_ = "the font " + regularPath.string() + " is missing (install the package fonts-dejavu-core)";
        return kExitMissingFont;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    open_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window positions come from the game, not from a file
    io.LogFilename = nullptr;

    // Below 1 the text would become too small, and above 4 the glyph atlas would grow very large.
    // A scale of 0.5 is treated as 1; at 2 the regular font is rasterised at 36 pixels.
    const float scale = std::clamp(contentScale, 1.0f, 4.0f);
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // The atlas keeps the pointer to the glyph ranges until it is built, so the table must live at
    // least that long; a constant at namespace scope does.
    regular_ = io.Fonts->AddFontFromFileTTF(regularPath.c_str(), 18.0f * scale, &config, kGlyphRanges);
    // The bold file is optional: without it the bold and large fonts use the regular face.
    const std::string boldFile =
        std::filesystem::is_regular_file(boldPath, ignored) ? boldPath.string() : regularPath.string();
    bold_ = io.Fonts->AddFontFromFileTTF(boldFile.c_str(), 19.0f * scale, &config, kGlyphRanges);
    large_ = io.Fonts->AddFontFromFileTTF(boldFile.c_str(), 30.0f * scale, &config, kGlyphRanges);
    bool ladderLoaded = true;
    for (int step = 0; step < kLadderSteps; ++step) {
        ImFontConfig ladderConfig;
        // The 16 and 26 pixel steps are oversampled horizontally for smoother small text. The 40
        // and 60 pixel steps are not, which saves atlas space.
        ladderConfig.OversampleH = step < 2 ? 2 : 1;
        ladderConfig.OversampleV = 1;
        const float pixels = kLadderPixels[step];
        regularLadder_[step] = io.Fonts->AddFontFromFileTTF(regularPath.c_str(), pixels, &ladderConfig, kGlyphRanges);
        boldLadder_[step] = io.Fonts->AddFontFromFileTTF(boldFile.c_str(), pixels, &ladderConfig, kGlyphRanges);
        // FontFor and its callers use the ladder entries without a null check, so one font that
        // fails to load makes Open fail.
        ladderLoaded = ladderLoaded && regularLadder_[step] != nullptr && boldLadder_[step] != nullptr;
    }
    if (regular_ == nullptr || bold_ == nullptr || large_ == nullptr || !ladderLoaded || !io.Fonts->Build()) {
        error_ = "the font " + regularPath.string() + " could not be read";
        return kExitMissingFont;
    }
    ApplyToyCityStyle(scale);

    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    // The shader version matches the OpenGL 3.3 core context that GameWindow creates.
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return kExitOk;
}

// Accepts a font up to 8 percent smaller than asked before moving to the next step. For 28 pixels
// the limit is 25.76, so the 26 pixel font serves; for 30 it is 27.6, so the choice is 40. Beyond
// the last step the 60 pixel font is returned. Valid only after Open succeeded.
ImFont* GuiLayer::FontFor(bool bold, float pixels) const {
    ImFont* const* ladder = bold ? boldLadder_ : regularLadder_;
    for (int step = 0; step < kLadderSteps; ++step) {
        if (ladder[step]->FontSize >= pixels * 0.92f) return ladder[step];
    }
    return ladder[kLadderSteps - 1];
}

// The result says that the backend handled this kind of event. Whether ImGui claims the input is
// answered by WantsPointer and WantsKeyboard.
bool GuiLayer::ProcessEvent(const SDL_Event& event) {
    return ImGui_ImplSDL2_ProcessEvent(&event);
}

// The backends go first: they supply the display size, the elapsed time and the input that
// ImGui::NewFrame reads.
void GuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// Render closes the frame and completes the draw data, so it must come before GetDrawData. The
// drawing goes over what the framebuffer already holds; swapping is left to the caller.
void GuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ImGui updates this flag in NewFrame, so between frames it reflects the last frame begun.
bool GuiLayer::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}
bool GuiLayer::WantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

}  // namespace bm::app
