#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;
class CityScene;
class Random;

// What a sector of the prize wheel pays. The numbers are stored per sector in the scene data.
enum class PrizeType : std::int32_t {
    Cash = 0,
    TwoTickets = 1,
    BuildingPriceReduction = 2,
    DoubleDailyEarnings = 3,
    Blank = 4,
};

std::string_view PrizeTypeName(PrizeType type);
// By enumerator name or number; none for anything else.
std::optional<PrizeType> ParsePrizeType(std::string_view text);

inline constexpr int kWheelSectorCount = 16;
inline constexpr float kWheelSectorDegrees = 22.5f;
// Five whole turns before the chosen position.
inline constexpr float kWheelExtraTurnDegrees = 1800.0f;
inline constexpr double kWheelSpinSeconds = 4.0;
inline constexpr double kWheelAutomaticCloseSeconds = 3.0;
inline constexpr std::string_view kWheelTableAsset = "Scenes/WheelSectors";

// Pictures and sounds of each prize kind.
std::string PrizeIconPath(PrizeType type);   // "Images/Wheel/<type>"
std::string PrizeSoundPath(PrizeType type);  // "Audio/Wheel/<type>.wav" (a file under the asset folder)

// The wheel's arrangement: sector i spans disc angles [22.5 i, 22.5 (i + 1)) degrees, and the
// pointer stands at a fixed angle of the window (degrees, counter-clockwise from the top).
struct WheelTable {
    std::vector<PrizeType> sectors;
    float pointerDegrees = 0.0f;
};

// Lines: "pointer DEGREES" once and "sector ANGLE PRIZE" for each of the 16 sectors, ANGLE a
// multiple of 22.5 below 360 and PRIZE a prize type; "#" starts a comment. GameError naming the
// file and line for a line that names no prize type, carries a bad number or repeats a sector,
// and for a table that misses a sector.
WheelTable ParseWheelTable(std::string_view text, std::string_view fileName);
// The table of the scene data asset; GameError when it is missing or bad.
WheelTable LoadWheelTable(const AssetStore& assets);

// One sector of the wheel, made when the wheel is made.
struct WheelSector {
    PrizeType prizeType = PrizeType::Blank;
    std::string icon;
    // Drawn at creation, Cash sectors only.
    std::int64_t cashPrice = 0;

    // A cash sector draws its prize from the money held now.
    static WheelSector Create(PrizeType type, std::int64_t money, Random& random);
    // money ÷ 2, capped at 2,147,483,647 and raised to at least 100.
    static std::int64_t CashUpperBound(std::int64_t money);
    // x uniformly from 100 to upper − 1 (100 when upper is 100), rounded to its leading digit.
    static std::int64_t DrawCashPrice(std::int64_t money, Random& random);

    // The label: the formatted prize for cash, else the translation of "Prize" + type name.
    std::string GetText(CityScene& scene) const;
    std::int64_t GetCashPrize() const { return cashPrice; }
};

// The smooth start and stop of a spin: f³ (f (6f − 15) + 10), f from 0 to 1.
double SpinEasing(double f);

// Which sector a disc turned by discDegrees shows at the pointer (the disc angle at the
// pointer is pointer − disc, taken modulo 360).
int SectorAtPointer(float discDegrees, float pointerDegrees);

// The rules of one wheel: tickets, the spin and its prizes. It holds no widgets; the window
// that shows it reads the disc angle and the texts after each call.
class FortuneWheel {
public:
    // Draws every cash sector's prize from the scene's random source.
    FortuneWheel(CityScene& scene, const WheelTable& table);

    const std::vector<WheelSector>& Sectors() const { return sectors_; }
    const WheelTable& Table() const { return table_; }

    // Tickets as the game uses them: a stored count below 0 counts as 0.
    std::int32_t Tickets() const;
    bool Turning() const { return started_; }
    // The turn control is usable only while idle with a ticket left.
    bool CanTurn() const { return !started_ && Tickets() > 0; }

    // Takes a ticket and starts a spin; false (and nothing changes) without a ticket.
    bool TurnWheel();

    struct FrameOutcome {
        bool spinEnded = false;
        // The prize given at the end of this frame's spin.
        const WheelSector* prize = nullptr;
        // No ticket is left after the spin: the window closes itself a little later.
        bool closeWindow = false;
    };
    // Advances a spin by the frame's time; at its end gives the prize.
    FrameOutcome Frame(double deltaSeconds);

    // Pays the sector the pointer saw last and returns it.
    const WheelSector& GiveReward();

    float DiscDegrees() const { return discDegrees_; }
    float StartDegrees() const { return startDegrees_; }
    float FinalDegrees() const { return finalDegrees_; }
    double SpinTime() const { return spinTime_; }
    // The sector that entered the pointer's zone last.
    int LastSectorAtPointer() const { return lastSectorAtPointer_; }
    // The sound of the last prize ("" before one).
    const std::string& LastSound() const { return lastSound_; }

private:
    void SetDisc(float degrees);

    CityScene& scene_;
    WheelTable table_;
    std::vector<WheelSector> sectors_;
    bool started_ = false;
    float startDegrees_ = 0.0f;
    float finalDegrees_ = 0.0f;
    float discDegrees_ = 0.0f;
    double spinTime_ = 0.0;
    int lastSectorAtPointer_ = 0;
    std::string lastSound_;
};

}  // namespace bm
