#pragma once

namespace bm::app {

// Exit codes of the desktop program (documented in docs/desktop_program.md).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitNoDisplay = 3;
inline constexpr int kExitNoOpenGl = 4;
inline constexpr int kExitMissingFont = 5;
inline constexpr int kExitScreenshotFailed = 6;
inline constexpr int kExitSaveUnavailable = 7;

}  // namespace bm::app
