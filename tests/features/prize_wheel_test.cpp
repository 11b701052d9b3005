/*
 * Checks the prize wheel from its text table through the timed spin to the payout. A test stores
 * tickets and money, launches a world, builds a FortuneWheel from a generated table, starts it
 * with TurnWheel and advances it with Frame until the outcome reports the end of the spin. Tables
 * with the same prize in every sector fix the prize kind whatever the stopping angle, while a
 * mixed table and a fixed seed test which sector wins. Effects are read back from the world's
 * money and persistence, not only from the wheel.
 */
#include "features/prize_wheel.h"

#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "engine/game_error.h"
#include "engine/random.h"
#include "saving/save_keys.h"
#include "cityview/plot_behavior.h"
#include "saving/save_load_manager.h"
#include "support/launch_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bm::test {
namespace {

// A table of 16 sectors of one prize kind, the pointer at the given angle.
std::string UniformTable(std::string_view prize, float pointer = 0.0f) {
    std::string text = "pointer " + std::to_string(pointer) + "\n";
    // Sixteen steps of 22.5 degrees cover the disc: i = 1 writes 22.500000 and i = 15 writes
    // 337.500000.
    for (int i = 0; i < kWheelSectorCount; ++i) {
        text += "sector " + std::to_string(static_cast<float>(i) * kWheelSectorDegrees) + " " + std::string(prize) + "\n";
    }
    return text;
}

// A launched world for wheel tests. Start has to run before MakeWheel, because the wheel is built
// on the launched city and takes its tickets from the stored state.
struct WheelWorld : LaunchWorld {
    // Launches with the stored tickets and money; the wheel reads the table given.
    void Start(std::int32_t tickets, std::int64_t money = 10'000, std::uint64_t seed = 1) {
        // Tickets and money go into the store before the launch, so that the launch finds them
        // there.
        StoreValue(kWheelTicketsKey, SaveValueData{tickets});
        StoreMoney(money);
        LaunchWorld::Launch(PlotRow(1), seed);
    }
    // The name "test" only labels the table for parse errors. Every call builds a new wheel on the
    // same city, so tickets and effects live on in the world.
    FortuneWheel MakeWheel(const std::string& table) { return FortuneWheel(City(), ParseWheelTable(table, "test")); }
    // Runs frames of 0.1 s until the spin ends; the outcome of its last frame.
    static FortuneWheel::FrameOutcome Spin(FortuneWheel& wheel) {
        // Starting the spin needs a ticket, so callers must have stored at least one.
        EXPECT_TRUE(wheel.TurnWheel());
        // A spin takes 4 s, so 100 frames of 0.1 s leave ample room, and the bound keeps a spin
        // that never ends from hanging the test.
        for (int frame = 0; frame < 100; ++frame) {
            const FortuneWheel::FrameOutcome outcome = wheel.Frame(0.1);
            if (outcome.spinEnded) return outcome;
        }
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and an empty outcome goes back to the caller.
        ADD_FAILURE() << "the spin never ended";
        return {};
    }
};

TEST(WheelSectorTest, CashPrizeBoundsAndLeadingDigitRounding) {
    struct Bound {
        std::int64_t money;
        std::int64_t upper;
    };
    // The upper bound is half the money, kept between 100 and 2,147,483,647. Half of 150 is 75 and
    // is raised to 100; 4,294,967,294 halves to exactly the cap, and 4,294,967,296 would be one
    // above it.
    for (const Bound& bound : {Bound{150, 100}, Bound{-500, 100}, Bound{1'000, 500},
                               Bound{4'294'967'294, 2'147'483'647}, Bound{4'294'967'296, 2'147'483'647},
                               Bound{9'000'000'000'000'000'000, 2'147'483'647}}) {
        EXPECT_EQ(WheelSector::CashUpperBound(bound.money), bound.upper) << bound.money;
    }
    // With money 150 the only draw is x = 100, which keeps 100 (p = 10).
    Random random(3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(WheelSector::DrawCashPrice(150, random), 100);
    // A drawn x is rounded to its leading digit, halves to the even neighbour.
    for (const auto& [x, prize] : {std::pair{150, 200}, {250, 200}, {349, 300}, {100, 100}, {951, 1000}}) {
        // 349 is 3.49 hundreds and falls to 300, while 951 is 9.51 hundreds and carries over to
        // 1000.
        EXPECT_EQ(numeric::RoundToLeadingDigit(x), prize) << x;
    }
    // Every draw stays in range and has one significant digit.
    for (int i = 0; i < 200; ++i) {
        const std::int64_t prize = WheelSector::DrawCashPrice(1'000'000, random);
        EXPECT_GE(prize, 100);
        EXPECT_LE(prize, 500'000);
        // Stripping trailing zeros leaves the significant digits: 300,000 becomes 3 and passes,
        // whereas 350,000 would become 35 and fail.
        std::int64_t leading = prize;
        while (leading % 10 == 0) leading /= 10;
        EXPECT_LT(leading, 10) << prize;
    }
}

TEST(WheelTableTest, BadLinesNameTheFileAndLine) {
    const WheelTable table = ParseWheelTable(UniformTable("Blank", 90.0f), "t");
    EXPECT_EQ(table.sectors.size(), 16u);
    EXPECT_FLOAT_EQ(table.pointerDegrees, 90.0f);
    // A prize may be given by its number.
    EXPECT_EQ(ParseWheelTable(UniformTable("3"), "t").sectors.front(), PrizeType::DoubleDailyEarnings);

    struct Bad {
        std::string text;
        std::string fragment;
    };
    // Cutting after the first line feed removes the pointer line and keeps all sixteen sectors, so
    // the missing pointer is the only defect in that case.
    const std::string rest = UniformTable("Blank").substr(UniformTable("Blank").find('\n') + 1);
    // Line numbers in the messages count from 1 and include the pointer line. The last two defects
    // belong to the table as a whole, so their fragments name no line.
    for (const Bad& bad : {
             Bad{"pointer 0\nsector 0 Jackpot\n", "Scenes/WheelSectors:2: \"Jackpot\" names no prize type"},
             Bad{"pointer north\n", "Scenes/WheelSectors:1: bad number \"north\""},
             Bad{"pointer 0\nsector 1e x Cash\n", "Scenes/WheelSectors:2: expected"},
             Bad{"pointer 0\nsector 10 Cash\n", "Scenes/WheelSectors:2: angle 10 is not a multiple"},
             Bad{"pointer 0\nsector 0 Cash\nsector 0 Blank\n", "Scenes/WheelSectors:3: the sector at 0 is given twice"},
             Bad{"pointer 0\nsector 0 Cash\n", "no sector at 22.5"},
             Bad{rest, "no pointer line"},
         }) {
        try {
            ParseWheelTable(bad.text, kWheelTableAsset);
            // Reached only when the parse returned without throwing. The failure is not fatal, so
            // the remaining bad tables are still tried.
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.fragment), std::string::npos) << error.what();
        }
    }
    // The shipped table is well formed.
    const AssetStore shipped{std::filesystem::path(BRIGHTMILL_SOURCE_ASSETS)};
    // Loads the table from the source assets, so an edit that drops or repeats a sector there
    // fails this test.
    EXPECT_EQ(LoadWheelTable(shipped).sectors.size(), 16u);
}

TEST(WheelSpinTest, EasingAndDiscAngleOverFourSeconds) {
    EXPECT_DOUBLE_EQ(SpinEasing(0.0), 0.0);
    EXPECT_DOUBLE_EQ(SpinEasing(0.5), 0.5);
    EXPECT_DOUBLE_EQ(SpinEasing(1.0), 1.0);

    WheelWorld world;
    world.Start(2);
    FortuneWheel wheel = world.MakeWheel(UniformTable("Blank"));
    ASSERT_TRUE(wheel.TurnWheel());
    // The start angle is read before any frame because the end of the spin replaces it.
    const float start = wheel.StartDegrees();
    const float final = wheel.FinalDegrees();
    // Five negative turns plus the chosen position.
    EXPECT_LE(final, -1800.0f);
    EXPECT_GE(final, -(1800.0f + 360.0f));
    // Eighths of a second add up exactly.
    for (int i = 0; i < 16; ++i) wheel.Frame(0.125);
    EXPECT_TRUE(wheel.Turning());
    // Two of the four seconds have passed, where the easing is 0.5, so the disc stands halfway
    // between start and final angle.
    EXPECT_NEAR(wheel.DiscDegrees(), start + (final - start) * 0.5f, 0.01f);
    // These frames bring the time to exactly 4.0 s. The end condition is strictly greater than 4
    // s, which only a step that adds up without rounding error can test.
    for (int i = 0; i < 16; ++i) wheel.Frame(0.125);
    EXPECT_TRUE(wheel.Turning()) << "t = 4 s exactly has not passed 4 s";
    EXPECT_FLOAT_EQ(wheel.DiscDegrees(), final);
    // The disc already stands at the final angle: the next frame ends the spin.
    const FortuneWheel::FrameOutcome end = wheel.Frame(0.125);
    EXPECT_TRUE(end.spinEnded);
    EXPECT_FLOAT_EQ(wheel.DiscDegrees(), final);
    // The last frame would reach 4.125 s, but the reported time stays at the spin's length.
    EXPECT_DOUBLE_EQ(wheel.SpinTime(), 4.0);
    // The next spin starts from the final angle modulo 360, keeping its sign.
    EXPECT_FLOAT_EQ(wheel.StartDegrees(), std::fmod(final, 360.0f));
    // The strict comparison relies on the seeded draw: a final angle of exactly -1800 would leave
    // a remainder of zero.
    EXPECT_LT(wheel.StartDegrees(), 0.0f);
}

TEST(WheelSpinTest, ASpinWithoutTicketIsIgnoredAndNegativeTicketsCountAsNone) {
    for (const std::int32_t stored : {0, -3}) {
        WheelWorld world;
        world.Start(stored);
        FortuneWheel wheel = world.MakeWheel(UniformTable("Cash"));
        EXPECT_EQ(wheel.Tickets(), 0);
        EXPECT_FALSE(wheel.CanTurn());
        EXPECT_FALSE(wheel.TurnWheel());
        EXPECT_FALSE(wheel.Turning());
        // Counting a negative stock as none happens on reading; the stored -3 is not rewritten.
        EXPECT_EQ(world.Persistence().WheelTickets(), stored);
        // Even a step longer than a whole spin ends nothing when no spin was started.
        EXPECT_FALSE(wheel.Frame(5.0).spinEnded);
    }
}

TEST(WheelSpinTest, EachPrizeKindPaysOnceAndLastingEffectsDoNotStack) {
    {
        WheelWorld world;
        world.Start(2, 10'000);
        FortuneWheel wheel = world.MakeWheel(UniformTable("Cash"));
        const std::int64_t before = world.Money().Money();
        const FortuneWheel::FrameOutcome outcome = WheelWorld::Spin(wheel);
        // Fatal on purpose, since the lines below dereference the prize.
        ASSERT_NE(outcome.prize, nullptr);
        EXPECT_EQ(world.Money().Money(), before + outcome.prize->cashPrice);
        EXPECT_EQ(outcome.prize->GetCashPrize(), outcome.prize->cashPrice);
        EXPECT_EQ(wheel.LastSound(), "Audio/Wheel/Cash.wav");
        EXPECT_FALSE(outcome.closeWindow) << "a ticket is left";
        // This spin uses the second and last ticket, so the window may close.
        EXPECT_TRUE(WheelWorld::Spin(wheel).closeWindow);
    }
    {
        WheelWorld world;
        world.Start(2);
        FortuneWheel wheel = world.MakeWheel(UniformTable("DoubleDailyEarnings"));
        WheelWorld::Spin(wheel);
        WheelWorld::Spin(wheel);
        // Winning the doubling twice leaves a factor of 2, not 4.
        EXPECT_FLOAT_EQ(world.Persistence().EarningsMultiplier(), 2.0f);
    }
    {
        WheelWorld world;
        // Added before Start so that the catalogue is in place when the world launches.
        world.AddSimpleCatalogue();
        world.Start(2, 1'000);
        FortuneWheel wheel = world.MakeWheel(UniformTable("BuildingPriceReduction"));
        WheelWorld::Spin(wheel);
        WheelWorld::Spin(wheel);
        // Two wins still halve the price once; adding them up would have made building free.
        EXPECT_FLOAT_EQ(world.Persistence().BuildingCostsReduction(), 0.5f);
        // The next construction pays half and uses the reduction up.
        world.Hub().buildMode = true;
        world.Hub().selectedBuildingPrefabProperties = &world.Hub().GetBuildingPrefabProperties("Suburbs");
        world.Hub().GetPlotById("Plot (1)")->OnSelected();
        // Of 1,000 money 500 remains, so the building normally costs 1,000 and would have left
        // nothing.
        EXPECT_EQ(world.Money().Money(), 500);
        EXPECT_FLOAT_EQ(world.Persistence().BuildingCostsReduction(), 0.0f);
    }
    {
        // The last ticket wins two more: the window stays open.
        WheelWorld world;
        world.Start(1);
        FortuneWheel wheel = world.MakeWheel(UniformTable("TwoTickets"));
        const FortuneWheel::FrameOutcome outcome = WheelWorld::Spin(wheel);
        // One ticket is spent and two are won: 1 - 1 + 2 = 2. The decision to close the window has
        // to come after this payout.
        EXPECT_EQ(world.Persistence().WheelTickets(), 2);
        EXPECT_FALSE(outcome.closeWindow);
        EXPECT_TRUE(wheel.CanTurn());
    }
    {
        WheelWorld world;
        world.Start(1);
        FortuneWheel wheel = world.MakeWheel(UniformTable("Blank"));
        const std::int64_t before = world.Money().Money();
        EXPECT_TRUE(WheelWorld::Spin(wheel).closeWindow);
        EXPECT_EQ(world.Money().Money(), before);
        // A blank pays nothing but still costs the ticket.
        EXPECT_EQ(world.Persistence().WheelTickets(), 0);
    }
}

TEST(WheelSpinTest, TheSectorAtThePointerWinsAndASeedRepeatsTheSpin) {
    // Even sectors pay cash, odd ones nothing.
    std::string table = "pointer 90\n";
    for (int i = 0; i < kWheelSectorCount; ++i) {
        table += "sector " + std::to_string(static_cast<float>(i) * kWheelSectorDegrees) +
                 (i % 2 == 0 ? " Cash\n" : " Blank\n");
    }
    float firstFinal = 0.0f;
    int firstSector = -1;
    // The first run records where the disc stops; the second builds a fresh world with the same
    // seed of 42 and must stop at the same place.
    for (int run = 0; run < 2; ++run) {
        WheelWorld world;
        world.Start(1, 10'000, 42);
        FortuneWheel wheel = world.MakeWheel(table);
        const FortuneWheel::FrameOutcome outcome = WheelWorld::Spin(wheel);
        // Works the sector out again from the final angle, as a check on the one the wheel
        // reports.
        const int sector = SectorAtPointer(wheel.FinalDegrees(), 90.0f);
        EXPECT_EQ(wheel.LastSectorAtPointer(), sector);
        ASSERT_NE(outcome.prize, nullptr);
        EXPECT_EQ(outcome.prize->prizeType, sector % 2 == 0 ? PrizeType::Cash : PrizeType::Blank);
        if (run == 0) {
            firstFinal = wheel.FinalDegrees();
            firstSector = sector;
        } else {
            EXPECT_FLOAT_EQ(wheel.FinalDegrees(), firstFinal);
            EXPECT_EQ(sector, firstSector);
        }
    }
    // The disc angle under the pointer is pointer − disc.
    EXPECT_EQ(SectorAtPointer(0.0f, 0.0f), 0);
    // The difference is 1846 degrees, or 46 after five full turns, and 46 / 22.5 = 2.04 lies in
    // sector 2.
    EXPECT_EQ(SectorAtPointer(-1800.0f - 45.0f - 1.0f, 0.0f), 2);
    // 90 + 10 = 100, and 100 / 22.5 = 4.44 lies in sector 4.
    EXPECT_EQ(SectorAtPointer(-10.0f, 90.0f), 4);
    // The difference of -22.5 wraps to 337.5, the start of the last sector.
    EXPECT_EQ(SectorAtPointer(22.5f, 0.0f), 15);
}

}  // namespace
}  // namespace bm::test
