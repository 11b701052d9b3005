/*
 * These tests check how a postcard of the city is taken, shown in its window, shared and released,
 * without a renderer or a real share sheet. The fixture stores a founded city, starts it, finds
 * the PostCardMaker and registers a capture that notes the city's state at the moment of each
 * picture. Pictures are known by keys such as "fake:1", numbered in the order taken, so the list
 * of released keys shows which ones were let go and when. Two more tests cover a renderer that
 * throws and a city not yet founded.
 */
#include "cityview/postcard_maker.h"
#include "economy/math_utils.h"
#include "localization/translation_manager.h"
#include "platform/config.h"
#include "platform/culture.h"
#include "platform/share_sheet.h"
#include "saving/save_keys.h"
#include "ui/first_launch_fixture.h"
#include "ui/player_message.h"
#include "ui/postcard_window.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace bm {
namespace {

// Takes "pictures" without a GPU and notes how the city looked when each was taken.
class RecordingCapture final : public CityCapture {
public:
    // A copy of the state at the moment of capture. It has to be taken then, because the maker
    // shows the interface again and hides the postcard's texts before the test can look. The
    // overlay pointer is kept only for comparison.
    struct Shot {
        int width, height;
        bool keepPixels;
        Node* overlay;
        bool interfaceShown;
        bool anyPlotMarked;
        bool textsShown;
        std::string title;
        std::string established;
    };

    // Keeps references to both, so it can be made only once the city and its maker exist, and must
    // not be used after they are gone.
    RecordingCapture(CityScene& city, PostCardMaker& maker) : city_(city), maker_(maker) {}

    std::optional<CapturedPicture> Capture(const CaptureView& /*view*/, int width, int height, Node* overlay,
                                           bool keepPixels) override {
        // The values follow the order of the fields in Shot; the lone false is anyPlotMarked,
        // which the loop below works out.
        Shot shot{width,
                  height,
                  keepPixels,
                  overlay,
                  city_.Hub().Interface().Canvas().IsActiveSelf(),
                  false,
                  maker_.title->GetNode().IsActiveSelf() && maker_.textEstablished->GetNode().IsActiveSelf() &&
                      maker_.postCardCameraNode->IsActiveSelf(),
                  maker_.title->GetText(),
                  maker_.textEstablished->GetText()};
        for (const PlotBehavior* plot : city_.Hub().PlotBehaviors()) {
            shot.anyPlotMarked = shot.anyPlotMarked || plot->Marking() != PlotMarking::Normal;
        }
        shots.push_back(shot);
        // The shot is already in the list, so the first key is "fake:1", not "fake:0".
        CapturedPicture picture{"fake:" + std::to_string(shots.size()), width, height, {}};
        // Four bytes for each pixel, so 1600 by 900 gives 5,760,000. The cast comes first so that
        // the product is worked out in size_t, not in int.
        if (keepPixels) picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, 200);
        return picture;
    }
    void Release(const std::string& key) override { released.push_back(key); }

    std::vector<Shot> shots;
    std::vector<std::string> released;

private:
    CityScene& city_;
    PostCardMaker& maker_;
};

class RecordingShareSheet final : public ShareSheet {
public:
    ShareResult Share(const ShareRequest& request) override {
        requests.push_back(request);
        // The request refers to the picture by pointer, and the pixels need not outlive this call,
        // so their size is noted now instead of being read from the stored request later.
        pictureSizes.push_back(request.picture != nullptr ? request.picture->rgba.size() : 0);
        ShareResult result;
        result.result = kShareResultShared;
        // A fixed answer from which the tests expect three things: the file name in the row, the
        // full path in the message and the folder to open.
        result.pictureFile = "/home/player/Pictures/Brightmill/Brightmill-Old-Harbour.png";
        return result;
    }
    bool OpenFolder(const std::filesystem::path& folder) override {
        opened.push_back(folder);
        return true;
    }
    std::vector<ShareRequest> requests;
    std::vector<std::size_t> pictureSizes;
    std::vector<std::filesystem::path> opened;
};

