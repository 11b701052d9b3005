/*
 * Carries a city scene's online work: it hands the player's id to analytics and the crash
 * reporter, builds and shares an invitation link, and settles the rewards that come from it. An
 * invitation travels between two games. The friend's game opens the link and writes a record under
 * the inviter's id; the inviter's game later reads that record, removes it, pays the reward and
 * sweeps out expired ones. Anything that must wait runs as a scheduler routine or a database
 * callback, and flags on the manager stop the same wait or check from being started twice.
 * CreateLink has to succeed before a requested share can go ahead.
 */
#include "services/online_services_manager.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/postcard_maker.h"
#include "economy/money_manager.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "features/opportunity_reward.h"
#include "platform/analytics.h"
#include "platform/clipboard.h"
#include "platform/crash_reporter.h"
#include "platform/realtime_database.h"
#include "platform/share_sheet.h"
#include "saving/save_load_manager.h"
#include "ui/opportunities_list.h"
#include "ui/text_placeholders.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_manager.h"

#include <utility>
#include <vector>

namespace bm::services {

namespace {

// Links and keys come from outside: logged escaped and cut short.
constexpr std::size_t kLoggedLinkLimit = 200;

// Writing, reading and removing a record all build the path here, so the inviter's check looks
// exactly where the friend's game wrote. Each user id has a single path.
std::string RecordPath(std::string_view userId) {
    return std::string(kInvitationsNode) + "/" + std::string(userId);
}

}  // namespace

// Analytics is looked up once, here. A service registered after the manager is built stays unseen,
// and analytics_ remains null for the run.
OnlineServicesManager::OnlineServicesManager(CityScene& scene, Options options)
    : scene_(scene), options_(std::move(options)), analytics_(scene.GetServices().Find<Analytics>()) {
    // A zero or negative configured lifetime falls back to the default, so NewInvitation is not
    // handed one.
    if (options_.daysUntilExpired <= 0) options_.daysUntilExpired = kDefaultDaysUntilExpired;
    scene_.GetServices().Register<OnlineServicesManager>(this);
}

OnlineServicesManager::~OnlineServicesManager() {
    scene_.GetServices().Unregister<OnlineServicesManager>(this);
}

// Turns the shared flag false first, so a database answer or queued post that arrives from now on
// returns before touching the manager, even while the object still exists. The destructor repeats
// the unregistering for a manager freed without this call.
void OnlineServicesManager::OnDestroy() {
    *alive_ = false;
    scene_.GetServices().Unregister<OnlineServicesManager>(this);
}

OnlineServicesManager* OnlineServicesManager::FindOnlineServicesManager(Scene& scene) {
    return scene.GetServices().Find<OnlineServicesManager>();
}

void OnlineServicesManager::OnDependenciesChecked(bool available) {
    // Links are received in every case; they reach OnDynamicLink through the scene's queue.
    if (!available) {
        scene_.GetLog().Error("Could not resolve all online service dependencies: unavailable");
        return;
    }
    if (analytics_ != nullptr) analytics_->SetCollectionEnabled(true);
    // Has to be set before the routine gets past its wait: WaitForCityThenInitialize ends without
    // sending anything to analytics while this is false.
    analyticsEnabled_ = true;
    InitializeAnalytics();
}

void OnlineServicesManager::InitializeAnalytics() {
    scene_.GetScheduler().Start(&GetNode(), WaitForCityThenInitialize());
}

// Waits for the city record itself, not just for the end of loading, because a new player can be
// loaded without a city. The routine then stays pending until one is founded.
Routine OnlineServicesManager::WaitForCityThenInitialize() {
    SaveLoadManager& persistence = scene_.Persistence();
    co_await WaitUntil{[&persistence] { return persistence.cityProperties.has_value(); }};
    // A reference into the record is enough: the routine does not suspend again after this point,
    // so the record cannot be replaced between the uses.
    const std::string& userId = persistence.cityProperties->userId;
    // The crash reporter learns the id with analytics: before the load there is none to give.
    if (options_.crashReporter != nullptr && !userId.empty()) options_.crashReporter->SetUserId(userId);
    // The crash reporter has its id by now, whether or not the scene has analytics. Only the
    // analytics calls below depend on this test.
    if (analytics_ == nullptr || !analyticsEnabled_) co_return;
    if (!userId.empty()) analytics_->SetUserId(userId);
    const std::optional<Ceo>& ceo = persistence.cityProperties->ceo;
    analytics_->SetUserProperty("ceo", ceo ? ceo->name : std::string("none"));
}

// Trailing slashes are cut because CreateLink adds its own "/?". An address ending in "invite//"
// becomes "invite" and then "invite/?", never a doubled slash.
std::string OnlineServicesManager::InvitationAddress() const {
    std::string address =
        options_.invitationAddress.empty() ? std::string(kDefaultInvitationAddress) : options_.invitationAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

void OnlineServicesManager::CreateLink() {
    const std::string userId = scene_.Persistence().GetUserIdAndGenerateIfNeeded();
    // When no valid id can be had, invitationLink stays empty, so a share already waiting for it
    // keeps waiting and a later CreateLink can still release it.
    if (!IsUserId(userId)) {
        scene_.GetLog().Warning("Invitation link not made: the city has no user id yet");
        return;
    }
    // No short-link service on the desktop: the long link is the one shared, made once a run.
    if (!invitationLink) invitationLink = InvitationAddress() + "/?" + std::string(kInvitedByKey) + "=" + userId;
}

std::string OnlineServicesManager::ShareText() const {
    return ui::FillPlaceholder(scene_.Translate("ShareText"), invitationLink.value_or(""), 0);
}

// Does not create the link itself: without a successful CreateLink the routine simply goes on
// waiting. Repeated requests during that wait fold into the one routine, so the player gets one
// share and not several.
void OnlineServicesManager::OpenShareInvitationMenuWhenReady() {
    if (shareWaiting_) return;
    shareWaiting_ = true;
    scene_.GetScheduler().Start(&GetNode(), WaitForLinkThenShare());
}

// Tries the share sheet first, then the clipboard, and with neither just logs the text. The texts
// are fetched after the wait, because ShareText would fill in an empty link before it.
Routine OnlineServicesManager::WaitForLinkThenShare() {
    co_await WaitUntil{[this] { return invitationLink.has_value(); }};
    // Cleared as soon as the wait ends, so every way out below leaves the next share request free
    // to start.
    shareWaiting_ = false;
    const std::string subject = scene_.Translate("ShareSubject");
    const std::string title = scene_.Translate("ShareTitle");
    const std::string text = ShareText();
    if (auto* sheet = scene_.GetServices().Find<ShareSheet>()) {
        // Declared outside the lookup because request.picture points into it and it must outlive
        // the Share call. Without a postcard maker it stays empty and the request carries a null
        // picture.
        std::optional<CapturedPicture> picture;
        if (Node* node = scene_.Find(kPostCardMakerName)) {
            if (auto* maker = node->GetBehavior<PostCardMaker>()) picture = maker->MakePostcardForSharing();
        }
        ShareRequest request;
        request.picture = picture ? &*picture : nullptr;
        request.subject = subject;
        request.title = title;
        request.text = text;
        if (const auto& city = scene_.Persistence().cityProperties) request.cityName = city->name;
        request.localUnixSeconds = scene_.GetClock().Now().LocalSeconds();
        const ShareResult shared = sheet->Share(request);
        if (!shared.problem.empty()) scene_.GetLog().Warning("Share: " + shared.problem);
        scene_.GetLog().Info("Share result: " + QuoteForMessage(shared.result, 40));
        OpenSharingDialog(shared.result);
        co_return;
    }
    if (auto* clipboard = scene_.GetServices().Find<Clipboard>()) {
        clipboard->SetText(text);
        scene_.GetLog().Info("Share result: \"" + std::string(kShareResultShared) + "\"");
        OpenSharingDialog(kShareResultShared);
        // The player pastes it: say where it went.
        if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
            windows->ShowPlayerMessage(title, scene_.Translate("InvitationCopied"));
        }
        co_return;
    }
    scene_.GetLog().Info("No share sheet or clipboard for the invitation: " + text);
}

void OnlineServicesManager::OpenSharingDialog(std::string_view result) {
    if (result != kShareResultShared && result != kShareResultUnknown) return;
    // Comes before the window check, so the opportunities are refreshed even when there is no
    // window manager to show the dialog.
    ui::OpportuniesListBehavior::UpdateUserInterface(scene_);
    auto* windows = scene_.GetServices().Find<ui::WindowManager>();
    if (windows == nullptr) return;
    // The dialog opens with empty callbacks and gets its click handler afterwards, because the
    // handler needs the dialog that this call returns.
    ui::TwoChoiceDialogBehavior& dialog = windows->OpenTwoChoiceDialogWindow(
        scene_.Translate("InvitationSentTitle"), scene_.Translate("InvitationSentMessage"), scene_.Translate("Okay"),
        "", {}, {}, true);
    if (dialog.buttonUniversal != nullptr) {
        ui::TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonUniversal, [&dialog] { dialog.CloseWindow(); });
    }
    // Started on the dialog's node and not the manager's, since the lambda holds a reference to
    // the dialog.
    scene_.GetScheduler().Delay(&dialog.GetNode(), 0.05, [&dialog] { dialog.AdaptWindowSize(); });
}

