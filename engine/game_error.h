#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

// The game's exception: its message is the game's own text (for example
// "BuildingPropertiesNotFoundException: Could not find BuildingProperties with id 3!"),
// and it remembers the stack where it was thrown for the log and the critical-error window.
// Only the return addresses are taken when it is thrown (cheap: lookups that miss throw often);
// they are turned into text the first time the trace is asked for.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message);
    const std::string& StackTrace() const;

private:
    struct Trace {
        std::vector<void*> frames;
        std::string text;
        bool symbolised = false;
    };
    // Shared so copies of the exception (std::exception_ptr, rethrow) share one trace.
    std::shared_ptr<Trace> trace_;
};

// The stack trace text of any exception: GameError's own, otherwise empty.
std::string StackTraceOf(const std::exception& error);

}  // namespace bm
