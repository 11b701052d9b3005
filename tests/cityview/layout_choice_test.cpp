/*
 * Checks dotted version numbers and the choice of plot layout that rests on them. The first
 * version a player ran is kept as text in the settings; at launch it is compared with 1.3, and the
 * result decides which of two plot parents is active and so which plots register with the hub.
 */
#include "saving/app_version.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(AppVersionTest, ComparesPartByPart) {
    enum class Order { Newer, Equal, Older };
    // Parts compare as numbers from the left, and the first difference decides: 1.10 is newer than
    // 1.3 because 10 > 3. Absent parts count as zero, and a fifth part is ignored.
    const struct {
        const char* version;
        const char* other;
        Order order;
    } cases[] = {
        {"2.0", "1.9.9.9", Order::Newer}, {"1.3", "1.3.0.0", Order::Equal},       {"1.2.5", "1.3", Order::Older},
        {"1.10", "1.3", Order::Newer},    {"1.3.0.1", "1.3", Order::Newer},       {"1.3", "1.3.0.1", Order::Older},
        {"0.9", "0.10", Order::Older},    {"1.3.5.7.9", "1.3.5.7", Order::Equal},
    };
    for (const auto& c : cases) {
        const AppVersion version = AppVersion::FromString(c.version);
        EXPECT_EQ(version.NewerThan(c.other), c.order == Order::Newer) << c.version << " vs " << c.other;
        EXPECT_EQ(version.EqualTo(c.other), c.order == Order::Equal) << c.version << " vs " << c.other;
        EXPECT_EQ(version.OlderThan(c.other), c.order == Order::Older) << c.version << " vs " << c.other;
        EXPECT_FALSE(version.OlderThan(version));
        EXPECT_FALSE(version.NewerThan(version));
    }
}

TEST(AppVersionTest, TextFormHasFourParts) {
    EXPECT_EQ(AppVersion::FromString("1.3").ToString(), "1.3.0.0");
    EXPECT_EQ(AppVersion(1, 4, 2, 9).ToString(), "1.4.2.9");
    EXPECT_EQ(AppVersion().ToString(), "0.0.0.0");
}

TEST(AppVersionTest, RefusesTextsThatAreNoVersion) {
    // At least two parts are needed, each made of digits alone and small enough for its integer;
    // blanks are not trimmed.
    for (const char* text : {"", "1", "1.", ".3", "1.x", "1..2", "1.3a", " 1.3", "1.99999999999"}) {
        EXPECT_THROW(AppVersion::FromString(text), GameError) << '"' << text << '"';
    }
}

TEST(AppVersionTest, FirstVersionPlayedIsStoredOnce) {
    MemorySettingsStore settings;
    // The version passed in is stored only when none is there yet, in the text form given. Later
    // calls return the stored one, until SaveFirstVersionPlayed overwrites it.
    EXPECT_TRUE(AppVersion::GetFirstVersionPlayed(settings, "1.4.0").EqualTo("1.4"));
    EXPECT_EQ(settings.GetString("firstVersionPlayed"), "1.4.0");
    EXPECT_TRUE(AppVersion::GetFirstVersionPlayed(settings, "2.0").EqualTo("1.4"));
    AppVersion::SaveFirstVersionPlayed(settings, "2.0");
    EXPECT_TRUE(AppVersion::GetFirstVersionPlayed(settings, "2.1").EqualTo("2.0"));
}

TEST(LayoutChoiceTest, PlayersFromBeforeOnePointThreeKeepTheLegacyLayout) {
    const struct {
        std::optional<std::string> firstVersionPlayed;
        bool legacy;
    } cases[] = {
        {"1.2.5", true},
        {"1.0", true},
        {"1.3", false},
        {"1.3.0.0", false},
        {"1.10", false},
        {std::nullopt, false},
        // A damaged stored version opens the current layout and stays as stored.
        {"one.three", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstVersionPlayed.value_or("(none)"));
        test::CityWorld world;
        // Written before the city is created, so that the launch finds it as a returning player's
        // setting.
        if (c.firstVersionPlayed) world.settings.SetString("firstVersionPlayed", *c.firstVersionPlayed);
        // Three current plots against one legacy plot: the number registered tells which layout
        // started.
        world.Create(PlotLayouts{test::PlotRow(3), {test::MakePlot("Old (1)", {}, 20, 20)}});
        world.Launch();

        EXPECT_EQ(world.Hub().UsesLegacyLayout(), c.legacy);
        EXPECT_EQ(world.City().PlotLegacyParent().IsActiveSelf(), c.legacy);
        EXPECT_EQ(world.City().PlotParent().IsActiveSelf(), !c.legacy);
        // Only the active layout's plots start and register.
        EXPECT_EQ(world.Hub().PlotBehaviors().size(), c.legacy ? 1u : 3u);
        EXPECT_EQ(world.Hub().GetPlotById("Old (1)") != nullptr, c.legacy);
        // With nothing stored, the launch records its own version, 1.4.0, and opens the current
        // layout.
        EXPECT_EQ(world.settings.GetString("firstVersionPlayed"), c.firstVersionPlayed.value_or("1.4.0"));
    }
}

}  // namespace
}  // namespace bm
