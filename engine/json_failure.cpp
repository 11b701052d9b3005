#include "engine/json_failure.h"

#include <nlohmann/json.hpp>

namespace bm {

namespace {

// Accepts every value; remembers the first failure and where it happened.
struct FailureProbe {
    std::optional<std::size_t> position;
    std::string what;

    bool null() { return true; }
    bool boolean(bool /*value*/) { return true; }
    bool number_integer(nlohmann::json::number_integer_t /*value*/) { return true; }
    bool number_unsigned(nlohmann::json::number_unsigned_t /*value*/) { return true; }
    bool number_float(nlohmann::json::number_float_t /*value*/, const std::string& /*text*/) { return true; }
    bool string(std::string& /*value*/) { return true; }
    bool binary(nlohmann::json::binary_t& /*value*/) { return true; }
    bool start_object(std::size_t /*size*/) { return true; }
    bool key(std::string& /*name*/) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t /*size*/) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t at, const std::string& /*token*/, const nlohmann::detail::exception& error) {
        position = at;
        std::string_view message = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...":
        // the words after the library's own tag and position.
        if (const std::size_t tag = message.find("] "); message.starts_with("[json.exception.") && tag != message.npos) {
            message.remove_prefix(tag + 2);
        }
        if (message.starts_with("parse error at line ")) {
            if (const std::size_t colon = message.find(": "); colon != message.npos) message.remove_prefix(colon + 2);
        }
        what = std::string(message);
        return false;
    }
};

}  // namespace

std::optional<std::string> JsonFailure(std::string_view text) {
    FailureProbe probe;
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &probe);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    if (parsed || !probe.position) return std::nullopt;
    // The library counts the position one past the byte it stopped at.
    const std::size_t at = std::min(*probe.position > 0 ? *probe.position - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + probe.what;
}

}  // namespace bm
