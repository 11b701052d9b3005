/*
 * Keeps the copied text and logs only its size in bytes, not the text.
 */
#include "platform/clipboard.h"

#include "engine/log.h"

namespace bm {

bool MemoryClipboard::SetText(const std::string& text) {
    text_ = text;
    if (log_ != nullptr) log_->Info("Copied to the clipboard (" + std::to_string(text.size()) + " bytes)");
    return true;
}

}  // namespace bm