// Without a window manager the message goes to the log, so the invitation and reward notices still
// leave a trace.
void OnlineServicesManager::OpenOneButtonDialog(const std::string& title, const std::string& message) {
    auto* windows = scene_.GetServices().Find<ui::WindowManager>();
    if (windows == nullptr) {
        scene_.GetLog().Info(title + ": " + message);
        return;
    }
    ui::TwoChoiceDialogBehavior& dialog =
        windows->OpenTwoChoiceDialogWindow(title, message, scene_.Translate("Okay"), "", {}, {}, true);
    if (dialog.buttonUniversal != nullptr) {
        ui::TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonUniversal, [&dialog] { dialog.CloseWindow(); });
    }
    scene_.GetScheduler().Delay(&dialog.GetNode(), 0.05, [&dialog] { dialog.AdaptWindowSize(); });
}

// The url is taken by value because the routine resumes after its caller has returned; a reference
// would dangle by then. The wait also ends on a finished load without a city, so a new player's
// link is opened too.
Routine OnlineServicesManager::WaitForCityThenOpen(std::string url) {
    SaveLoadManager& persistence = scene_.Persistence();
    co_await WaitUntil{[&persistence] { return persistence.loaded || persistence.cityProperties.has_value(); }};
    Open(url);
}

void OnlineServicesManager::OnDynamicLink(const std::string& url) {
    SaveLoadManager& persistence = scene_.Persistence();
    // Before the load the player's own id is unknown: the link waits for it. A new player who
    // has not founded a city yet has none, so no link is theirs.
    if (!persistence.loaded && !persistence.cityProperties) {
        scene_.GetScheduler().Start(&GetNode(), WaitForCityThenOpen(url));
        return;
    }
    Open(url);
}

