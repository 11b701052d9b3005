// The tooltip of a building's income figure: its figures are the ones the tick and the balance
// work with.
#include "economy/income_breakdown.h"
#include "engine/asset_store.h"
#include "localization/database_parser.h"
#include "support/engine_fixture.h"
#include "support/translation_fixture.h"
#include "cityview/interface_pointer.h"
#include "cityview/interface_walk.h"
#include "support/company_fixture.h"
#include "ui/window_manager.h"
#include "ui/income_tooltip.h"
#include "ui/scene_text_source.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include "city_ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

// Stands in for the translations with templates short enough to write expected tooltips by hand.
// It knows the two formula keys and the two tenant keys. Another key comes back as itself with one
// placeholder, so a label shows up in the expected text as its raw key.
struct PlainTexts final : ui::TextSource {
    std::string Translate(std::string_view key) const override {
        if (key == "IncomeRentFormula") return "Rent: √<var> × <var1> × <var2> = <var3>";
        if (key == "IncomeMultiplierFormula") return "× <var> = <var1>";
        if (key == "IncomeTenantsOne") return "<var> tenant";
        if (key == "IncomeTenantsMany") return "<var> tenants";
        // With one placeholder, a first argument is shown and further ones find no slot. A wage
        // line with its head count nested inside therefore reads "IncomeWages IncomeEmployeesMany
        // 0", without the wage or the sum.
        return std::string(key) + " <var>";
    }
    // The flag is ignored and no plus sign is added, so sales read "$54000" here where the
    // culture's own format gives "+$1,234,567". A negative amount would read "$-20".
    std::string FormatMoney(std::int64_t amount, bool) const override { return "$" + std::to_string(amount); }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    bool RightToLeft() const override { return false; }
};

// The shipped table and the game's number formats in one culture, as the game's windows get
// them (the scene's text source over its translation manager and MathUtils).
class CultureTexts {
public:
    // A table that can't be read becomes an empty text instead of an exception here, so the
    // mistake surfaces later as tooltips that don't match. The services must be registered before
    // Texts() is used, because the text source works through the scene.
    explicit CultureTexts(std::string_view tag)
        : fixture_(AssetStore(BRIGHTMILL_SOURCE_ASSETS).ReadText(DatabaseParser::path).value_or(""), tag) {
        engine_.scene.GetServices().Register<TranslationManager>(fixture_.translations.get());
        engine_.scene.GetServices().Register<MathUtils>(fixture_.math.get());
    }
    // The body of a destructor runs before the members are destroyed, so the scene and both
    // services are still alive while they are unregistered.
    ~CultureTexts() {
        engine_.scene.GetServices().Unregister<MathUtils>(fixture_.math.get());
        engine_.scene.GetServices().Unregister<TranslationManager>(fixture_.translations.get());
    }
    const ui::TextSource& Texts() const { return texts_; }
    // A line in reading order as the game draws it: Arabic shaped, then reordered for the
    // renderer as a whole.
    std::string Drawn(std::string_view readingOrder) const {
        return fixture_.translations->ToDrawingOrder(fixture_.shaper->Shape(readingOrder));
    }

private:
    // The order of these members matters. texts_ is built from engine_.scene and so has to follow
    // engine_, and fixture_ comes first so that it is destroyed last, after the scene that was
    // given its pointers.
    test::TranslationFixture fixture_;
    test::EngineFixture engine_;
    ui::SceneTextSource texts_{engine_.scene};
};