struct PostcardTest : ::testing::Test, test::FirstLaunchWorld {
    // The order matters: the city record and the texts are stored before the city is created,
    // loadOnStart is set before the first frame, and the capture comes last because it reads from
    // the maker found after those frames.
    void StartFoundedCity() {
        CityProperties city;
        city.name = "Old Harbour";
        city.foundingDate = 1'678'000'000;  // 5 March 2023, 07:06:40 UTC
        city.userId = "abcdefgh";
        StoreRecord(kCityPropertiesKey, city);
        // A table in CSV form with one language; each <var> marks the place where a value such as
        // the city's name goes.
        assets.SetOverride("Translation",
                           "\"Key\",\"English\"\n\"PostcardTitle\",\"Greetings from <var>\"\n"
                           "\"PostcardEstablished\",\"Founded <var>\"\n\"ShareText\",\"Come and play: <var>\"\n"
                           "\"PostcardSavedMessage\",\"Saved as <var>\"\n\"InvitationCode\",\"Code: <var>\"\n");
        // A device whose clock runs hours ahead of UTC still shows the founding day.
        clock.SetUtcOffset(-9 * 3600);
        CityScene& created = Create(Plots());
        created.GetServices().Register<DeviceInfo>(&device);
        created.Persistence().loadOnStart = true;
        // The en-US culture writes the month first, so 5 March 2023 is expected as 3/5/2023. The
        // translation manager is built on this object, which therefore has to outlive it.
        culture = CreateCulture("en-US", log);
        translations = std::make_unique<TranslationManager>(created, *culture);
        formatting = std::make_unique<MathUtils>(created);
        // The load, then the main menu it rebuilt.
        Frames(2);
        maker = City().Find(kPostCardMakerName)->GetBehavior<PostCardMaker>();
        capture = std::make_unique<RecordingCapture>(City(), *maker);
        City().GetServices().Register<CityCapture>(capture.get());
    }
    ~PostcardTest() override {
        // The services are taken out while the capture and the sheet still exist, so the city is
        // never left with pointers to destroyed objects. Only the sharing test registers the
        // sheet, yet it is unregistered here for all.
        if (scene) {
            City().GetServices().Unregister<CityCapture>(capture.get());
            City().GetServices().Unregister<ShareSheet>(&sheet);
        }
        // Both were built on the city, so they go before the scene; the culture, which the
        // translations use, is still alive at this point.
        formatting.reset();
        translations.reset();
        scene.reset();
    }

    std::unique_ptr<Culture> culture;
    std::unique_ptr<TranslationManager> translations;
    std::unique_ptr<MathUtils> formatting;
    PostCardMaker* maker = nullptr;
    std::unique_ptr<RecordingCapture> capture;
    RecordingShareSheet sheet;
};

TEST_F(PostcardTest, IsTakenWithoutMarkingsOrInterfaceWithTheCityAndItsFoundingDay) {
    StartFoundedCity();
    // Markings are switched on first, or the check for an unmarked picture would pass without the
    // maker doing anything.
    Hub().ShowPlotMarking();
    ASSERT_TRUE(Interface().Canvas().IsActiveSelf());
    ASSERT_FALSE(maker->title->GetNode().IsActiveSelf());

    ui::Image image;
    ASSERT_TRUE(maker->MakePostcard(image));
    ASSERT_EQ(capture->shots.size(), 1u);
    const RecordingCapture::Shot& shot = capture->shots[0];
    EXPECT_EQ(shot.width, 1600);
    EXPECT_EQ(shot.height, 900);
    // A postcard for display is known by its key alone; pixels are asked for only when sharing.
    EXPECT_FALSE(shot.keepPixels);
    EXPECT_EQ(shot.overlay, maker->postcardCanvas);
    EXPECT_FALSE(shot.interfaceShown);
    EXPECT_FALSE(shot.anyPlotMarked);
    EXPECT_TRUE(shot.textsShown);
    EXPECT_EQ(shot.title, "Greetings from Old Harbour");
    // The founding time is 07:06 UTC, which at nine hours behind is still the evening of 4 March
    // on the device. Reading the 5th shows that the day is taken in UTC.
    EXPECT_EQ(shot.established, "Founded 3/5/2023");
    EXPECT_EQ(image.picture, "fake:1");
    // Afterwards the interface is back and the postcard's own parts are hidden again.
    EXPECT_TRUE(Interface().Canvas().IsActiveSelf());
    EXPECT_FALSE(maker->title->GetNode().IsActiveSelf());
    EXPECT_FALSE(maker->postCardCameraNode->IsActiveSelf());

    // A new postcard replaces the one shown; one for sharing carries its pixels and is not kept.
    ASSERT_TRUE(maker->MakePostcard(image));
    EXPECT_EQ(image.picture, "fake:2");
    const std::optional<CapturedPicture> shared = maker->MakePostcardForSharing();
    ASSERT_TRUE(shared.has_value());
    EXPECT_TRUE(capture->shots.back().keepPixels);
    EXPECT_EQ(shared->rgba.size(), 1600u * 900u * 4u);
    EXPECT_EQ(shared->key, "");
    // "fake:1" went when the second postcard replaced it, and "fake:3" as soon as its pixels were
    // handed over, which is why the shared picture has an empty key. "fake:2" is missing because
    // the image still shows it.
    EXPECT_EQ(capture->released, (std::vector<std::string>{"fake:1", "fake:3"}));
}

