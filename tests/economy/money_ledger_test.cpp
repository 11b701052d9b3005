/*
 * Checks that money movements are booked by source and that the welcome-back report words an
 * absence correctly. The ledger tests open a period with BeginPeriod, let money move, and compare
 * the book from EndPeriod with the change in the balance. The report tests fill a
 * WelcomeBackReport by hand and format it through HoursTexts, so the expected strings depend on no
 * real translations.
 */
#include "economy/money_book.h"
#include "economy/money_manager.h"
#include "saving/offline_catch_up.h"
#include "saving/welcome_back_report.h"
#include "ui/welcome_back_window.h"
#include "ui/window_environment.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

// Three hours away in a city with homes, a production company (warehouse, factory, shop), a
// service company and a research department, run by a chief executive who upgrades: the
// sources the ledger booked add up to exactly what the money changed by.
TEST(MoneyLedgerTest, TheSourcesOfACatchUpSumToTheMoneysChange) {
    test::ChainCity city{40, true};
    for (int i = 0; i < 4; ++i) city.Place(BuildingType::RealEstate, 2).tenants = 40.0f;
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    const Product& tea = city.AddProduct(goods, "Tea", 2.0f, 5.0f);
    city.Join(BuildingType::Factory, goods, tea.productId, 8);
    city.Join(BuildingType::Commercial, goods, tea.productId, 6);
    BuildingProperties& offices = city.Place(BuildingType::CompanyHQ);
    city.Found(offices, "Cleaners");
    city.Join(BuildingType::ResearchDepartment, goods, tea.productId, 2);
    city.Hire(2, 5000);
    city.SetAutoUpgrade(true);
    city.Money().SetMoney(5'000'000);

    // The balance is read before BeginPeriod and no money moves in between, so the book and the
    // difference cover the same span. EndPeriod follows the catch-up directly for the same reason.
    MoneyManager& money = city.Money();
    const std::int64_t before = money.Money();
    money.BeginPeriod();
    CatchUpTimeOffline(city.City(), city.world.clock.UnixSeconds() - 3 * 3600);
    const MoneyBook book = money.EndPeriod();

    EXPECT_EQ(book.Total(), money.Money() - before);
    EXPECT_GT(book.Of(MoneySource::Rent), 0);
    EXPECT_GT(book.Of(MoneySource::Services), 0);
    EXPECT_LT(book.Of(MoneySource::ServiceCosts), 0);
    EXPECT_LT(book.Of(MoneySource::Wages), 0);
    EXPECT_LT(book.Of(MoneySource::ChiefExecutive), 0) << "the chief executive upgraded full homes";
    EXPECT_EQ(book.Of(MoneySource::Other), 0) << "every change of a catch-up has its source";
    // The session's book holds the catch-up too, and a later change lands there alone.
    money.AddMoney(10, false, MoneySource::Rewards);
    EXPECT_EQ(money.SessionBook().Of(MoneySource::Rewards), 10);
    EXPECT_EQ(money.EndPeriod().Of(MoneySource::Rewards), 0);
}

// The balance starts 5 below the top of the range, so adding 100 saturates and moves it by 5. The
// book must show 5, not the 100 asked for.
TEST(MoneyLedgerTest, TheBookHoldsWhatTheMoneyReallyChangedBy) {
    test::ChainCity city;
    MoneyManager& money = city.Money();
    money.SetMoney(std::numeric_limits<std::int64_t>::max() - 5);
    money.BeginPeriod();
    money.AddMoney(100, false, MoneySource::Rent);
    const MoneyBook book = money.EndPeriod();
    EXPECT_EQ(book.Total(), money.Money() - (std::numeric_limits<std::int64_t>::max() - 5));
}

// Formatting stand-in: durations in whole hours, texts from a small table.
class HoursTexts final : public ui::TextSource {
public:
    // A key without a template comes back as itself. Placeholders stay in the returned text for
    // the caller to fill.
    std::string Translate(std::string_view key) const override {
        if (key == "WelcomeBackCappedTime") return "<var> of <var1>";
        if (key == "DurationDays") return "<var> days";
        return std::string(key);
    }
    std::string FormatMoney(std::int64_t amount, bool) const override { return "$" + std::to_string(amount); }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    // Integer division gives whole hours: 36000 s is 10 hours. A full day would come out as 24
    // hours here, so the expected day texts show that days are split off before this call.
    std::string ConvertSecondsToTime(std::int64_t seconds, bool, std::int64_t) const override {
        return std::to_string(seconds / 3600) + " hours";
    }
    bool RightToLeft() const override { return false; }
};

// When the credited time equals the absence, one duration is shown. Otherwise both appear: 2 ×
// 86400 + 10800 s reads as 2 days 3 hours, and an exact day leaves out the hours part.
TEST(WelcomeBackReportTest, TheCreditedTimeSaysWhenTheCapCutIt) {
    const HoursTexts texts;
    const struct {
        std::int64_t away;
        std::int64_t credited;
        const char* shown;
    } cases[] = {
        {3 * 3600, 3 * 3600, "3 hours"},
        {36'000, 36'000, "10 hours"},
        {2 * 86'400 + 3 * 3600, 36'000, "10 hours of 2 days 3 hours"},
        {86'400, 36'000, "10 hours of 1 days"},
    };
    for (const auto& c : cases) {
        WelcomeBackReport report;
        report.elapsedSeconds = c.away;
        report.creditedSeconds = c.credited;
        EXPECT_EQ(ui::DescribeCreditedTime(texts, report), c.shown) << c.away;
    }
    // The limit is strict: 60 s away is not worth showing, 61 s is.
    WelcomeBackReport shortAbsence;
    shortAbsence.elapsedSeconds = 60;
    EXPECT_FALSE(shortAbsence.WorthShowing());
    shortAbsence.elapsedSeconds = 61;
    EXPECT_TRUE(shortAbsence.WorthShowing());
}

}  // namespace
}  // namespace bm
