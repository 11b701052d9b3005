#include "engine/main_thread_queue.h"
#include "features/opportunity_reward.h"
#include "platform/clipboard.h"
#include "platform/crash_reporter.h"
#include "platform/http_client.h"
#include "platform/memory_analytics.h"
#include "platform/realtime_database.h"
#include "platform/share_sheet.h"
#include "saving/city_properties.h"
#include "services/invitations.h"
#include "services/online_services_manager.h"
#include "support/invitation_server.h"
#include "ui/city_ui_fixture.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace bm {
namespace {

using services::OnlineServicesManager;

constexpr std::int64_t kDay = 86'400;

TEST(RealtimeDatabaseTest, OnlyHttpsOrALocalPlainAddressIsUsed) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://invites.example.org", true},
        {"HTTPS://invites.example.org/game/", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:9000/db", true},
        {"http://invites.example.org", false},
        {"http://127.0.0.1.example.org", false},
        {"http://localhost@evil.example.org", false},
        {"https://user:secret@invites.example.org", false},
        {"https://invites.example.org/?auth=token", false},
        {"https://invites.example.org/#x", false},
        {"https://", false},
        {"ftp://invites.example.org", false},
        {"file:///etc/passwd", false},
        {"https://invites.example.org/a b", false},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CheckDatabaseAddress(c.url, problem), c.accepted) << c.url << ": " << problem;
    }
}

TEST(RealtimeDatabaseTest, PathsAreSegmentsOfPlainCharacters) {
    for (const char* good : {"invitations", "invitations/abc12345", "a/b-c/d_e"})
        EXPECT_TRUE(IsDatabasePath(good)) << good;
    for (const char* bad : {"", "/invitations", "invitations/", "a//b", "invitations/../x", "a?b", "a%2fb",
                            "invitations/abc.json", "a b"}) {
        EXPECT_FALSE(IsDatabasePath(bad)) << bad;
    }
}

// The real HTTP client against the local stand-in, its answers drained from one queue.
struct RestDatabaseTest : ::testing::Test {
    std::unique_ptr<RealtimeDatabase> Open(double timeout = 5.0) {
        return MakeRealtimeDatabase(server.BaseUrl(), http.get(), queue, log, timeout);
    }
    void Settle() {
        ASSERT_TRUE(http->WaitUntilIdle(10.0));
        queue.Drain();
    }
    DatabaseSnapshot Read(RealtimeDatabase& database, const std::string& path) {
        DatabaseSnapshot result;
        result.error = "never answered";
        database.Read(path, [&result](DatabaseSnapshot snapshot) { result = std::move(snapshot); });
        Settle();
        return result;
    }

    test::InvitationServer server;
    std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
    MainThreadQueue queue;
    Log log;
    LogCapture capture{log};
};

TEST_F(RestDatabaseTest, WritesReadsAndRemovesRecordsUnderTheirPaths) {
    auto database = Open();
    ASSERT_TRUE(database->Configured());
    database->Write("invitations/abc12345", R"({"userId":"abc12345","expirationDateEpoch":5})");
    Settle();
    EXPECT_EQ(server.Children().at("abc12345"), R"({"userId":"abc12345","expirationDateEpoch":5})");
    const DatabaseSnapshot one = Read(*database, "invitations/abc12345");
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.json, R"({"userId":"abc12345","expirationDateEpoch":5})");
    const DatabaseSnapshot node = Read(*database, "invitations");
    EXPECT_EQ(node.json, R"({"abc12345":{"userId":"abc12345","expirationDateEpoch":5}})");
    database->Remove("invitations/abc12345");
    Settle();
    EXPECT_EQ(Read(*database, "invitations/abc12345").json, "null");
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"PUT /invitations/abc12345.json", "GET /invitations/abc12345.json",
                                        "GET /invitations.json", "DELETE /invitations/abc12345.json",
                                        "GET /invitations/abc12345.json"}));
}

TEST_F(RestDatabaseTest, AMalformedPathSendsNothing) {
    auto database = Open();
    database->Write("invitations/../admin", "{}");
    database->Remove("invitations/a?b=1");
    EXPECT_FALSE(Read(*database, "invitations/x y").ok);
    Settle();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "malformed path refused"));
}

TEST_F(RestDatabaseTest, FaultsFailTheRequestAndARunOfFailedWritesIsLoggedOnce) {
    auto database = Open(0.5);
    server.SetFault(test::InvitationServer::Fault::ServerError);
    const DatabaseSnapshot failed = Read(*database, "invitations/abc12345");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "HTTP status 500");
    database->Write("invitations/abc12345", "{}");
    database->Write("invitations/abc12345", "{}");
    Settle();
    EXPECT_EQ(capture.Count("Invitation database:"), 1u);

    server.SetFault(test::InvitationServer::Fault::Slow);
    EXPECT_FALSE(Read(*database, "invitations/abc12345").ok);

    server.SetFault(test::InvitationServer::Fault::None);
    EXPECT_TRUE(Read(*database, "invitations/abc12345").ok);
}

