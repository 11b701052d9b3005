#pragma once

#include <string_view>

namespace bm {

// Every translation key the game looks up, including keys it composes (a building kind's
// name, "Prize" + prize type, "GraphicsLevel" + level, ...). The keys of building catalogue
// entries (id + "Title", ...) come from the catalogue assets themselves (CatalogueTranslationKeys).
// When your code looks up a new key, add it here and add its row to assets/Translation.txt:
// localization_tests fails for a key missing from the table's first (fallback) column, and
// `brightmill l10n check` lists the languages that lack a text for it.
inline constexpr std::string_view kTranslationKeys[] = {
    // Confirmations and common buttons
    "Yes",
    "No",
    "Okay",
    "NotNow",

    // Building kinds (BuildingType enumerator names)
    "RealEstate",
    "Commercial",
    "Factory",
    "StockExchange",
    "CompanyHQ",
    "ResearchDepartment",
    "ClickerBuilding",
    "Airport",
    "MayorMansion",
    "Park",
    "Warehouse",

    // Building problems
    "ProblemShopOutOfStockTitle",
    "ProblemShopOutOfStockMessage",
    "ProblemInventoryFullTitle",
    "ProblemInventoryFullMessage",
    "ProblemShopNotEnoughEmployeesTitle",
    "ProblemShopNotEnoughEmployeesMessage",

    // Units and number suffixes
    "Hour",
    "Hours",
    "HoursAbbreviated",
    "Minute",
    "Minutes",
    "MinutesAbbreviated",
    "Second",
    "Seconds",
    "SecondsAbbreviated",
    "Kilometers",
    "SuffixThousand",
    "SuffixMillion",
    "SuffixBillion",
    "SuffixTrillion",

    // Clicker
    "IncreaseMultiplier",
    "MultiplierMax",
    "BuyBooster",
    "BoosterTimeRemaining",
    "MultiplierCounter",
    "IncreaseMultiplierTitle",
    "IncreaseMultiplierMessage",
    "BuyBoosterTitle",
    "BuyBoosterMessage",

    // Mayor mansion
    "OwnMansionImprovement",
    "BuyMansionImprovement",
    "BuyMansionImprovementTitle",
    "BuyMansionImprovementMessage",

    // City view hub messages
    "NoMoneyTitle",
    "NoMoneyDescription",
    "NoMoneyButtonText",
    "MoneyEarnedTitle",
    "MoneyEarnedDescription",
    "NoAirplaneSlotsTitle",
    "NoAirplaneSlotsMessage",
    "OpportunityCompletedTitle",
    "OpportunityCompletedMessage",

    // Construction, upgrade and demolition
    "UpgradeBuildingTitle",
    "UpgradeBuildingMessage",
    "UpgradeBuildingNoSpaceTitle",
    "UpgradeBuildingNoSpaceMessage",
    "UpgradeBuildingNoSpaceButton",
    "DemolishBuildingTitle",
    "DemolishBuildingMessage",

    // Companies, products and building windows
    "StorageCapacity",
    "EmployeeCapacity",
    "ProductDevelopmentLevel",
    "DeleteProductConfirmationTitle",
    "DeleteProductConfirmationMessage",
    "ResearchDepartmentEmpty",
    "NoProduct",
    "CompanyIncome",
    "IncomeViewEarnings",
    "IncomeViewServiceCosts",
    "IncomeViewEmployeeSalary",
    "IncomeViewMarketingBudget",
    "IncomeViewTotal",
    "StorageLeft",
    "CeoCompetenceLevel",
    "CeoSalary",
    "NoCeo",

    // Stock exchange and loading status
    "SharesToSell",
    "SharesToPurchase",
    "IncomeShares",
    "PriceShares",
    "StatusLoading",
    "StatusNoInternetConnection",

    // Prize wheel ("Prize" + PrizeType name; cash prizes show the amount)
    "TicketCounter",
    "PrizeTwoTickets",
    "PrizeBuildingPriceReduction",
    "PrizeDoubleDailyEarnings",
    "PrizeBlank",

    // Opportunities, invitations, sharing and rating
    "OpportunityItemRateApp",
    "OpportunityItemShareApp",
    "OpportunityItemWatchAd",
    "OpportunityItemOfferwall",
    "InvitationSentTitle",
    "InvitationSentMessage",
    "InvitationTitle",
    "InvitationLinkUsedForInvited",
    "InvitationLinkUsedForInvitor",
    "ShareSubject",
    "ShareTitle",
    "ShareText",
    "RatingDialogPositiveTitle",
    "RatingDialogPositiveMessage",
    "RatingDialogNegativeTitle",
    "RatingDialogNegativeMessage",
    "RatingDialogRewardReceivedTitle",
    "RatingDialogRewardReceivedMessage",

    // Postcards
    "PostcardTitle",
    "PostcardEstablished",
    "InvitationCode",
    "PostcardSavedTitle",
    "PostcardSavedMessage",
    "PostcardOpenFolder",

    // Notifications
    "NotificationBuildingUpgradeFinishedTitle",
    "NotificationBuildingUpgradeFinishedMessage",

    // Achievements and leaderboards (their identifiers name them)
    "JustGettingStarted",
    "Shareholder",
    "Entrepreneur",
    "MrWorldwide",
    "RealEstateDeveloper",
    "Millionaire",
    "Billionaire",
    "RichestPlayers",
    "BiggestCities",
    "BiggestCompanies",

    // Settings: reset, graphics levels ("GraphicsLevel" + index), themes (Theme names), credits
    "ResetProgressConfirmationTitle",
    "ResetProgressConfirmationMessage",
    "ResetProgressRestartTitle",
    "ResetProgressRestartMessage",
    "ResetProgressRestartButton",
    "GraphicsLevel0",
    "GraphicsLevel1",
    "GraphicsLevel2",
    "GraphicsLevel3",
    "GraphicsLevel4",
    "GraphicsLevel5",
    "WhiteMode",
    "DarkMode",
    "AutomaticMode",
    "TranslationAuthorship",

    // Tutorial
    "TutorialClickMakingMoney",
    "TutorialOpenClickerBuilding",
    "TutorialCityViewControls",
    "TutorialConstructBuilding",
    "TutorialOpenSuburbBuilding",
    "TutorialSuburbBuildingWindow",
    "TutorialPresentQuickFinder",
    "TutorialFinishTutorial",

    // First launch: welcome pages, clicker tabs, building finder and city window
    "WelcomeTitle",
    "WelcomeText1",
    "WelcomeText2",
    "Continue",
    "FoundCityTitle",
    "FoundCityText",
    "CityNamePlaceholder",
    "ClickerTabClicking",
    "ClickerTabOpportunities",
    "BuildingFinderTitle",
    "SearchPlaceholder",
    "CityWindowTitle",
    "Inhabitants",
    "Buildings",
    "FoundingDate",
    "OpenFinancialBalance",
    "OpenManageCeo",

    // Rewards: daily wheel, mansion improvements, sponsored videos and offers
    "DailyRewardTitle",
    "TurnWheel",
    "manimprv:Fountain",
    "manimprv:Garden",
    "manimprv:Library",
    "manimprv:Pool",
    "manimprv:Greenhouse",
    "manimprv:Observatory",
    "manimprv:Helipad",
    "manimprv:WineCellar",
    "manimprv:Ballroom",
    "manimprv:HedgeMaze",
    "manimprv:GoldenDome",
    "manimprv:PrivateRailway",
    "DemoVideoTitle",
    "DemoVideoMessage",
    "DemoOfferwallTitle",
    "DemoOfferwallMessage",
    "InvitationCopied",
};

}  // namespace bm
