#pragma once

namespace bm::ui {

class WindowManager;

// Escape on the city: the topmost window or dialog of the container closes through its own
// close operation, as its close button or its "no" button would. A dialog the player must
// answer (not cancelable, or with a single button) stays; nothing below it closes instead.
// True when something was closed.
bool CloseTopmostWindow(WindowManager& windows);

}  // namespace bm::ui
