/*
 * Checks the panel that shows a loading or no-connection status as a picture with a text. Each
 * test builds a new panel on the fixture's canvas, changes it through SetStatus and reads back the
 * nodes, the picture path and the text.
 */
#include "ui/status_screen.h"

#include "ui/widget.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace bm::ui {
namespace {

struct StatusScreenTest : ::testing::Test, test::UiFixture {
    StatusScreenTest() {
        // Only these two ids have a text; the fixture gives any other id back in angle brackets.
        texts.translations = {{"StatusLoading", "Loading…"}, {"StatusNoInternetConnection", "No internet connection"}};
    }
};

TEST_F(StatusScreenTest, EachStatusShowsItsPictureAndTextAndNoneHidesThePanel) {
    StatusScreen& status = BuildStatusScreen(canvas, texts, {0.0f, 0.0f, 600.0f, 300.0f});
    EXPECT_FALSE(status.GetNode().IsActiveSelf()) << "a new panel is hidden";

    // The cases run in order on one panel, so each starts from the state the one before it left.
    const struct {
        StatusScreen::Status status;
        bool shown;
        std::string picture;
        std::string text;
    } cases[] = {
        {StatusScreen::Status::Loading, true, "Images/Icons/StatusLoading", "Loading…"},
        {StatusScreen::Status::NoInternetConnection, true, "Images/Icons/StatusNoInternet", "No internet connection"},
        {StatusScreen::Status::None, false, "", ""},
        // Back from None: the picture comes back with the panel.
        {StatusScreen::Status::Loading, true, "Images/Icons/StatusLoading", "Loading…"},
    };
    for (const auto& c : cases) {
        status.SetStatus(c.status);
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(status.GetNode().IsActiveSelf(), c.shown);
        EXPECT_EQ(status.picture->GetNode().IsActiveSelf(), c.shown);
        if (c.shown) {
            // The path is compared only while the picture is shown; for None, the hidden node and
            // the emptied text are what count.
            EXPECT_EQ(status.picture->picture, c.picture);
        }
        EXPECT_EQ(status.text->GetText(), c.text);
    }
    // Pins the numbers behind the names: reordering the enum fails here. None is 2, so a status
    // set to zero means Loading.
    EXPECT_EQ(static_cast<int>(StatusScreen::Status::Loading), 0);
    EXPECT_EQ(static_cast<int>(StatusScreen::Status::NoInternetConnection), 1);
    EXPECT_EQ(static_cast<int>(StatusScreen::Status::None), 2);
}

TEST_F(StatusScreenTest, ThePanelsOwnPicturesAndIdsAreUsed) {
    StatusScreen& status = BuildStatusScreen(canvas, texts, {0.0f, 0.0f, 600.0f, 300.0f}, "StockStatus");
    // Both settings are changed after the panel is built and before SetStatus, which must pick
    // them up.
    status.loadingPicture = "Images/Stocks/Wait";
    status.translationIdNoInternet = "StocksOffline";
    status.SetStatus(StatusScreen::Status::Loading);
    EXPECT_EQ(status.picture->picture, "Images/Stocks/Wait");
    status.SetStatus(StatusScreen::Status::NoInternetConnection);
    // The brackets show that the panel's own id was looked up and not the default one, which has a
    // text.
    EXPECT_EQ(status.text->GetText(), "<StocksOffline>");
    EXPECT_EQ(status.GetNode().Name(), "StockStatus");
}

}  // namespace
}  // namespace bm::ui
