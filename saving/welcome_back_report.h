#pragma once

#include "economy/money_book.h"

#include <cstdint>
#include <string_view>

namespace bm {

// The device-local switch of the welcome-back report: 1 (the default) shows it, 0 does not.
inline constexpr std::string_view kWelcomeBackReportSetting = "welcomeBackReport";
// Shorter absences than this are not worth a report.
inline constexpr std::int64_t kWelcomeBackAfterSeconds = 60;

// What an offline catch-up did: how long the game was away and how much of it was credited,
// the money before and after, and the ledger's book of the catch-up.
struct WelcomeBackReport {
    std::int64_t elapsedSeconds = 0;
    std::int64_t creditedSeconds = 0;
    std::int64_t moneyBefore = 0;
    std::int64_t moneyAfter = 0;
    MoneyBook book;

    bool Capped() const { return elapsedSeconds > creditedSeconds; }
    bool WorthShowing() const { return elapsedSeconds > kWelcomeBackAfterSeconds; }
};

}  // namespace bm
