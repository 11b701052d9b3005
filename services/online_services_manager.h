#pragma once

#include "engine/behavior.h"
#include "engine/routine.h"
#include "services/invitations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace bm {
class Analytics;
class CityScene;
class CrashReporter;
class RealtimeDatabase;
class Scene;
}  // namespace bm

namespace bm::services {

// Configuration keys ([services]) of the invitation flow.
inline constexpr const char* kInvitationWebAddressService = "invitation_web_address";
inline constexpr const char* kInvitationDatabaseService = "invitation_database_url";
// The link a friend's game opens when no invitation web address is configured: the desktop
// entry hands brightmill:// links to the game.
inline constexpr std::string_view kDefaultInvitationAddress = "brightmill://invite";

// The game's side of the online services of one city scene: analytics with the player's user id
// and the "ceo" user property, the crash reporter's user id, invitation links and the invitation
// database (a record for the inviter when a friend opens a link; the share reward when the
// inviter's own record is found). Added with AddOnlineServices, which runs the start-up.
class OnlineServicesManager final : public Behavior {
public:
    struct Options {
        // The invitation database; none (or one not configured) keeps everything on the machine.
        RealtimeDatabase* database = nullptr;
        // The game's invitation web address; "" uses kDefaultInvitationAddress.
        std::string invitationAddress;
        std::int64_t daysUntilExpired = kDefaultDaysUntilExpired;
        // The platform suite's dependency check: false disables analytics and the crash
        // reporter's user id for the run (links are still received).
        bool dependenciesAvailable = true;
        CrashReporter* crashReporter = nullptr;
    };

    OnlineServicesManager(CityScene& scene, Options options);
    ~OnlineServicesManager() override;

    static OnlineServicesManager* FindOnlineServicesManager(Scene& scene);

    void OnDestroy() override;

    // Once the city record exists: the analytics user id and "ceo" (the chief executive's name
    // or "none").
    void InitializeAnalytics();
    // Makes sure the player has a user id and sets invitationLink to the long link (no short
    // link service on the desktop; the long link is what is shared).
    void CreateLink();
    // Once invitationLink exists: the scene's share sheet (platform/share_sheet.h) with the
    // postcard made for sharing, "ShareSubject", "ShareTitle" and "ShareText" filled with the
    // link; its result goes to OpenSharingDialog. Without a share sheet the text is copied to
    // the clipboard (when the scene has one) and the result is "shared".
    void OpenShareInvitationMenuWhenReady();
    // "shared" and "unknown": the opportunities panel refills and the invitation-sent dialog
    // opens; anything else does nothing.
    void OpenSharingDialog(std::string_view result);
    // A link received (from the command line or a second start): the invited dialog and, for
    // another player's well-formed id, the inviter's record. The player's own link shows and
    // writes nothing.
    void OnDynamicLink(const std::string& url);
    void PushInvitationRewardToDatabase(const std::string& userId);
    // When the opportunities panel is created: the player's own record pays the share reward.
    void CheckForReferralReward();
    void RemoveExpiredInvitationChildren();

    std::optional<std::string> invitationLink;
    // Share rewards paid this run.
    int rewardsPaid = 0;

private:
    void OnDependenciesChecked(bool available);
    Routine WaitForCityThenInitialize();
    Routine WaitForLinkThenShare();
    Routine WaitForCityThenOpen(std::string url);
    void Open(const std::string& url);
    void OnReferralRead(const std::string& ownId, bool ok, const std::string& json, const std::string& error);
    void OpenOneButtonDialog(const std::string& title, const std::string& message);
    std::string InvitationAddress() const;
    std::string ShareText() const;

    CityScene& scene_;
    Options options_;
    Analytics* analytics_ = nullptr;
    bool analyticsEnabled_ = false;
    bool shareWaiting_ = false;
    bool reportedOffline_ = false;
    bool referralCheckRunning_ = false;
    bool readFailing_ = false;
    // The records this run has paid for (by expiry date): a removal that has not reached the
    // database yet must not pay the same record again.
    std::set<std::int64_t> paidRecords_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    friend OnlineServicesManager& AddOnlineServices(CityScene& scene, Options options);
};

// Adds the manager to the scene on a node "OnlineServicesManager" and runs its start-up:
// registration, the dependency check (its completion on the main thread: links subscribed, then,
// when available, analytics collection on, the crash reporter's user id and InitializeAnalytics).
OnlineServicesManager& AddOnlineServices(CityScene& scene, OnlineServicesManager::Options options);

}  // namespace bm::services