TEST_F(RestDatabaseTest, NoAddressOrARefusedOneKeepsEverythingOnTheMachine) {
    for (const std::string& url : std::vector<std::string>{"", "http://invites.example.org"}) {
        auto database = MakeRealtimeDatabase(url, http.get(), queue, log);
        EXPECT_FALSE(database->Configured()) << url;
        database->Write("invitations/abc12345", "{}");
        EXPECT_FALSE(Read(*database, "invitations/abc12345").ok);
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "plain http is only for 127.0.0.1 and localhost"));
    EXPECT_EQ(http->Outstanding(), 0u);
}

// One player's game with the online services over the database at `url` ("" for none).
struct Player {
    explicit Player(HttpClient* http = nullptr, const std::string& url = "", std::string id = "player01",
                    bool dependencies = true, double timeout = 5.0) {
        ui.Launch(1'000'000);
        CityProperties city;
        city.name = "Testville";
        city.userId = std::move(id);
        ui.world.Persistence().cityProperties = city;
        ui.City().GetServices().Register<Analytics>(&analytics);
        ui.City().GetServices().Register<Clipboard>(&clipboard);
        database = MakeRealtimeDatabase(url, http, ui.City().Queue(), ui.world.log, timeout);
        OnlineServicesManager::Options options;
        options.database = database.get();
        options.crashReporter = &crash;
        options.dependenciesAvailable = dependencies;
        manager = &services::AddOnlineServices(ui.City(), options);
        ui.Frames(2);
    }
    std::string Id() { return ui.world.Persistence().cityProperties->userId; }
    static std::string LinkOf(const std::string& id) { return "brightmill://invite/?invitedby=" + id; }
    std::vector<std::string> DialogTitles() {
        std::vector<std::string> titles;
        for (Node* window : ui.City().GetServices().Get<ui::WindowManager>().GetOpenWindows()) {
            if (auto* dialog = window->GetBehavior<ui::TwoChoiceDialogBehavior>(); dialog && dialog->textTitle) {
                titles.push_back(dialog->textTitle->GetText());
            }
        }
        return titles;
    }
    void CloseDialogs() {
        while (ui.City().GetServices().Get<ui::WindowManager>().CloseTopmostWindow()) ui.Frames(10);
    }
    // Runs frames until the HTTP client has nothing on its way and its answers are handled.
    void Settle(HttpClient& http) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(http.WaitUntilIdle(10.0));
            ui.Frames(2);
        }
    }
    std::int64_t Now() { return ui.world.clock.UnixSeconds(); }

    test::CityUiWorld ui;
    MemoryAnalytics analytics;
    MemoryClipboard clipboard;
    MemoryCrashReporter crash;
    // After the city: its answers go to the city's queue.
    std::unique_ptr<RealtimeDatabase> database;
    OnlineServicesManager* manager = nullptr;
};

TEST(OnlineServicesStartTest, AnalyticsAndTheCrashReporterLearnTheUserIdOnlyWhenTheSuiteIsAvailable) {
    Player available;
    EXPECT_EQ(OnlineServicesManager::FindOnlineServicesManager(available.ui.City()), available.manager);
    ASSERT_EQ(available.Id().size(), 8u);
    EXPECT_EQ(available.analytics.userId, available.Id());
    EXPECT_EQ(available.analytics.userProperties.at("ceo"), "none");
    EXPECT_EQ(available.crash.userId, available.Id());

    Player missing(nullptr, "", "player02", false);
    EXPECT_TRUE(missing.analytics.userId.empty());
    EXPECT_TRUE(missing.crash.userId.empty());
    EXPECT_TRUE(missing.ui.world.Logged("Could not resolve all online service dependencies"));
}

TEST(OnlineServicesTest, EveryWindowOpeningOfTheTableLogsItsOwnEvent) {
    const std::set<std::string> expected = {
        "opened_airport_window",
        "opened_building_finder_window",
        "opened_change_product_window",
        "opened_city_window",
        "opened_clicker_window",
        "opened_company_window",
        "opened_daily_reward_window",
        "opened_edit_product_window",
        "opened_factory_window",
        "opened_financial_balance_window",
        "opened_hire_ceo_window",
        "opened_mayor_window",
        "opened_postcard",
        "opened_rating_window",
        "opened_realestate_window",
        "opened_research_window",
        "opened_select_company_window",
        "opened_settings_window",
        "opened_shop_window",
        "opened_start_company_window",
        "opened_statistics_window",
        "opened_stock_exchange_detail_window",
        "opened_stock_exchange_window",
        "opened_upgrade_window",
        "opened_warehouse_window",
    };
    std::set<std::string> logged;
    std::set<ui::WindowKind> kinds;
    for (const ui::WindowOperation& operation : ui::kWindowOperations) {
        logged.insert(std::string(operation.analyticsEvent));
        kinds.insert(operation.kind);
    }
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(kinds.size(), expected.size());
}

