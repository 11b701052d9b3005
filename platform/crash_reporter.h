#pragma once

#include <string>

namespace bm {

// The crash reporter of the online services: what it knows of the player goes into the report
// written when the program crashes.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void SetUserId(const std::string& userId) = 0;
};

// Keeps the id (tests, headless runs).
class MemoryCrashReporter final : public CrashReporter {
public:
    void SetUserId(const std::string& id) override { userId = id; }
    std::string userId;
};

}  // namespace bm
