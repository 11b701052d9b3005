#pragma once

#include <string>

namespace bm {

// The libraries the program runs on, as the credits name them. The desktop program registers
// one in the city's services; a run without a window has none.
class RuntimeInfo {
public:
    virtual ~RuntimeInfo() = default;
    // Versions as the libraries report them ("2.26.5"); empty when unknown.
    virtual std::string SdlVersion() const = 0;
    virtual std::string ImGuiVersion() const = 0;
    virtual std::string OpenGlVersion() const = 0;
};

// The id the desktop entry, icon and metainfo are installed under, in reverse-DNS form.
inline constexpr const char* kApplicationId = "org.brightmill.Brightmill";

// "SDL 2.26.5 · Dear ImGui 1.86 · OpenGL 4.5 (Core Profile) Mesa 22.3.6"; each unknown version
// (or every one, without a runtime) shows as "—".
std::string DescribeRuntime(const RuntimeInfo* runtime);

}  // namespace bm