// The link is judged against the player's own id, which is empty when there is no city. An own
// link stops here. A malformed link still shows the invited dialog but writes no record, and only
// a WriteRecord verdict goes on to the database.
void OnlineServicesManager::Open(const std::string& url) {
    SaveLoadManager& persistence = scene_.Persistence();
    scene_.GetLog().Info("Received dynamic link " + QuoteForMessage(url, kLoggedLinkLimit));
    const std::string ownId = persistence.cityProperties ? persistence.cityProperties->userId : std::string();
    switch (JudgeLink(url, ownId)) {
        case LinkVerdict::OwnLink:
            // Opening one's own link would pay the share reward to oneself.
            scene_.GetLog().Info("Invitation link refused: it names this player's own user id");
            return;
        case LinkVerdict::Malformed:
        case LinkVerdict::WriteRecord:
            break;
    }
    const std::int64_t reward = OpportunityReward::GetRewardInvitedByFriend();
    auto* windows = scene_.GetServices().Find<ui::WindowManager>();
    const std::string amount =
        windows != nullptr ? windows->Environment().Texts().FormatMoney(reward, false) : std::to_string(reward);
    OpenOneButtonDialog(scene_.Translate("InvitationTitle"),
                        ui::FillPlaceholder(scene_.Translate("InvitationLinkUsedForInvited"), amount, 0));
    if (JudgeLink(url, ownId) != LinkVerdict::WriteRecord) {
        scene_.GetLog().Info("Invitation link without a well-formed inviter: no record written");
        return;
    }
    // The dereference relies on WriteRecord meaning that the link holds an inviter id. A change to
    // JudgeLink has to keep that promise.
    PushInvitationRewardToDatabase(*InviterOfLink(url));
}

