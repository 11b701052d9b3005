/*
 * Reads, judges and writes the records and links by which one player invites another. A link is
 * reduced to its inviter's id, then judged against the player's own id; a record goes through one
 * shared check whether it arrives alone or as a child of the whole node. Bad input gives an empty
 * result or a verdict instead of an exception.
 */
#include "services/invitations.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bm::services {

bool IsUserId(std::string_view text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::string InvitationJson(const Invitation& invitation, int indent) {
    // The ordered type keeps the fields in insertion order; the plain one would sort them by name.
    nlohmann::ordered_json json;
    json["userId"] = invitation.userId;
    json["expirationDateEpoch"] = invitation.expirationDateEpoch;
    return json.dump(indent);
}

namespace {

std::optional<Invitation> InvitationOf(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto user = json.find("userId");
    const auto expiration = json.find("expirationDateEpoch");
    if (user == json.end() || !user->is_string() || expiration == json.end() || !expiration->is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t epoch = expiration->get<std::int64_t>();
    // An unsigned number too large for the signed type turns negative in the conversion above, so
    // the lower bound catches it too.
    if (epoch < 0 || epoch > kLatestExpiration) return std::nullopt;
    return Invitation{user->get<std::string>(), epoch};
}

}  // namespace

std::optional<Invitation> ParseInvitation(std::string_view json) {
    if (json.size() > kMaxInvitationBytes) return std::nullopt;
    // Parsing with exceptions off yields a discarded value for broken text, which then fails the
    // object test.
    return InvitationOf(nlohmann::json::parse(json, nullptr, false));
}

std::optional<std::string> InviterOfLink(std::string_view link) {
    if (link.size() > kMaxLinkBytes) return std::nullopt;
    const std::size_t query = link.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    std::string_view rest = link.substr(query + 1);
    if (const std::size_t fragment = rest.find('#'); fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    // Walks the pairs from left to right and the first match wins. For
    // "?a=1&invitedby=ab12cd34#top" the fragment is already cut, "a=1" is passed over and
    // "ab12cd34" is returned. An empty value is returned as empty text, which JudgeLink calls
    // malformed.
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == kInvitedByKey) {
            return std::string(pair.substr(equals + 1));
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

LinkVerdict JudgeLink(std::string_view link, std::string_view ownUserId) {
    const std::optional<std::string> inviter = InviterOfLink(link);
    if (!inviter || !IsUserId(*inviter)) return LinkVerdict::Malformed;
    if (!ownUserId.empty() && *inviter == ownUserId) return LinkVerdict::OwnLink;
    return LinkVerdict::WriteRecord;
}

Invitation NewInvitation(std::string userId, std::int64_t nowUtc, std::int64_t daysUntilExpired) {
    // Zero or negative days fall back to 14, so a record made at 1,000,000 expires at 2,209,600.
    if (daysUntilExpired <= 0) daysUntilExpired = kDefaultDaysUntilExpired;
    return {std::move(userId), nowUtc + daysUntilExpired * 86'400};
}

std::vector<std::string> ExpiredInvitations(std::string_view nodeJson, std::int64_t nowUtc,
                                            std::vector<std::string>& skipped) {
    std::vector<std::string> expired;
    const nlohmann::json node = nlohmann::json::parse(nodeJson, nullptr, false);
    // Unreadable text or a null node gives an empty list and adds nothing to the skipped keys.
    if (!node.is_object()) return expired;
    for (const auto& [key, child] : node.items()) {
        // A child that is too large to be a record is not looked at.
        const std::optional<Invitation> invitation =
            child.dump().size() > kMaxInvitationBytes ? std::nullopt : InvitationOf(child);
        if (!invitation) {
            skipped.push_back(key);
            continue;
        }
        // A record is still good in the very second it expires.
        if (nowUtc > invitation->expirationDateEpoch) expired.push_back(key);
    }
    return expired;
}

}  // namespace bm::services
