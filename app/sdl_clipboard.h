#pragma once

#include "platform/clipboard.h"

namespace bm {

// The desktop's clipboard through SDL.
class SdlClipboard final : public Clipboard {
public:
    bool SetText(const std::string& text) override;
};

}  // namespace bm