// Checks the id again because the method is public and the id becomes part of a database path. The
// record is logged before the database test, so the log shows it even when nothing is sent.
void OnlineServicesManager::PushInvitationRewardToDatabase(const std::string& userId) {
    if (!IsUserId(userId)) return;
    const Invitation invitation = NewInvitation(userId, scene_.GetClock().UnixSeconds(), options_.daysUntilExpired);
    scene_.GetLog().Info("Invitation: \n" + InvitationJson(invitation, 4));
    if (options_.database == nullptr || !options_.database->Configured()) {
        scene_.GetLog().Info("Invitation record kept on this machine: no invitation database is configured");
        return;
    }
    options_.database->Write(RecordPath(userId), InvitationJson(invitation));
}

// Needs a city with a user id, since the id is the record's path. The rest happens in
// OnReferralRead once the database answers.
void OnlineServicesManager::CheckForReferralReward() {
    SaveLoadManager& persistence = scene_.Persistence();
    if (!persistence.cityProperties || persistence.cityProperties->userId.empty()) return;
    if (options_.database == nullptr || !options_.database->Configured()) {
        if (!reportedOffline_) scene_.GetLog().Info("Referral check skipped: no invitation database is configured");
        reportedOffline_ = true;
        return;
    }
    // One check at a time: two panels opened quickly would both find the record the first is
    // about to remove and pay twice.
    if (referralCheckRunning_) return;
    referralCheckRunning_ = true;
    const std::string ownId = persistence.cityProperties->userId;
    // The callback may run after the manager is gone. An expired pointer means the object was
    // freed and a false value means OnDestroy has run; both are tested before any member is used.
    const std::weak_ptr<bool> alive = alive_;
    options_.database->Read(RecordPath(ownId), [this, alive, ownId](const DatabaseSnapshot& snapshot) {
        if (alive.expired() || !*alive.lock()) return;
        // Released before the answer is handled, so a failed read does not block later checks.
        referralCheckRunning_ = false;
        OnReferralRead(ownId, snapshot.ok, snapshot.json, snapshot.error);
    });
}