// The invitation flow against the local stand-in of the database.
struct InvitationFlowTest : ::testing::Test {
    std::string Record(const std::string& id, std::int64_t expiration) {
        return services::InvitationJson({id, expiration});
    }

    test::InvitationServer server;
    std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
};

TEST_F(InvitationFlowTest, AFriendsLinkWritesOneRecordAndTheInviterIsPaidOnce) {
    // The inviter's game shares its link; two friends open it before the inviter looks again.
    Player inviter(http.get(), server.BaseUrl(), "inviter1");
    Player friendOne(http.get(), server.BaseUrl(), "friend01");
    Player friendTwo(http.get(), server.BaseUrl(), "friend02");
    ASSERT_NE(inviter.Id(), friendOne.Id());

    inviter.manager->CreateLink();
    inviter.manager->OpenShareInvitationMenuWhenReady();
    inviter.ui.Frames(2);
    const std::string link = *inviter.manager->invitationLink;
    EXPECT_EQ(link, "brightmill://invite/?invitedby=" + inviter.Id());
    EXPECT_EQ(inviter.clipboard.text, "ShareText");  // no translations loaded: the key stands for the text
    EXPECT_EQ(inviter.DialogTitles(), std::vector<std::string>{"InvitationSentTitle"});
    inviter.CloseDialogs();

    friendOne.manager->OnDynamicLink(link);
    friendOne.Settle(*http);
    friendTwo.ui.world.clock.Advance(60.0);
    const std::int64_t secondWrite = friendTwo.Now();
    friendTwo.manager->OnDynamicLink(link);
    friendTwo.Settle(*http);
    EXPECT_EQ(friendOne.DialogTitles(), std::vector<std::string>{"InvitationTitle"});
    ASSERT_EQ(server.Children().size(), 1u);
    EXPECT_EQ(server.Children().at(inviter.Id()), Record(inviter.Id(), secondWrite + 14 * kDay));
    EXPECT_TRUE(friendOne.ui.world.Logged("Invitation: \n{\n    \"userId\": \"" + inviter.Id()));

    const std::int64_t before = inviter.ui.Money();
    const std::int64_t reward = OpportunityReward::GetRewardShareApp(inviter.ui.Hub());
    inviter.manager->CheckForReferralReward();
    inviter.manager->CheckForReferralReward();  // a second panel while the first check runs
    inviter.Settle(*http);
    inviter.manager->CheckForReferralReward();
    inviter.Settle(*http);
    EXPECT_EQ(inviter.ui.Money(), before + reward);
    EXPECT_EQ(inviter.manager->rewardsPaid, 1);
    EXPECT_TRUE(server.Children().empty());
    EXPECT_EQ(inviter.DialogTitles(), std::vector<std::string>{"InvitationTitle"});
    EXPECT_TRUE(inviter.ui.world.Logged("Referral check: no invitation record for this player"));
}

