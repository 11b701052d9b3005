/*
 * Drives the postcard window through a launched city UI, from the menu's Share button to its
 * closing. The services are registered step by step: the config before the window opens, the
 * clipboard only after sharing has been tried without one, so both outcomes come from the same
 * window.
 */
#include "platform/clipboard.h"
#include "platform/config.h"
#include "ui/city_ui_fixture.h"
#include "ui/postcard_window.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(PostCardWindowTest, OpensFromTheMenuWithAnEmptyPictureAndSharesTheTextThroughTheClipboard) {
    test::CityUiWorld ui;
    ui.Launch(100'000);
    GameConfig config;
    config.services["store_page_url"] = "https://store.example/brightmill";
    MemoryClipboard clipboard;
    ui.City().GetServices().Register<GameConfig>(&config);
    ASSERT_TRUE(ui.Driver().Click("Menu", "Share"));
    ui.Frames(3);
    Node* window = ui.Driver().FindWindow("PostCardWindow");
    ASSERT_NE(window, nullptr);
    auto* postcard = window->GetBehavior<ui::PostCardWindowBehavior>();
    ASSERT_NE(postcard, nullptr);
    ASSERT_NE(postcard->postCardImage, nullptr);
    EXPECT_EQ(postcard->postCardImage->picture, "");
    // A city without a user id has no code to show, and none is made up.
    EXPECT_EQ(ui.Driver().ReadText("PostCardWindow", "invitationCode"), "");
    EXPECT_FALSE(postcard->invitationCode->GetNode().IsActiveSelf());

    // Nothing to take the text: no result.
    EXPECT_EQ(postcard->InviteFriends(), "");
    // Registered only now, because the call above needs a city without a clipboard. The open
    // window finds it on the next click, so the service is looked up at sharing time.
    ui.City().GetServices().Register<Clipboard>(&clipboard);
    ASSERT_TRUE(ui.Driver().Click("PostCardWindow", "buttonInviteFriends"));
    EXPECT_EQ(clipboard.text, postcard->ShareText());
    EXPECT_EQ(postcard->InviteFriends(), "shared");

    postcard->Close();
    ui.Frame();
    EXPECT_EQ(ui.Driver().FindWindow("PostCardWindow"), nullptr);
}

}  // namespace
}  // namespace bm
