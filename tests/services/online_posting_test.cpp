// What the game posts to configured services besides invitations: new best scores to the shared
// leaderboards and the city upload form.

#include "engine/main_thread_queue.h"
#include "platform/config.h"
#include "platform/game_services.h"
#include "platform/http_client.h"
#include "platform/realtime_database.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "services/achievements.h"
#include "services/city_upload.h"
#include "support/launch_fixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace bm {
namespace {

// Keeps what was written, by path.
class RecordingDatabase final : public RealtimeDatabase {
public:
    bool Configured() const override { return configured; }
    void Read(std::string_view, std::function<void(DatabaseSnapshot)> done) override { done({}); }
    void Write(std::string_view path, std::string json) override { writes.emplace_back(path, std::move(json)); }
    void Remove(std::string_view) override {}

    bool configured = true;
    std::vector<std::pair<std::string, std::string>> writes;
};

struct PostingCity {
    PostingCity() : platform(world.settings, world.clock) {
        world.Launch(test::PlotRow(1));
        world.City().GetServices().Register<GameServices>(&platform);
        world.City().GetServices().Register<GameConfig>(&config);
        world.City().GetServices().Register<RealtimeDatabase>(&database);
        CityProperties city;
        city.name = "Bright Harbour";
        city.location = {8.5f, 47.25f};
        city.userId = "post0001";
        world.Persistence().cityProperties = city;
    }
    test::LaunchWorld world;
    LocalGameServices platform;
    GameConfig config;
    RecordingDatabase database;
};

TEST(RemoteLeaderboardTest, OnlyANewBestGoesToTheSharedBoardAndACheaterPostsNothing) {
    PostingCity city;
    city.world.Money().SetMoney(5'000);
    ASSERT_EQ(services::PostLeaderboardScores(city.world.City()), 2u);
    ASSERT_EQ(city.database.writes.size(), 2u);
    EXPECT_EQ(city.database.writes[0].first, "leaderboards/RichestPlayers/post0001");
    EXPECT_EQ(city.database.writes[0].second, R"({"userId":"post0001","score":5000,"postedAt":1700000000})");
    EXPECT_EQ(city.database.writes[1].first, "leaderboards/BiggestCities/post0001");

    // The same standing a minute later: nothing new for the shared board; a lower one neither.
    services::PostLeaderboardScores(city.world.City());
    city.world.Money().SetMoney(4'000);
    services::PostLeaderboardScores(city.world.City());
    EXPECT_EQ(city.database.writes.size(), 2u);
    city.world.Money().SetMoney(6'000);
    services::PostLeaderboardScores(city.world.City());
    ASSERT_EQ(city.database.writes.size(), 3u);
    EXPECT_EQ(city.database.writes[2].first, "leaderboards/RichestPlayers/post0001");

    city.world.Money().SetMoney(9'000);
    city.world.Persistence().SetTimesClicked(10'000'001);
    EXPECT_EQ(services::PostLeaderboardScores(city.world.City()), 0u);
    city.world.Persistence().SetTimesClicked(0);
    // Without a database configured the local boards still keep the best.
    city.database.configured = false;
    services::PostLeaderboardScores(city.world.City());
    EXPECT_EQ(city.database.writes.size(), 3u);
    EXPECT_EQ(city.platform.BestScoreOf("RichestPlayers")->score, 9'000);
}

// A form service on 127.0.0.1 that keeps what was posted to it.
class FormServer {
public:
    FormServer() {
        server_.Post(R"(/forms/d/e/([A-Za-z0-9_-]+)/formResponse)",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         const std::lock_guard lock(mutex_);
                         form = req.matches[1];
                         fields.clear();
                         for (const auto& [name, value] : req.params) fields[name] = value;
                         contentType = req.get_header_value("Content-Type");
                         res.status = failing ? 500 : 200;
                         res.set_content("ok", "text/html");
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FormServer() {
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::mutex mutex_;
    std::string form;
    std::string contentType;
    std::map<std::string, std::string> fields;
    bool failing = false;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(CityUploadTest, PostsTheThreeFieldsOnlyToAConfiguredForm) {
    PostingCity city;
    FormServer server;
    std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
    city.world.City().GetServices().Register<HttpClient>(http.get());
    const auto settle = [&] {
        ASSERT_TRUE(http->WaitUntilIdle(10.0));
        city.world.City().Frame(0.1);
    };

    // Nothing configured, a plain-http remote address or a form id that would change the path:
    // nothing is sent.
    EXPECT_FALSE(services::UploadToGoogleSheets(city.world.City()));
    EXPECT_TRUE(city.world.Logged("City upload is not configured"));
    city.config.services[services::kCityUploadFormUrlService] = "http://forms.example.org";
    city.config.services[services::kCityUploadFormIdService] = "form1";
    EXPECT_FALSE(services::UploadToGoogleSheets(city.world.City()));
    city.config.services[services::kCityUploadFormUrlService] = server.BaseUrl();
    city.config.services[services::kCityUploadFormIdService] = "../admin";
    EXPECT_FALSE(services::UploadToGoogleSheets(city.world.City()));
    EXPECT_EQ(http->Outstanding(), 0u);

    city.config.services[services::kCityUploadFormIdService] = "1FAIpQLSe_form-1";
    ASSERT_TRUE(services::UploadToGoogleSheets(city.world.City()));
    settle();
    EXPECT_TRUE(city.world.Logged("Form upload complete!"));
    {
        const std::lock_guard lock(server.mutex_);
        EXPECT_EQ(server.form, "1FAIpQLSe_form-1");
        EXPECT_EQ(server.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(server.fields["entry.282984664"], "Bright Harbour");
        EXPECT_EQ(server.fields["entry.1194587939"], EncodeRecord(CityLocation{8.5f, 47.25f}));
        EXPECT_EQ(server.fields["entry.1760927312"], "Placeholder");
        server.failing = true;
    }
    ASSERT_TRUE(services::UploadToGoogleSheets(city.world.City()));
    settle();
    EXPECT_TRUE(city.world.logCapture->Contains(LogLevel::Error, "City upload failed: HTTP status 500"));
}

}  // namespace
}  // namespace bm