TEST_F(InvitationFlowTest, LinksThatNameNoOtherPlayerWriteNothing) {
    Player player(http.get(), server.BaseUrl());

    struct Case {
        std::string link;
        bool dialog;
    };
    const std::vector<Case> cases = {
        {Player::LinkOf(player.Id()), false},  // the player's own link pays nobody and shows nothing
        {"brightmill://invite/", true},       {"brightmill://invite/?other=abc12345", true},
        {Player::LinkOf("ABC12345"), true},   {Player::LinkOf("abc1234"), true},
        {Player::LinkOf("abc123456"), true},  {Player::LinkOf("abc_1234"), true},
        {Player::LinkOf("abc%2F234"), true},  {Player::LinkOf("abc12345") + "&pad=" + std::string(2100, 'x'), true},
    };
    for (const Case& c : cases) {
        player.manager->OnDynamicLink(c.link);
        player.Settle(*http);
        EXPECT_EQ(player.DialogTitles().size(), c.dialog ? 1u : 0u) << c.link.substr(0, 80);
        player.CloseDialogs();
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(player.ui.world.Logged("Invitation link refused: it names this player's own user id"));
}

TEST_F(InvitationFlowTest, TheReferralCheckPaysOnlyForTheOwnReadableRecord) {
    Player player(http.get(), server.BaseUrl(), "player01", true, 0.5);
    const std::string id = player.Id();
    const std::int64_t now = player.Now();

    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"another player's id under this key", [&] { server.SetChild(id, Record("zzzz9999", now + kDay)); },
         "names another player"},
        {"wrong field types", [&] { server.SetChild(id, R"({"userId":5,"expirationDateEpoch":"soon"})"); },
         "could not be read"},
        {"garbage answers", [&] { server.SetFault(test::InvitationServer::Fault::Garbage); }, "could not be read"},
        {"a failing server", [&] { server.SetFault(test::InvitationServer::Fault::ServerError); },
         "the invitation database could not be read"},
        {"a slow server", [&] { server.SetFault(test::InvitationServer::Fault::Slow); },
         "the invitation database could not be read"},
    };
    const std::int64_t before = player.ui.Money();
    for (const Case& c : cases) {
        c.prepare();
        player.manager->CheckForReferralReward();
        player.Settle(*http);
        EXPECT_EQ(player.ui.Money(), before) << c.name;
        EXPECT_TRUE(player.ui.world.Logged(c.logged)) << c.name;
        // A healthy answer in between: the next failure is reported again.
        server.SetFault(test::InvitationServer::Fault::None);
        player.manager->CheckForReferralReward();
        player.Settle(*http);
        player.ui.world.logCapture->Clear();
    }
    // A database that keeps failing is reported once for the run of failures.
    server.SetFault(test::InvitationServer::Fault::ServerError);
    player.manager->CheckForReferralReward();
    player.Settle(*http);
    player.manager->CheckForReferralReward();
    player.Settle(*http);
    server.SetFault(test::InvitationServer::Fault::None);
    EXPECT_EQ(player.ui.world.logCapture->Count("the invitation database could not be read"), 1u);
    // The record naming another player stays until it expires.
    EXPECT_EQ(player.manager->rewardsPaid, 0);
    EXPECT_TRUE(player.DialogTitles().empty());
}

TEST_F(InvitationFlowTest, TheCleanupRemovesOnlyExpiredRecordsAndSkipsHostileOnes) {
    Player player(http.get(), server.BaseUrl());
    const std::int64_t now = player.Now();

    server.SetChild("aaaa1111", Record("aaaa1111", now - 1));          // expired
    server.SetChild("bbbb2222", Record("bbbb2222", now + 13 * kDay));  // still waiting
    server.SetChild("cccc3333", R"({"userId":"cccc3333","expirationDateEpoch":99999999999999})");
    server.SetChild("dddd4444",
                    R"({"userId":"dddd4444","expirationDateEpoch":1,"pad":")" + std::string(1100, 'x') + "\"}");
    server.SetChild("eeee5555", R"(["not","a","record"])");
    server.SetChild("Not-An-Id", Record("whatever", now - 1));  // expired, but no id of this game
    player.manager->RemoveExpiredInvitationChildren();
    player.Settle(*http);
    std::set<std::string> left;
    for (const auto& [key, json] : server.Children()) left.insert(key);
    EXPECT_EQ(left, (std::set<std::string>{"bbbb2222", "cccc3333", "dddd4444", "eeee5555", "Not-An-Id"}));
    EXPECT_EQ(player.ui.world.logCapture->Count("unreadable record"), 3u);
}

TEST(OnlineServicesOfflineTest, WithoutADatabaseNothingIsSentAndNothingPaid) {
    Player player;
    const std::int64_t before = player.ui.Money();
    player.manager->OnDynamicLink("brightmill://invite/?invitedby=abc12345");
    player.ui.Frames(2);
    EXPECT_EQ(player.DialogTitles(), std::vector<std::string>{"InvitationTitle"});
    player.manager->CheckForReferralReward();
    player.manager->CheckForReferralReward();
    EXPECT_EQ(player.ui.Money(), before);
    EXPECT_EQ(player.ui.world.logCapture->Count("Referral check skipped"), 1u);
    EXPECT_TRUE(player.ui.world.Logged("Invitation record kept on this machine"));

    // The share sheet's result decides whether the sent dialog opens.
    player.CloseDialogs();
    struct DecliningSheet final : ShareSheet {
        ShareResult Share(const ShareRequest& request) override {
            shared.push_back(request.subject + "|" + request.text);
            return {};
        }
        bool OpenFolder(const std::filesystem::path&) override { return false; }
        std::vector<std::string> shared;
    } sheet;
    player.ui.City().GetServices().Register<ShareSheet>(&sheet);
    player.manager->CreateLink();
    player.manager->OpenShareInvitationMenuWhenReady();
    player.ui.Frames(2);
    EXPECT_EQ(sheet.shared, std::vector<std::string>{"ShareSubject|ShareText"});
    EXPECT_TRUE(player.DialogTitles().empty());
    player.manager->OpenSharingDialog("unknown");
    player.ui.Frames(1);
    EXPECT_EQ(player.DialogTitles(), std::vector<std::string>{"InvitationSentTitle"});
}

}  // namespace
}  // namespace bm
