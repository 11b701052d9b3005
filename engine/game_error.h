#pragma once

#include <stdexcept>
#include <string>

namespace bm {

// The game's exception: its message is the game's own text (for example
// "BuildingPropertiesNotFoundException: Could not find BuildingProperties with id 3!"),
// and it remembers the stack where it was thrown for the log and the critical-error window.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message);
    const std::string& StackTrace() const { return stackTrace_; }

private:
    std::string stackTrace_;
};

// The stack trace text of any exception: GameError's own, otherwise empty.
std::string StackTraceOf(const std::exception& error);

}  // namespace bm
