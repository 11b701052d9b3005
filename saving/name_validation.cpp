#include "saving/name_validation.h"

namespace bm {

bool IsValidPlayerName(std::string_view name) { return name.find(kRecordListSeparator) == std::string_view::npos; }

std::string SanitizePlayerName(std::string_view name) {
    std::string text(name);
    for (std::size_t at = text.find(kRecordListSeparator); at != std::string::npos;
         at = text.find(kRecordListSeparator, at >= kRecordListSeparator.size() ? at - kRecordListSeparator.size() + 1 : 0)) {
        text.erase(at, kRecordListSeparator.size());
    }
    return text;
}

}  // namespace bm
