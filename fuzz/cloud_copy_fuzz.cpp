// The cloud copy a shared sync folder hands the game: parsed, merged with a device copy by the
// conflict policies, and written back to a copy that reads the same.
#include "fuzz_common.h"
#include "platform/save_document.h"
#include "platform/save_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        const std::vector<bm::SaveEntry> cloud = bm::ParseCloudDocument(fuzz::Text(data, size));
        const std::vector<bm::SaveEntry> device = {
            {{"money", bm::SaveValueType::Int64, bm::ConflictPolicy::Latest, std::int64_t{5}}, 1},
            {{"timesClicked", bm::SaveValueType::Int32, bm::ConflictPolicy::Highest, std::int32_t{3}}, 2},
        };
        const std::vector<bm::SaveEntry> merged = bm::MergeCopies(device, cloud);
        const std::string written = bm::WriteCloudDocument(merged);
        fuzz::Require(bm::WriteCloudDocument(bm::ParseCloudDocument(written)) == written);
    });
    return 0;
}
