#pragma once

// Text forms of a whole save store: the document of "brightmill save export/import" and the
// cloud copy kept in a sync folder.
//
// Export document (keys sorted, one entry per line):
//   {"format":"brightmill-save/1",
//    "values":{KEY:{"type":T,"policy":P,"value":V},...},
//    "settings":{KEY:{"type":T,"value":V},...}}
// Value types "text", "int32", "int64", "float", "bool", "datetime"; a date-time's value is
// Unix seconds and its entry also carries "utcOffsetSeconds". Setting types "text", "int",
// "float". Policies "latest", "highest". Texts are exactly as stored; floats are written in
// their shortest form and read back to the same 32-bit value.
//
// Cloud copy: {"format":"brightmill-cloud/1","values":{...}} with the same value entries plus
// "writtenAtMs", the moment of the last write that merging by policy Latest compares.

#include "platform/save_value_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {

inline constexpr std::string_view kSaveExportFormat = "brightmill-save/1";
inline constexpr std::string_view kCloudCopyFormat = "brightmill-cloud/1";

struct SaveDocument {
    std::vector<SaveEntry> values;  // writtenAtMs is 0 unless the document carries it
    std::vector<StoredSetting> settings;
};

std::string WriteExportDocument(const std::vector<StoredValue>& values, const std::vector<StoredSetting>& settings);
// Validates the whole document before returning anything. GameError
// "SaveImportException: ..." naming the key (or part) that is wrong.
SaveDocument ParseExportDocument(std::string_view text);

std::string WriteCloudDocument(const std::vector<SaveEntry>& values);
// GameError "SaveStoreException: ..." when the text is not a cloud copy.
std::vector<SaveEntry> ParseCloudDocument(std::string_view text);

}  // namespace bm
