#pragma once

#include <optional>
#include <string>

namespace bm {

// Whether the operating system shows its night (dark) look. The city's interface manager asks
// it once a second; an answer that throws counts as the light look.
class NightMode {
public:
    virtual ~NightMode() = default;
    virtual bool IsDarkMode() = 0;
};

// The answer of BRIGHTMILL_COLOR_SCHEME: "dark" or "light"; none for any other value or none.
std::optional<bool> ColorSchemeFromEnvironment();

// The headless answer: BRIGHTMILL_COLOR_SCHEME when set, else light; `night on|off` overrides it.
class FixedNightMode final : public NightMode {
public:
    FixedNightMode() : dark_(ColorSchemeFromEnvironment().value_or(false)) {}
    explicit FixedNightMode(bool dark) : dark_(dark) {}
    bool IsDarkMode() override { return dark_; }
    void Set(bool dark) { dark_ = dark; }

private:
    bool dark_;
};

}  // namespace bm
