#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm::services {

// The database record an invited player's game writes for the inviter: the inviter's user id
// and when the record expires (Unix seconds, UTC). Saved as JSON in this field order.
struct Invitation {
    std::string userId;
    std::int64_t expirationDateEpoch = 0;
    bool operator==(const Invitation&) const = default;
};

inline constexpr std::string_view kInvitedByKey = "invitedby";
inline constexpr std::string_view kInvitationsNode = "invitations";
// How long a record waits for its inviter when the configuration names no other value.
inline constexpr std::int64_t kDefaultDaysUntilExpired = 14;
// Records and links come from other machines: anything larger is not read.
inline constexpr std::size_t kMaxInvitationBytes = 1024;
inline constexpr std::size_t kMaxLinkBytes = 2048;
// Expiry dates beyond this (year 3000) are not believed.
inline constexpr std::int64_t kLatestExpiration = 32'503'680'000;

// Exactly 8 characters, each a lower-case letter or a digit.
bool IsUserId(std::string_view text);

// Compact, or laid out with the indent for the log.
std::string InvitationJson(const Invitation& invitation, int indent = -1);
// None for a record over 1 kB, not an object, with fields of the wrong type or an expiry date
// out of range.
std::optional<Invitation> ParseInvitation(std::string_view json);

// The value of "invitedby" in the link's query (percent-decoding not applied: a user id needs
// none); none when the link is over 2 kB or has no such value.
std::optional<std::string> InviterOfLink(std::string_view link);

// What a received link leads to.
enum class LinkVerdict {
    WriteRecord,  // a well-formed id of another player
    OwnLink,      // the player's own id: nothing shown, nothing written
    Malformed,    // the invited dialog shows, nothing is written
};
LinkVerdict JudgeLink(std::string_view link, std::string_view ownUserId);

// The record a received link writes for its inviter.
Invitation NewInvitation(std::string userId, std::int64_t nowUtc, std::int64_t daysUntilExpired);

// The children of the "invitations" node (a JSON object of records by inviter id) that have
// expired; children that cannot be read are reported in `skipped` and left alone.
std::vector<std::string> ExpiredInvitations(std::string_view nodeJson, std::int64_t nowUtc,
                                            std::vector<std::string>& skipped);

}  // namespace bm::services
