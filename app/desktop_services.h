#pragma once

#include "platform/clipboard.h"

#include <string>

namespace bm::app {

// The desktop's clipboard through SDL.
class SdlClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

}  // namespace bm::app
