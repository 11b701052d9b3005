#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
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

// An error's message as a person reads it: without the leading "SomethingException: " the
// log keeps (nested ones too, "SaveImportException: FileException: ..." gives the words).
std::string PlainMessage(const std::exception& error);
std::string PlainMessage(std::string_view message);

// Outside text as an error message may show it: in double quotes, at most about
// kQuotedTextLimit characters (cut with "..." after a whole UTF-8 sequence), and every control
// byte, quote and backslash escaped (\n, \t, \", \\, \xNN), so neither a huge input nor an
// escape sequence reaches the terminal whole.
inline constexpr std::size_t kQuotedTextLimit = 80;
std::string QuoteForMessage(std::string_view text, std::size_t limit = kQuotedTextLimit);
// The same escaping without quotes, for a whole message built from outside text ("..." when cut).
std::string EscapeForMessage(std::string_view text, std::size_t limit);
std::string EscapeForMessage(std::string_view text, std::size_t limit, bool escapeQuotes);
// How many bytes of text the first limit characters take.
std::size_t CharactersShown(std::string_view text, std::size_t limit);

}  // namespace bm
