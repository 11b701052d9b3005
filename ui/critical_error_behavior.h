#pragma once

#include "engine/behavior.h"
#include "ui/widget.h"

#include <exception>
#include <string>

namespace bm::ui {

// The failure the error panel shows.
struct ShownError {
    std::string message;
    std::string stackTrace;
};

// The panel that reports a failure of the launch: the error's message, a line break and its
// stack trace in "exceptionText".
class CriticalErrorBehavior final : public Behavior {
public:
    void Start() override;
    void SetException(const std::exception& error);
    // The text the panel shows for its error.
    std::string ShownText() const { return exception.message + "\n" + exception.stackTrace; }

    Text* exceptionText = nullptr;
    ShownError exception;
};

}  // namespace bm::ui
