/*
 * Builds the line of library versions for the credits, with a dash for each version that is empty.
 */
#include "platform/runtime_info.h"

namespace bm {

namespace {

std::string OrDash(const std::string& version) {
    return version.empty() ? std::string("\xE2\x80\x94") : version;
}

}  // namespace

std::string DescribeRuntime(const RuntimeInfo* runtime) {
    // Without a runtime, read is not called; the empty string then becomes a dash, as an unknown
    // version does.
    const auto part = [runtime](auto read) { return OrDash(runtime != nullptr ? read(*runtime) : std::string()); };
    return "SDL " + part([](const RuntimeInfo& r) { return r.SdlVersion(); }) + " \xC2\xB7 Dear ImGui " +
           part([](const RuntimeInfo& r) { return r.ImGuiVersion(); }) + " \xC2\xB7 OpenGL " +
           part([](const RuntimeInfo& r) { return r.OpenGlVersion(); });
}

}  // namespace bm
