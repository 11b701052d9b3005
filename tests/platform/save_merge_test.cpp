#include "platform/save_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bm {
namespace {

SaveEntry Entry(const std::string& key, ConflictPolicy policy, SaveValueData value, std::int64_t writtenAtMs) {
    SaveEntry entry;
    entry.stored.key = key;
    entry.stored.type = TypeOf(value);
    entry.stored.policy = policy;
    entry.stored.value = std::move(value);
    entry.writtenAtMs = writtenAtMs;
    return entry;
}

struct ChoiceCase {
    const char* name;
    ConflictPolicy policy;
    SaveValueData local;
    std::int64_t localAt;
    SaveValueData cloud;
    std::int64_t cloudAt;
    MergeChoice expected;
};

TEST(SaveMerge, ChoosesByPolicy) {
    using enum ConflictPolicy;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ChoiceCase cases[] = {
        {"highest int32: cloud 500 over device 300", Highest, std::int32_t{300}, 20, std::int32_t{500}, 10,
         MergeChoice::Cloud},
        {"highest int32: device larger", Highest, std::int32_t{700}, 10, std::int32_t{500}, 20, MergeChoice::Local},
        {"highest int64", Highest, std::int64_t{-1}, 0, std::int64_t{-2}, 5, MergeChoice::Local},
        {"highest bool: true wins", Highest, false, 50, true, 10, MergeChoice::Cloud},
        {"highest bool: true stays", Highest, true, 10, false, 50, MergeChoice::Local},
        {"highest float", Highest, 1.5f, 0, 2.5f, 0, MergeChoice::Cloud},
        {"highest float: a number beats NaN", Highest, nan, 99, 0.5f, 1, MergeChoice::Cloud},
        {"highest text: ordinal", Highest, std::string("Zebra"), 9, std::string("apple"), 1, MergeChoice::Cloud},
        {"highest date-time: later moment", Highest, DateTime{200, 0}, 1, DateTime{100, 7200}, 9, MergeChoice::Local},
        {"highest equal values: later write", Highest, std::int32_t{5}, 1, std::int32_t{5}, 2, MergeChoice::Cloud},
        {"latest: later write wins", Latest, std::int64_t{100}, 1000, std::int64_t{5}, 2000, MergeChoice::Cloud},
        {"latest: device written later", Latest, std::int64_t{5}, 3000, std::int64_t{100}, 2000, MergeChoice::Local},
        {"latest: a tie keeps the device copy", Latest, std::string("a"), 7, std::string("b"), 7, MergeChoice::Local},
        {"types differ: later write", Highest, std::int32_t{1}, 5, std::string("x"), 6, MergeChoice::Cloud},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(ChooseCopy(Entry("k", c.policy, c.local, c.localAt), Entry("k", c.policy, c.cloud, c.cloudAt)),
                  c.expected)
            << c.name;
    }
}

TEST(SaveMerge, MergesKeyByKeyAndKeepsTheDevicePolicy) {
    const std::vector<SaveEntry> local = {
        Entry("timesClicked", ConflictPolicy::Highest, std::int32_t{300}, 50),
        Entry("money", ConflictPolicy::Latest, std::int64_t{10}, 50),
        Entry("onlyHere", ConflictPolicy::Latest, true, 1),
    };
    const std::vector<SaveEntry> cloud = {
        Entry("timesClicked", ConflictPolicy::Latest, std::int32_t{500}, 10),
        Entry("money", ConflictPolicy::Latest, std::int64_t{99}, 40),
        Entry("onlyThere", ConflictPolicy::Highest, 2.0f, 1),
    };
    const std::vector<SaveEntry> merged = MergeCopies(local, cloud);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].stored.key, "money");
    EXPECT_EQ(std::get<std::int64_t>(merged[0].stored.value), 10);
    EXPECT_EQ(merged[1].stored.key, "onlyHere");
    EXPECT_EQ(merged[2].stored.key, "onlyThere");
    EXPECT_EQ(merged[3].stored.key, "timesClicked");
    EXPECT_EQ(std::get<std::int32_t>(merged[3].stored.value), 500);
    EXPECT_EQ(merged[3].stored.policy, ConflictPolicy::Highest);
}

}  // namespace
}  // namespace bm
