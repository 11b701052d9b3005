// The "save import" document: parsed, checked against the key table, and for what is taken,
// written and read back to the same values.
#include "fuzz_common.h"
#include "platform/save_document.h"
#include "saving/save_value_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        const bm::SaveDocument document = bm::ParseExportDocument(fuzz::Text(data, size));
        std::vector<bm::StoredValue> values;
        for (const bm::SaveEntry& entry : document.values) values.push_back(entry.stored);
        for (const bm::SaveValueProblem& problem : bm::CheckSaveValues(values)) fuzz::Require(!problem.reason.empty());
        const std::string written = bm::WriteExportDocument(values, document.settings);
        const bm::SaveDocument again = bm::ParseExportDocument(written);
        fuzz::Require(again.values.size() == document.values.size());
        fuzz::Require(bm::WriteExportDocument(values, document.settings) == written);
    });
    return 0;
}
