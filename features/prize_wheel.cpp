/*
 * Parses the prize wheel's table and runs its spins. FortuneWheel makes its sectors once, fixing
 * the cash amounts from the money held at that time. TurnWheel takes a ticket and draws the target
 * angle; Frame then moves the disc there over several calls and pays through GiveReward when the
 * spin ends. The prize is decided by the sector under the pointer at the final angle, which
 * SetDisc keeps in step with the disc.
 */
#include "features/prize_wheel.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/random.h"
#include "platform/audio.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace bm {

namespace {

// Indexed by the value of PrizeType, so the order must match the enum. The same words name table
// entries, asset paths and translation keys, so a changed name affects all of these.
constexpr std::array<std::string_view, 5> kPrizeTypeNames{"Cash", "TwoTickets", "BuildingPriceReduction",
                                                          "DoubleDailyEarnings", "Blank"};
constexpr std::int64_t kCashFloor = 100;
constexpr std::int64_t kCashCeiling = 2'147'483'647;

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

[[noreturn]] void Fail(std::string_view fileName, int line, const std::string& problem) {
    throw GameError("WheelTableException: " + std::string(fileName) + ":" + std::to_string(line) + ": " + problem);
}

}  // namespace

// A value outside the enum reads as "Blank"; a negative one becomes a huge index and fails the
// same test.
std::string_view PrizeTypeName(PrizeType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kPrizeTypeNames.size() ? kPrizeTypeNames[index] : std::string_view("Blank");
}

// "TwoTickets" and "1" mean the same prize; the spelling must match exactly, including case.
std::optional<PrizeType> ParsePrizeType(std::string_view text) {
    for (std::size_t i = 0; i < kPrizeTypeNames.size(); ++i) {
        if (text == kPrizeTypeNames[i] || text == std::to_string(i)) return static_cast<PrizeType>(i);
    }
    return std::nullopt;
}

std::string PrizeIconPath(PrizeType type) { return "Images/Wheel/" + std::string(PrizeTypeName(type)); }
std::string PrizeSoundPath(PrizeType type) { return "Audio/Wheel/" + std::string(PrizeTypeName(type)) + ".wav"; }

WheelTable ParseWheelTable(std::string_view text, std::string_view fileName) {
    WheelTable table;
    // Empty entries tell a sector not yet given from one given as Blank, which the checks for
    // repeated and absent sectors need.
    std::vector<std::optional<PrizeType>> sectors(kWheelSectorCount);
    bool pointerSeen = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cut before the line is split into words, so a comment may also follow an entry on its
        // line.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty()) continue;
        if (parts[0] == "pointer") {
            if (parts.size() != 2) Fail(fileName, number, "expected \"pointer DEGREES\"");
            const auto degrees = ParseNumber(parts[1]);
            if (!degrees) Fail(fileName, number, "bad number \"" + parts[1] + "\"");
            table.pointerDegrees = *degrees;
            pointerSeen = true;
            continue;
        }
        if (parts[0] != "sector" || parts.size() != 3) Fail(fileName, number, "expected \"sector ANGLE PRIZE\"");
        const auto angle = ParseNumber(parts[1]);
        if (!angle) Fail(fileName, number, "bad number \"" + parts[1] + "\"");
        // Multiples of 22.5 divide exactly in float: 67.5 gives slot 3, while 30 gives 1.33 and is
        // refused. The check below must come before slot is used as an index.
        const float slot = *angle / kWheelSectorDegrees;
        if (slot < 0.0f || slot >= static_cast<float>(kWheelSectorCount) || slot != std::floor(slot)) {
            Fail(fileName, number, "angle " + parts[1] + " is not a multiple of 22.5 below 360");
        }
        const auto prize = ParsePrizeType(parts[2]);
        if (!prize) Fail(fileName, number, "\"" + parts[2] + "\" names no prize type");
        auto& sector = sectors[static_cast<std::size_t>(slot)];
        if (sector) Fail(fileName, number, "the sector at " + parts[1] + " is given twice");
        sector = *prize;
    }
    // Copies in slot order, so the sector lines may come in any order. By now number is the last
    // line read, and errors about the whole table carry that number.
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        if (!sectors[i]) {
            std::ostringstream angle;
            angle << static_cast<float>(i) * kWheelSectorDegrees;
            Fail(fileName, number, "no sector at " + angle.str());
        }
        table.sectors.push_back(*sectors[i]);
    }
    if (!pointerSeen) Fail(fileName, number, "no pointer line");
    return table;
}

