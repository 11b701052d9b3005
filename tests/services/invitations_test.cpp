#include "services/invitations.h"

#include <gtest/gtest.h>

namespace bm::services {
namespace {

TEST(InvitationTest, LinksAreJudgedByTheirInviter) {
    struct Case {
        std::string link;
        LinkVerdict verdict;
    };
    const std::vector<Case> cases{
        {"https://brightmill.example/?invitedby=abcd1234", LinkVerdict::WriteRecord},
        {"https://brightmill.example/?utm=x&invitedby=abcd1234#top", LinkVerdict::WriteRecord},
        {"https://brightmill.example/?invitedby=me000001", LinkVerdict::OwnLink},
        {"https://brightmill.example/", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=ABCD1234", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=abcd123", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=abcd12345", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=abcd%2F34", LinkVerdict::Malformed},
        {"https://brightmill.example/?invitedby=abcd1234&pad=" + std::string(2100, 'x'), LinkVerdict::Malformed},
    };
    for (const Case& c : cases) EXPECT_EQ(JudgeLink(c.link, "me000001"), c.verdict) << c.link.substr(0, 80);
    // Before the player has an id, no link is their own.
    EXPECT_EQ(JudgeLink("https://x.example/?invitedby=me000001", ""), LinkVerdict::WriteRecord);
}

TEST(InvitationTest, RecordsLastFourteenDaysAndReadBackInFieldOrder) {
    const Invitation invitation = NewInvitation("abcd1234", 1'700'000'000, 0);
    EXPECT_EQ(invitation.expirationDateEpoch, 1'700'000'000 + 14 * 86'400);
    EXPECT_EQ(NewInvitation("abcd1234", 100, 3).expirationDateEpoch, 100 + 3 * 86'400);
    const std::string json = InvitationJson(invitation);
    EXPECT_EQ(json, R"({"userId":"abcd1234","expirationDateEpoch":1701209600})");
    EXPECT_EQ(ParseInvitation(json), invitation);
}

TEST(InvitationTest, ForeignRecordsOfTheWrongShapeAreSkippedNotTrusted) {
    for (const std::string& bad : {std::string("not json"), std::string("[1,2]"),
                                  std::string(R"({"userId":5,"expirationDateEpoch":1})"),
                                  std::string(R"({"userId":"abcd1234","expirationDateEpoch":"soon"})"),
                                  std::string(R"({"userId":"abcd1234","expirationDateEpoch":-5})"),
                                  std::string(R"({"userId":"abcd1234","expirationDateEpoch":99999999999999})"),
                                  R"({"userId":")" + std::string(1100, 'a') + R"(","expirationDateEpoch":1})"}) {
        EXPECT_EQ(ParseInvitation(bad), std::nullopt) << bad.substr(0, 60);
    }

    const std::string node = R"({
        "abcd1234": {"userId":"abcd1234","expirationDateEpoch":1000},
        "efgh5678": {"userId":"efgh5678","expirationDateEpoch":3000},
        "broken01": {"userId":7},
        "huge0001": {"userId":")" + std::string(1100, 'b') + R"(","expirationDateEpoch":1}
    })";
    std::vector<std::string> skipped;
    EXPECT_EQ(ExpiredInvitations(node, 2000, skipped), std::vector<std::string>{"abcd1234"});
    EXPECT_EQ(skipped, (std::vector<std::string>{"broken01", "huge0001"}));
    skipped.clear();
    EXPECT_TRUE(ExpiredInvitations("garbage", 2000, skipped).empty());
}

}  // namespace
}  // namespace bm::services