// Fills the breakdowns by hand instead of asking ExplainIncome, so a failure here points at the
// wording, the plural form or the number format and not at the economy.
TEST(IncomeTooltipTest, TheFormulasReadInTheLanguageAndNumbersOfTheCulture) {
    IncomeBreakdown home;
    home.type = BuildingType::RealEstate;
    home.level = 4;
    home.rentPerTenant = 3600;
    home.multiplier = 1.5f;
    IncomeBreakdown shop;
    shop.type = BuildingType::Commercial;
    // The sales term has just a label and an amount and becomes a plain line. The wages term also
    // names its singular and plural keys, a count of 1 and a wage of 20, which turns it into a
    // product: 1 employee × $20 = -$20.
    shop.terms = {{"IncomeSales", 1234567}, {"IncomeWages", -20, "IncomeEmployeesOne", "IncomeEmployeesMany", 1, 20}};
    // The terms add up to 1,234,567 - 20 = 1,234,547, far above the cap of 100,000. The total is
    // therefore the cap, and the tooltip gets a line about the staff limit before the balance.
    shop.cap = 100000;
    shop.capped = true;
    shop.total = 100000;
    struct Case {
        std::string_view culture;
        std::int32_t tenants;
        std::vector<std::string> home;  // each line in reading order, Arabic not yet shaped
        // Left empty where the shop would add nothing new; the loop then skips the shop's
        // comparison.
        std::vector<std::string> shop;
    };
    const std::vector<Case> cases = {
        {"en-US", 1,
         {"Rent: √4 (level) × 1 tenant × $3,600 = $7,200 per hour", "× earnings multiplier 1.50 = $10,800 per hour"},
         {"Sales: +$1,234,567 per hour", "Wages: 1 employee × $20 = -$20 per hour",
          "The staff can earn at most $100,000 per hour", "Balance: +$100,000 per hour"}},
        {"en-US", 12,
         {"Rent: √4 (level) × 12 tenants × $3,600 = $86,400 per hour",
          "× earnings multiplier 1.50 = $129,600 per hour"},
         {}},
        {"de-DE", 1,
         {"Miete: √4 (Stufe) × 1 Mieter × 3.600\u00a0€ = 7.200\u00a0€ pro Stunde",
          "× Einnahmenfaktor 1,50 = 10.800\u00a0€ pro Stunde"},
         {"Verkäufe: +1.234.567\u00a0€ pro Stunde", "Löhne: 1 Mitarbeiter × 20\u00a0€ = -20\u00a0€ pro Stunde",
          "Das Personal verdient höchstens 100.000\u00a0€ pro Stunde", "Bilanz: +100.000\u00a0€ pro Stunde"}},
        {"fr-FR", 2,
         {"Loyer : √4 (niveau) × 2 locataires × 3\u202f600\u00a0€ = 14\u202f400\u00a0€ par heure",
          "× multiplicateur de gains 1,50 = 21\u202f600\u00a0€ par heure"},
         {}},
        {"ar-EG", 1,
         {"الإيجار: √٤ (المستوى) × ١ مستأجر × ٣٬٦٠٠\u00a0ج.م. = ٧٬٢٠٠\u00a0ج.م. في الساعة",
          "× مضاعف الأرباح ١٫٥٠ = ١٠٬٨٠٠\u00a0ج.م. في الساعة"},
         {"المبيعات: +١٬٢٣٤٬٥٦٧\u00a0ج.م. في الساعة", "الأجور: ١ موظف × ٢٠\u00a0ج.م. = -٢٠\u00a0ج.م. في الساعة",
          "يكسب الموظفون ١٠٠٬٠٠٠\u00a0ج.م. في الساعة على الأكثر", "الرصيد: +١٠٠٬٠٠٠\u00a0ج.م. في الساعة"}},
        {"ar-EG", 12,
         {"الإيجار: √٤ (المستوى) × ١٢ مستأجرين × ٣٬٦٠٠\u00a0ج.م. = ٨٦٬٤٠٠\u00a0ج.م. في الساعة",
          "× مضاعف الأرباح ١٫٥٠ = ١٢٩٬٦٠٠\u00a0ج.م. في الساعة"},
         {}},
    };
    for (const Case& each : cases) {
        const CultureTexts culture(each.culture);
        home.tenants = each.tenants;
        // The root of level 4 is 2, and 2 × 3,600 gives 7,200 per tenant. With 12 tenants that is
        // 86,400.
        home.rentPerHour = 7200 * each.tenants;
        // The multiplier of 1.5 in whole numbers: 86,400 × 3 / 2 = 129,600. Multiplying before
        // dividing keeps the result exact.
        home.earnedPerHour = home.rentPerHour * 3 / 2;
        // Lines are shaped and reordered one at a time and joined afterwards. Reordering the
        // joined text would be a different operation, since the order from right to left applies
        // within a line.
        const auto drawn = [&](const std::vector<std::string>& lines) {
            std::string text;
            for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + culture.Drawn(line);
            return text;
        };
        EXPECT_EQ(ui::DescribeIncome(culture.Texts(), home), drawn(each.home)) << each.culture << " " << each.tenants;
        if (!each.shop.empty()) {
            EXPECT_EQ(ui::DescribeIncome(culture.Texts(), shop), drawn(each.shop)) << each.culture;
        }
    }
}

