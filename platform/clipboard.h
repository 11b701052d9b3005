#pragma once

#include <string>

namespace bm {

// The desktop's clipboard. The program registers one in the scene's services.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
};

// Keeps the text in memory (tests, headless runs).
class MemoryClipboard final : public Clipboard {
public:
    void SetText(const std::string& copied) override { text = copied; }
    std::string text;
};

}  // namespace bm
