#pragma once

#include "platform/browser.h"

namespace bm {

class Log;

// The desktop's browser: http and https addresses go to SDL's URL opener (the desktop's default
// handler, started without a shell); anything else is refused and logged.
class SdlBrowser final : public Browser {
public:
    void SetLog(Log* log) { log_ = log; }
    bool OpenUrl(const std::string& url) override;

private:
    Log* log_ = nullptr;
};

}  // namespace bm
