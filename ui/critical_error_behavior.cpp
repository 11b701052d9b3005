/*
 * Copies an error's message and stack trace, then writes them to the panel once, in Start, so
 * SetException must be called before the panel starts.
 */
#include "ui/critical_error_behavior.h"

#include "engine/game_error.h"
#include "engine/node.h"

namespace bm::ui {

void CriticalErrorBehavior::SetException(const std::exception& error) {
    exception = {error.what(), StackTraceOf(error)};
}

void CriticalErrorBehavior::Start() {
    if (exceptionText == nullptr) {
        if (Node* node = GetNode().FindDescendant("exceptionText")) exceptionText = node->GetBehavior<Text>();
    }
    if (exceptionText != nullptr) exceptionText->SetText(ShownText());
}

}  // namespace bm::ui