TEST_F(PostcardTest, TheWindowSharesThePostcardFileAndOffersItsFolder) {
    StartFoundedCity();
    GameConfig config;
    config.services["store_page_url"] = "https://store.example/brightmill";
    City().GetServices().Register<GameConfig>(&config);
    City().GetServices().Register<ShareSheet>(&sheet);
    ASSERT_TRUE(Driver().Click("Menu", "Share"));
    Frames(3);
    Node* window = Driver().FindWindow("PostCardWindow");
    ASSERT_NE(window, nullptr);
    auto* postcard = window->GetBehavior<ui::PostCardWindowBehavior>();
    EXPECT_EQ(postcard->postCardImage->picture, "fake:1");
    // There is no folder to open until a share has produced a file.
    EXPECT_FALSE(postcard->buttonOpenFolder->GetNode().IsActiveSelf());
    // The code friends' links carry is the player's user id.
    EXPECT_EQ(postcard->invitationCode->GetText(), "Code: abcdefgh");
    EXPECT_TRUE(postcard->invitationCode->GetNode().IsActiveSelf());

    ASSERT_TRUE(Driver().Click("PostCardWindow", "buttonInviteFriends"));
    ASSERT_EQ(sheet.requests.size(), 1u);
    // The picture on display was taken without pixels, so inviting friends takes a second one that
    // has them.
    EXPECT_EQ(sheet.pictureSizes[0], 1600u * 900u * 4u);
    EXPECT_EQ(sheet.requests[0].text, "Come and play: https://store.example/brightmill");
    EXPECT_EQ(sheet.requests[0].cityName, "Old Harbour");
    // The time passed on is shifted by the device's offset, unlike the founding day on the
    // postcard.
    EXPECT_EQ(sheet.requests[0].localUnixSeconds, clock.UnixSeconds() - 9 * 3600);
    // The row names the file; the message says where it is.
    EXPECT_EQ(postcard->textPostcardFile->GetText(), "Brightmill-Old-Harbour.png");
    EXPECT_TRUE(postcard->textPostcardFile->GetNode().IsActiveSelf());
    ASSERT_TRUE(postcard->buttonOpenFolder->GetNode().IsActiveSelf());
    const ui::Text* message = Interface().Windows().GetPlayerMessage().textDescription;
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetText().find("/home/player/Pictures/Brightmill/Brightmill-Old-Harbour.png"),
              std::string::npos);
    ASSERT_TRUE(Driver().Click("PostCardWindow", "buttonOpenFolder"));
    // The folder is the saved file's path without its last part.
    EXPECT_EQ(sheet.opened, (std::vector<std::filesystem::path>{"/home/player/Pictures/Brightmill"}));
    // Closing the window lets the postcard it showed go.
    postcard->Close();
    Frame();
    // "fake:2" was the picture taken for sharing, released at once; "fake:1" was on display and
    // goes only when the window closes, so it comes second.
    EXPECT_EQ(capture->released, (std::vector<std::string>{"fake:2", "fake:1"}));
    // The config is a local of this test and the fixture's destructor runs after the body ends, so
    // it has to be unregistered here.
    City().GetServices().Unregister<GameConfig>(&config);
}

// A renderer that fails: the interface must come back and the window stay usable.
class FailingCapture final : public CityCapture {
public:
    std::optional<CapturedPicture> Capture(const CaptureView&, int, int, Node*, bool) override {
        throw std::runtime_error("no framebuffer");
    }
    void Release(const std::string&) override {}
};

TEST_F(PostcardTest, AFailingRendererLeavesTheInterfaceShownAndThePictureEmpty) {
    StartFoundedCity();
    FailingCapture failing;
    // Takes the place of the recording capture registered by StartFoundedCity(), so the next
    // postcard goes to the renderer that throws.
    City().GetServices().Register<CityCapture>(&failing);
    ui::Image image;
    // The exception must not get past the maker: the caller sees false, and whatever was hidden or
    // shown for the picture is put back on this path too.
    EXPECT_FALSE(maker->MakePostcard(image));
    EXPECT_EQ(image.picture, "");
    EXPECT_TRUE(Interface().Canvas().IsActiveSelf());
    EXPECT_FALSE(maker->title->GetNode().IsActiveSelf());
    EXPECT_TRUE(Logged(LogLevel::Error, "Postcard: the renderer failed"));
    City().GetServices().Unregister<CityCapture>(&failing);
}

TEST_F(PostcardTest, BeforeTheCityIsFoundedOnlyTheCityIsShown) {
    Start();
    // StartFoundedCity() is not used here, so the maker and the capture are set up by hand after
    // Start().
    maker = City().Find(kPostCardMakerName)->GetBehavior<PostCardMaker>();
    capture = std::make_unique<RecordingCapture>(City(), *maker);
    City().GetServices().Register<CityCapture>(capture.get());
    ui::Image image;
    ASSERT_TRUE(maker->MakePostcard(image));
    // With no city record the texts are empty, not a greeting with a gap in place of the name, and
    // the picture is still taken.
    EXPECT_EQ(capture->shots[0].title, "");
    EXPECT_EQ(capture->shots[0].established, "");
}

}  // namespace
}  // namespace bm