WheelTable LoadWheelTable(const AssetStore& assets) {
    const auto text = assets.ReadText(kWheelTableAsset);
    if (!text) throw GameError("WheelTableException: the asset " + std::string(kWheelTableAsset) + " is missing");
    return ParseWheelTable(*text, kWheelTableAsset);
}

// Money of 1,000 gives 500; 150 gives 75, raised to 100, as are zero and negative amounts.
std::int64_t WheelSector::CashUpperBound(std::int64_t money) {
    return std::clamp(money / 2, kCashFloor, kCashCeiling);
}

std::int64_t WheelSector::DrawCashPrice(std::int64_t money, Random& random) {
    const std::int64_t upper = CashUpperBound(money);
    const std::int64_t x = random.Range64(kCashFloor, upper);
    return numeric::RoundToLeadingDigit(x);
}

WheelSector WheelSector::Create(PrizeType type, std::int64_t money, Random& random) {
    WheelSector sector;
    sector.prizeType = type;
    sector.icon = PrizeIconPath(type);
    // Other prize types take nothing from the random source, so the number of draws depends on how
    // many cash sectors the table has.
    if (type == PrizeType::Cash) sector.cashPrice = DrawCashPrice(money, random);
    return sector;
}

std::string WheelSector::GetText(CityScene& scene) const {
    if (prizeType == PrizeType::Cash) return FormatMoneyForCounter(scene, cashPrice);
    return scene.Translate("Prize" + std::string(PrizeTypeName(prizeType)));
}

// Speed is zero at both ends. At f = 0.25 the result is about 0.10, at 0.5 exactly 0.5, and at 1
// exactly 1.
double SpinEasing(double f) { return f * f * f * (f * (6.0 * f - 15.0) + 10.0); }

int SectorAtPointer(float discDegrees, float pointerDegrees) {
    float local = std::fmod(pointerDegrees - discDegrees, 360.0f);
    // std::fmod keeps the sign of its first argument, so negative angles are lifted into the
    // circle. A tiny negative one can round to 360 itself, which would give index 16; the clamp
    // below holds it at 15.
    if (local < 0.0f) local += 360.0f;
    const int index = static_cast<int>(std::floor(local / kWheelSectorDegrees));
    return std::clamp(index, 0, kWheelSectorCount - 1);
}

// Keeps its own copy of the table. Prizes do not follow later changes in money. SetDisc comes last
// so that the sector under the pointer is right before the first spin.
FortuneWheel::FortuneWheel(CityScene& scene, const WheelTable& table) : scene_(scene), table_(table) {
    const std::int64_t money = scene_.MoneyLedger().Money();
    sectors_.reserve(table_.sectors.size());
    for (const PrizeType type : table_.sectors) sectors_.push_back(WheelSector::Create(type, money, scene_.GetRandom()));
    SetDisc(0.0f);
}

std::int32_t FortuneWheel::Tickets() const { return std::max(scene_.Persistence().WheelTickets(), 0); }