// Ties three calculations together: the breakdown behind the tooltip, the balance the window shows
// and the money that ticks really pay. A change to the rent formula in one of them alone breaks
// this test.
TEST(IncomeTooltipTest, AHomesFiguresAreWhatItsTicksEarnInAnHour) {
    test::ChainCity city;
    BuildingProperties& home = city.Place(BuildingType::RealEstate, 3);
    city.Persistence().SetEarningsMultiplier(1.5f);
    // The expected sum is one fixed amount times the number of ticks, so the rent must stay the
    // same throughout the hour. The home therefore starts at its maximum number of tenants.
    home.tenants = static_cast<float>(home.GetMaxTenants());
    const IncomeBreakdown breakdown = ExplainIncome(city.City(), home);
    EXPECT_EQ(breakdown.total, home.GetFinancialBalance(city.City())) << "the window's figure";
    EXPECT_EQ(breakdown.rentPerHour, home.GetRentPerHour());

    // An hour of live ticks of 5 s with the home full: what the explanation says it earns.
    city.Money().SetMoney(0);
    // 720 ticks × 5 s = 3,600 s. The money was set to 0 just before, so what is there afterwards
    // is exactly what the ticks paid.
    for (int tick = 0; tick < 720; ++tick) city.Tick(home, 5);
    const std::int64_t perTick = RentEarned(1.5f, static_cast<std::int32_t>(breakdown.rentPerHour), 5.0f);
    EXPECT_EQ(city.Money().Money(), 720 * perTick);
    // The same function applied to the whole hour at once rounds down a single time, so it may
    // give slightly more than 720 separate ticks.
    EXPECT_EQ(breakdown.earnedPerHour, RentEarned(1.5f, static_cast<std::int32_t>(breakdown.rentPerHour), 3600.0f));
    // A tick loses less than 1 to truncation, so 720 ticks lose less than 720, which is the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(city.Money().Money()), static_cast<double>(breakdown.earnedPerHour), 720.0)
        << "an hour in ticks truncates once a tick";

    const std::string text = ui::DescribeIncome(PlainTexts{}, breakdown);
    EXPECT_EQ(breakdown.rentPerTenant, 3600) << "the rent of a tenant at level 1";
    // The formula prints the level under the root sign, not the value of the root: level 3 reads
    // √3.
    EXPECT_EQ(text, "Rent: √3 × " + std::to_string(breakdown.tenants) + " tenants × $3600 = $" +
                        std::to_string(breakdown.rentPerHour) + "\n× 1.50 = $" + std::to_string(breakdown.earnedPerHour));
}

// Covers the buildings whose balance is a list of terms instead of a rent formula. The factory and
// both shops join a company founded in the warehouse, while the headquarters founds one of its
// own.
TEST(IncomeTooltipTest, ShopFactoryAndHeadquartersPartsSumToTheirBalance) {
    test::ChainCity city;
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    Product& tea = city.AddProduct(goods, "Tea", 2.0f, 5.0f);
    tea.demand = 3.0f;
    BuildingProperties& factory = city.Join(BuildingType::Factory, goods, tea.productId, 10);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, goods, 0, 10);
    // Joins with 0 employees where the other shop has 10, which makes the staff limit the deciding
    // figure further down.
    BuildingProperties& poorShop = city.Join(BuildingType::Commercial, goods, 0, 0);
    BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 2);
    CompanyProperties& helpers = city.Found(hq, "Helpers");
    helpers.demand = 40.0f;
    hq.employees = 3;

    for (BuildingProperties* record : {&factory, &shop, &poorShop, &hq}) {
        const IncomeBreakdown breakdown = ExplainIncome(city.City(), *record);
        std::int64_t sum = 0;
        for (const IncomeTerm& term : breakdown.terms) sum += term.perHour;
        EXPECT_EQ(breakdown.total, record->GetFinancialBalance(city.City())) << static_cast<int>(record->buildingType);
        // A balance held down by the staff limit equals the cap and not the sum of its parts.
        // Without a limit in force, the terms must add up to the total exactly.
        EXPECT_EQ(breakdown.capped ? breakdown.cap : sum, breakdown.total) << static_cast<int>(record->buildingType);
    }
    const IncomeBreakdown made = ExplainIncome(city.City(), factory);
    // Costs are stored as negative amounts: 10 employees at 20 an hour give -200. The order of the
    // terms matters too, with wages at index 0 and production at index 1.
    EXPECT_EQ(made.terms[0].perHour, -10 * 20) << "wages as the tick pays them";
    EXPECT_EQ(made.terms[1].perHour, -factory.GetFactoryProductionCostPerHour(tea));
    // Without staff the shop sells nothing: the limit is what holds the balance.
    const IncomeBreakdown poor = ExplainIncome(city.City(), poorShop);
    // Sales of 54,000 less wages of 0 would leave 54,000, but the cap for 0 employees is 0, so the
    // balance is 0. The tooltip still lists the sales and then explains the loss with the limit.
    EXPECT_TRUE(poor.capped);
    EXPECT_EQ(poor.total, 0);
    EXPECT_EQ(ui::DescribeIncome(PlainTexts{}, poor),
              "IncomeSales $54000\nIncomeWages IncomeEmployeesMany 0\nIncomeStaffLimit $0\nIncomeBalance $0");
    EXPECT_EQ(made.terms[0].count, 10);
    // perUnit is a positive wage while perHour carries the sign, hence the minus: 10 × 20 =
    // -(-200).
    EXPECT_EQ(made.terms[0].count * made.terms[0].perUnit, -made.terms[0].perHour) << "employees × the wage of one";
}