void OnlineServicesManager::OnReferralRead(const std::string& ownId, bool ok, const std::string& json,
                                           const std::string& error) {
    Log& log = scene_.GetLog();
    // An unreachable database is reported once, not at every look at the opportunities.
    if (!ok) {
        if (!readFailing_) log.Warning("Referral check: the invitation database could not be read: " + error);
        // With reads that fail, fail, succeed and fail, the first and the last failure are logged:
        // the success in between clears the flag.
        readFailing_ = true;
        return;
    }
    readFailing_ = false;
    // A missing record arrives as the text "null" and fails to parse like a damaged one; the two
    // differ only in what is logged.
    const std::optional<Invitation> invitation = ParseInvitation(json);
    if (!invitation) {
        log.Info(json == "null" ? std::string("Referral check: no invitation record for this player")
                                : "Referral check: the invitation record could not be read: " +
                                      QuoteForMessage(json, kLoggedLinkLimit));
        return;
    }
    // The owner is tested first, so another player's record never enters paidRecords_. The insert
    // reports true only the first time an expiry is seen: if the same record is read again before
    // its removal lands, it is false, the branch below does not match either, and nothing is paid
    // or logged.
    if (invitation->userId == ownId && paidRecords_.insert(invitation->expirationDateEpoch).second) {
        options_.database->Remove(RecordPath(ownId));
        CityViewManager& hub = scene_.Hub();
        const std::int64_t reward = OpportunityReward::GetRewardShareApp(hub);
        scene_.MoneyLedger().AddMoney(reward, true, MoneySource::Rewards);
        ++rewardsPaid;
        log.Info("Referral reward paid: " + std::to_string(reward));
        auto* windows = scene_.GetServices().Find<ui::WindowManager>();
        const std::string amount =
            windows != nullptr ? windows->Environment().Texts().FormatMoney(reward, false) : std::to_string(reward);
        OpenOneButtonDialog(scene_.Translate("InvitationTitle"),
                            ui::FillPlaceholder(scene_.Translate("InvitationLinkUsedForInvitor"), amount, 0));
    } else if (invitation->userId != ownId) {
        log.Warning("Referral check: the record under this player's id names another player; left to expire");
    }
    // Reached only when this player's own record could be parsed; a failed read and a missing or
    // unreadable record return earlier.
    RemoveExpiredInvitationChildren();
}

// Reads the whole invitations node, not one player's record, and lets ExpiredInvitations pick the
// keys to remove. Records it cannot read come back in skipped and are logged but stay in the
// database.
void OnlineServicesManager::RemoveExpiredInvitationChildren() {
    if (options_.database == nullptr || !options_.database->Configured()) return;
    const std::weak_ptr<bool> alive = alive_;
    options_.database->Read(std::string(kInvitationsNode), [this, alive](const DatabaseSnapshot& snapshot) {
        if (alive.expired() || !*alive.lock()) return;
        Log& log = scene_.GetLog();
        if (!snapshot.ok) {
            log.Warning("Invitation cleanup: the invitations could not be read: " + snapshot.error);
            return;
        }
        std::vector<std::string> skipped;
        const std::vector<std::string> expired =
            ExpiredInvitations(snapshot.json, scene_.GetClock().UnixSeconds(), skipped);
        for (const std::string& key : skipped) {
            log.Warning("Invitation cleanup: unreadable record " + QuoteForMessage(key, 40) + " skipped");
        }
        for (const std::string& key : expired) {
            // Keys come from the database: only a user id names a record this game removes.
            if (!IsUserId(key)) {
                log.Warning("Invitation cleanup: expired record under " + QuoteForMessage(key, 40) + " left alone");
                continue;
            }
            options_.database->Remove(RecordPath(key));
        }
        if (!expired.empty()) log.Info("Invitation cleanup: " + std::to_string(expired.size()) + " expired");
    });
}

OnlineServicesManager& AddOnlineServices(CityScene& scene, OnlineServicesManager::Options options) {
    // Copied out first, because options is moved into the manager by the next statement.
    const bool available = options.dependenciesAvailable;
    auto& manager =
        scene.CreateNode("OnlineServicesManager").AddBehavior<OnlineServicesManager>(scene, std::move(options));
    // The suite's check answers later, possibly from another thread: its work runs on the main one.
    const std::weak_ptr<bool> alive = manager.alive_;
    // The post may run after the scene has dropped the manager, so the flag is tested before the
    // captured reference is used.
    scene.Queue().Post([&manager, alive, available] {
        if (alive.expired() || !*alive.lock()) return;
        manager.OnDependenciesChecked(available);
    });
    return manager;
}

}  // namespace bm::services