// The ticket is paid at the start of the spin, not at its end. A call during a spin returns false
// before touching the tickets.
bool FortuneWheel::TurnWheel() {
    if (started_) return false;
    SaveLoadManager& persistence = scene_.Persistence();
    if (persistence.WheelTickets() <= 0) return false;
    persistence.SetWheelTickets(persistence.WheelTickets() - 1);
    spinTime_ = 0.0;
    Random& random = scene_.GetRandom();
    const float a = static_cast<float>(random.Range(0, kWheelSectorCount)) * kWheelSectorDegrees;
    const float u = random.Range(0.0f, kWheelSectorDegrees);
    // An absolute angle, not a step from the current one. With a = 67.5 and u = 10 it is -1877.5;
    // for a pointer at 0 that leaves 77.5 modulo 360, which is sector 3. The extra turns are whole
    // and do not change the sector.
    finalDegrees_ = -(a + u + kWheelExtraTurnDegrees);
    started_ = true;
    return true;
}

FortuneWheel::FrameOutcome FortuneWheel::Frame(double deltaSeconds) {
    FrameOutcome outcome;
    if (!started_) return outcome;
    double t = spinTime_ + deltaSeconds;
    bool ended = false;
    // A frame landing exactly on 4 seconds does not end the spin; the next one does. The second
    // test also ends it once the eased angle equals the target.
    if (t > kWheelSpinSeconds || discDegrees_ == finalDegrees_) {
        // Pins the time so that a long frame, say 3.9 + 0.5 seconds, still stops the disc at the
        // target instead of passing it.
        t = kWheelSpinSeconds;
        ended = true;
    }
    spinTime_ = t;
    const double f = std::min(t / kWheelSpinSeconds, 1.0);
    const double e = SpinEasing(f);
    // Must run before GiveReward, which pays the sector this call finds under the pointer.
    SetDisc(static_cast<float>(startDegrees_ + (finalDegrees_ - startDegrees_) * e));
    if (ended) {
        started_ = false;
        // Keeps its sign: the next spin starts from the same orientation.
        startDegrees_ = std::fmod(finalDegrees_, 360.0f);
        outcome.spinEnded = true;
        // Points into sectors_, which does not change after construction, so the pointer holds for
        // the life of the wheel.
        outcome.prize = &GiveReward();
        // Read after the prize is given: a last ticket that wins TwoTickets leaves 2, and the
        // window stays open.
        outcome.closeWindow = Tickets() <= 0;
    }
    return outcome;
}

// Each call pays again, with no check for a running spin; Frame calls it once per spin.
const WheelSector& FortuneWheel::GiveReward() {
    const WheelSector& sector = sectors_.at(static_cast<std::size_t>(lastSectorAtPointer_));
    SaveLoadManager& persistence = scene_.Persistence();
    switch (sector.prizeType) {
        case PrizeType::Cash:
            scene_.MoneyLedger().AddMoney(sector.cashPrice, true);
            break;
        case PrizeType::TwoTickets:
            // A negative stored count is treated as 0 first, so the player ends with 2 tickets,
            // not fewer.
            persistence.SetWheelTickets(std::max(persistence.WheelTickets(), 0) + 2);
            break;
        case PrizeType::BuildingPriceReduction:
            // Passes a fixed factor instead of building on the current one; the earnings
            // multiplier below does the same.
            persistence.SetBuildingCostsReduction(0.5f);
            break;
        case PrizeType::DoubleDailyEarnings:
            persistence.SetEarningsMultiplier(2.0f);
            break;
        case PrizeType::Blank:
            break;
    }
    lastSound_ = PrizeSoundPath(sector.prizeType);
    // The sound service is optional. The prize is already given by this point, and lastSound_ is
    // set even when nothing plays.
    if (SoundEffects* sounds = scene_.GetServices().Find<SoundEffects>()) sounds->Play(lastSound_);
    return sector;
}

// The only place that writes discDegrees_, so the stored sector cannot lag behind the angle.
void FortuneWheel::SetDisc(float degrees) {
    discDegrees_ = degrees;
    // The zone remembers the sector that entered it last; sweeping past others changes it.
    lastSectorAtPointer_ = SectorAtPointer(discDegrees_, table_.pointerDegrees);
}

}  // namespace bm
