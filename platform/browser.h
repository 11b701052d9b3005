#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bm {

class Log;

// The device's web browser. Only http and https addresses are opened; anything else is
// refused (and logged), so text from outside never names a local program or file.
class Browser {
public:
    virtual ~Browser() = default;
    // False when the address was refused or could not be handed on.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// Headless runs: every address is logged, nothing opens.
class LogBrowser final : public Browser {
public:
    explicit LogBrowser(Log& log) : log_(log) {}
    bool OpenUrl(const std::string& url) override;

private:
    Log& log_;
};

// http:// or https:// (any case) followed by a host, with no control characters or blanks.
bool IsWebAddress(std::string_view url);
// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string PercentEncode(std::string_view text);

}  // namespace bm
