/*
 * Keeps the player's desktop switches as a copy in memory backed by the settings store. Values are
 * clamped both when read and when set, so the copy stays within the permitted ranges. A setter
 * updates the copy, then Store writes the key, flushes and applies the copy to the attached
 * services, if there are any.
 */
#include "cityview/desktop_settings.h"

#include "cityview/window_placement.h"
#include "economy/money_manager.h"
#include "engine/services.h"
#include "platform/device_info.h"
#include "platform/save_store.h"

#include <algorithm>

namespace bm {

namespace {

// A stored number of the wrong type reads as missing: the default.
std::int32_t ReadInt(const SettingsStore& store, const char* key, std::int32_t fallback) {
    return store.HasKey(key) ? store.GetInt(key, fallback) : fallback;
}

}  // namespace

std::int32_t ClampInterfaceScale(std::int32_t percent) {
    return std::clamp(percent, kMinInterfaceScalePercent, kMaxInterfaceScalePercent);
}

// Rounds up to the next cap on offer: 45 becomes 60, 60 stays 60, and -5 becomes 0, meaning no
// cap. The search relies on kFrameCaps listing its positive caps in ascending order.
std::int32_t ClampFrameCap(std::int32_t framesPerSecond) {
    if (framesPerSecond <= 0) return 0;
    for (std::int32_t cap : kFrameCaps) {
        if (cap > 0 && framesPerSecond <= cap) return cap;
    }
    // Reached only above the largest positive cap: 144 ends up as 120.
    return 120;
}

// The clamp to 0..2 comes before the cast, so a stray stored number such as 7 turns into the
// notation with value 2.
NumberNotation ClampNumberNotation(std::int32_t notation) {
    return static_cast<NumberNotation>(std::clamp(notation, 0, 2));
}

std::int32_t ClampQualityLevel(std::int32_t level) {
    return std::clamp(level, 0, kGraphicsLevels - 1);
}

// Nothing is applied yet, as services_ is still null until Attach.
DesktopSettings::DesktopSettings(SettingsStore& store) : store_(store), values_(Read(store)) {}

// The freshly built values supply several of the fallbacks, so those defaults are kept in the
// struct alone. Clamped results are not written back to the store.
DesktopSettingsValues DesktopSettings::Read(const SettingsStore& store) {
    DesktopSettingsValues values;
    values.interfaceScalePercent =
        ClampInterfaceScale(ReadInt(store, kInterfaceScaleKey, values.interfaceScalePercent));
    values.fullscreen = GetPlacementSetting(store, kWindowFullscreenKey) != 0;
    values.vsync = ReadInt(store, kVsyncKey, 1) != 0;
    values.frameCap = ClampFrameCap(ReadInt(store, kFrameCapKey, values.frameCap));
    values.lowPowerWhenUnfocused = ReadInt(store, kLowPowerKey, 1) != 0;
    values.numberNotation = ClampNumberNotation(ReadInt(store, kNumberNotationKey, 0));
    values.qualityLevel = ClampQualityLevel(ReadInt(store, kQualityLevelKey, values.qualityLevel));
    return values;
}

// The caller must have updated values_ beforehand: Apply reads that copy, not the value passed
// here.
void DesktopSettings::Store(const char* key, std::int32_t value) {
    store_.SetInt(key, value);
    store_.Flush();
    Apply();
}

void DesktopSettings::SetInterfaceScale(std::int32_t percent) {
    values_.interfaceScalePercent = ClampInterfaceScale(percent);
    Store(kInterfaceScaleKey, values_.interfaceScalePercent);
}

void DesktopSettings::SetFullscreen(bool on) {
    values_.fullscreen = on;
    Store(kWindowFullscreenKey, on ? 1 : 0);
}

void DesktopSettings::SetVsync(bool on) {
    values_.vsync = on;
    Store(kVsyncKey, on ? 1 : 0);
}

void DesktopSettings::SetFrameCap(std::int32_t framesPerSecond) {
    values_.frameCap = ClampFrameCap(framesPerSecond);
    Store(kFrameCapKey, values_.frameCap);
}

void DesktopSettings::SetLowPowerWhenUnfocused(bool on) {
    values_.lowPowerWhenUnfocused = on;
    Store(kLowPowerKey, on ? 1 : 0);
}

void DesktopSettings::SetNumberNotation(NumberNotation notation) {
    values_.numberNotation = ClampNumberNotation(static_cast<std::int32_t>(notation));
    Store(kNumberNotationKey, static_cast<std::int32_t>(values_.numberNotation));
}

void DesktopSettings::SetQualityLevel(std::int32_t level) {
    values_.qualityLevel = ClampQualityLevel(level);
    Store(kQualityLevelKey, values_.qualityLevel);
}

// Passing null detaches: later changes are still stored but reach no scene. The services must
// outlive the attachment, since only the pointer is kept.
void DesktopSettings::Attach(Services* services) {
    services_ = services;
    Apply();
}

double DesktopSettings::FrameSeconds() const {
    // A cap of 60 gives 1/60, about 0.0167 seconds; the test also keeps a cap of 0 out of the
    // division.
    return values_.frameCap > 0 ? 1.0 / static_cast<double>(values_.frameCap) : 0.0;
}

void DesktopSettings::Apply() const {
    if (services_ == nullptr) return;
    if (auto* device = services_->Find<DeviceInfo>()) {
        device->interfaceScale = values_.InterfaceScale();
        device->qualityLevel = values_.qualityLevel;
    }
    // Apply runs after every stored switch, so the comparison keeps an unrelated change, such as
    // vsync, from rewriting the money counter.
    if (auto* formatting = services_->Find<MathUtils>();
        formatting != nullptr && formatting->GetNumberNotation() != values_.numberNotation) {
        formatting->SetNumberNotation(values_.numberNotation);
        // The counter keeps its text until the money changes: it is written anew now.
        if (auto* money = services_->Find<MoneyManager>()) money->UpdateMoneyCounter();
    }
}

}  // namespace bm