// Follows the tooltip through one widget whose state changes. A later call must replace the text
// of the call before, and must clear it when there is nothing to explain.
TEST(IncomeTooltipTest, TheBuildingWindowsFigureCarriesTheExplanation) {
    test::ChainCity city;
    BuildingProperties& home = city.Place(BuildingType::RealEstate, 2);
    home.tenants = 4.0f;
    // The tooltip needs nothing but the city from this interface, so the other methods return
    // empty values or do nothing. City() can be const and still hand out a mutable scene, because
    // the member is a reference.
    struct Access final : ui::GameAccess {
        explicit Access(CityScene& scene) : scene_(scene) {}
        ui::BuildingWindowFacts GetBuildingFacts(const std::string&) const override { return {}; }
        ui::UpgradeFacts GetUpgradeFacts(const std::string&) const override { return {}; }
        void RenameBuilding(const std::string&, const std::string&) override {}
        std::int64_t Money() const override { return 0; }
        void AddMoney(std::int64_t) override {}
        void SubtractMoney(std::int64_t) override {}
        std::int64_t RewardedVideoReward() const override { return 0; }
        void UpgradeBuilding(const std::string&) override {}
        void DemolishBuilding(const std::string&) override {}
        void OpenDefaultWindow(const std::string&, bool) override {}
        CityScene* City() const override { return &scene_; }
        CityScene& scene_;
    } access(city.City());
    PlainTexts texts;
    ui::WindowEnvironment environment;
    environment.texts = &texts;
    environment.game = &access;
    ui::Text figure;
    ui::ShowIncomeTooltip(figure, environment, home.plotId);
    EXPECT_EQ(figure.tooltip, ui::DescribeIncome(texts, ExplainIncome(city.City(), home)));
    EXPECT_NE(figure.tooltip.find("× 4 tenants ×"), std::string::npos) << figure.tooltip;
    // A count of 1 switches from the plural template to the singular one, and calling again on the
    // same widget picks up the changed record.
    home.tenants = 1.0f;
    ui::ShowIncomeTooltip(figure, environment, home.plotId);
    EXPECT_NE(figure.tooltip.find("× 1 tenant ×"), std::string::npos) << figure.tooltip;
    // No building stands on this plot. The text left from the previous call has to go, or the
    // figure would explain another building's income.
    ui::ShowIncomeTooltip(figure, environment, "Plot (nowhere)");
    EXPECT_TRUE(figure.tooltip.empty());
    // A window environment without a game is accepted as well and leaves the tooltip empty.
    environment.game = nullptr;
    ui::ShowIncomeTooltip(figure, environment, home.plotId);
    EXPECT_TRUE(figure.tooltip.empty());
}

// Goes the player's way: launch the city, open the window of a home, find where its figure is
// drawn and put the pointer there. The tooltip text and the pointer's hit test have to work
// together.
TEST(IncomeTooltipTest, ThePointerOnTheHomesFigureFindsItsExplanation) {
    test::CityUiWorld city;
    city.Launch();
    city.world.PlaceBuilding("Plot (1)", "Homes", BuildingType::RealEstate, 1).tenants = 3.0f;
    ASSERT_NE(city.City().GetServices().Find<ui::WindowManager>()->OpenRealEstateWindow("Plot (1)"), nullptr);
    city.Frames(30);
    // Must be a reference to the live widget, because the walk and the pointer check below compare
    // addresses.
    const auto& figure = static_cast<const ui::Text&>(city.Driver().Get("RealEstateWindow", "textFinancialBalance"));
    ASSERT_FALSE(figure.tooltip.empty());
    // Stays empty if the walk never meets the figure, which the assertion after the walk reports
    // before the rectangle is used.
    std::optional<Rect> place;
    InterfaceWalk walk;
    walk.Visit(city.interface->Canvas(), [&](const ui::WidgetFrame& frame) {
        // Cuts the rectangle down to the part left visible by the clip. The middle of the full
        // rectangle could lie outside the clip, where the pointer should not find the figure.
        if (&frame.widget == &figure) place = ui::detail::Intersect(frame.rect, frame.clip);
    });
    ASSERT_TRUE(place.has_value());
    InterfacePointer pointer;
    // The centre of the visible part: a part starting at x = 100 with a width of 40 gives 120.
    pointer.Update(city.interface->Canvas(), {{place->x + place->width * 0.5f, place->y + place->height * 0.5f}});
    EXPECT_EQ(pointer.Tooltip(), &figure) << place->x << " " << place->y << " " << place->width << " " << place->height;
}

}  // namespace
}  // namespace bm
