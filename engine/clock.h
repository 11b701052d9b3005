#pragma once

#include <cstdint>

namespace bm {

// The moments the game stores and accepts: 1970-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.
// A stored date-time or a --now outside them is a wrong value, never a moment to count from.
inline constexpr std::int64_t kEarliestUnixSeconds = 0;
inline constexpr std::int64_t kLatestUnixSeconds = 253'402'300'799;
constexpr bool IsMomentInRange(std::int64_t unixSeconds) {
    return unixSeconds >= kEarliestUnixSeconds && unixSeconds <= kLatestUnixSeconds;
}

// a + b and a - b held to the 64-bit range instead of overflowing: every difference of
// moments goes through these, so a damaged value can only give a huge span, never a wrapped one.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b);

// A moment as the game stores it: Unix seconds plus the device's UTC offset at that moment,
// so calendar questions ("is today later than the last save?") use local midnight.
struct DateTime {
    std::int64_t unixSeconds = 0;
    std::int32_t utcOffsetSeconds = 0;

    std::int64_t LocalSeconds() const { return SaturatingAdd(unixSeconds, utcOffsetSeconds); }
    // Unix seconds of the local midnight that starts this moment's day.
    std::int64_t LocalMidnightUnix() const;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Source of wall-clock time. Game code never asks the operating system directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double UnixSecondsPrecise() const = 0;
    virtual std::int32_t UtcOffsetSeconds() const = 0;
    // Called by the scene once per frame with the frame's length.
    virtual void OnFrame(double /*deltaSeconds*/) {}

    std::int64_t UnixSeconds() const;
    DateTime Now() const { return {UnixSeconds(), UtcOffsetSeconds()}; }
};

class SystemClock final : public Clock {
public:
    double UnixSecondsPrecise() const override;
    std::int32_t UtcOffsetSeconds() const override;  // from the TZ of the process
};

// Test and simulation clock: starts where it is told and moves only with frames or Advance.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double unixSeconds = 1'700'000'000.0, std::int32_t utcOffsetSeconds = 0)
        : now_(unixSeconds), offset_(utcOffsetSeconds) {}

    double UnixSecondsPrecise() const override { return now_; }
    std::int32_t UtcOffsetSeconds() const override { return offset_; }
    void OnFrame(double deltaSeconds) override { now_ += deltaSeconds; }

    void Set(double unixSeconds) { now_ = unixSeconds; }
    void Advance(double seconds) { now_ += seconds; }
    void SetUtcOffset(std::int32_t seconds) { offset_ = seconds; }

private:
    double now_;
    std::int32_t offset_;
};

}  // namespace bm
