#pragma once

#include <string>

namespace bm {

class Log;

// The desktop's clipboard (text only).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the text could not be placed.
    virtual bool SetText(const std::string& text) = 0;
};

// Headless runs: the clipboard is a string kept here (and the copy logged).
class MemoryClipboard final : public Clipboard {
public:
    explicit MemoryClipboard(Log* log = nullptr) : log_(log) {}
    bool SetText(const std::string& text) override;
    const std::string& Text() const { return text_; }

private:
    Log* log_;
    std::string text_;
};

}  // namespace bm
