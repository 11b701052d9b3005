#include "engine/game_error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace bm {

namespace {
constexpr int kMaxFrames = 64;

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]": show the function demangled.
std::string DemangleFrame(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return line;
    return line.substr(0, open + 1) + demangled.get() + line.substr(plus);
}

std::string Symbolise(const std::vector<void*>& frames) {
    if (frames.empty()) return {};
    std::unique_ptr<char*, decltype(&std::free)> symbols(
        backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
    std::string trace;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!trace.empty()) trace += '\n';
        trace += "  at ";
        trace += symbols ? DemangleFrame(symbols.get()[i]) : std::string("?");
    }
    return trace;
}
}  // namespace

GameError::GameError(const std::string& message) : std::runtime_error(message), trace_(std::make_shared<Trace>()) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // Frame 0 is this constructor.
    if (count > 1) trace_->frames.assign(frames + 1, frames + count);
}

const std::string& GameError::StackTrace() const {
    if (!trace_->symbolised) {
        trace_->text = Symbolise(trace_->frames);
        trace_->symbolised = true;
    }
    return trace_->text;
}

std::string StackTraceOf(const std::exception& error) {
    if (const auto* gameError = dynamic_cast<const GameError*>(&error)) return gameError->StackTrace();
    return {};
}

}  // namespace bm
