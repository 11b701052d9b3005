/*
 * Turns the recorded calls into texts in one list, with the argument after a space where there is
 * one, so a test can check both order and values. SetEvents keeps the receiver, through which the
 * test raises events itself.
 */
#pragma once

// An advertising SDK whose events the test fires by hand (from any thread), recording every
// call the game makes on it.

#include "platform/advertising.h"

#include <string>
#include <vector>

namespace bm::test {

class ScriptedAdvertisingSdk final : public AdvertisingSdk {
public:
    void SetEvents(AdvertisingSdkEvents* receiver) override {
        events = receiver;
        calls.push_back(receiver != nullptr ? "SetEvents" : "SetEvents(null)");
    }
    void SetUserId(const std::string& userId) override { calls.push_back("SetUserId " + userId); }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void Init(const std::string& applicationKey) override { calls.push_back("Init " + applicationKey); }
    void SetClientSideCallbacks(bool enabled) override {
        calls.push_back(std::string("SetClientSideCallbacks ") + (enabled ? "true" : "false"));
    }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    // Leaves no entry in the list; it just reports the flag the test sets.
    bool IsOfferwallAvailable() override { return offerwallAvailable; }
    void ShowOfferwall() override { calls.push_back("ShowOfferwall"); }
    void GetOfferwallCredits() override { calls.push_back("GetOfferwallCredits"); }

    // Compares the whole text, argument included: after Init("abc"), Count("Init abc") is 1 and
    // Count("Init") is 0.
    int Count(const std::string& call) const {
        int count = 0;
        for (const std::string& made : calls) count += made == call ? 1 : 0;
        return count;
    }

    // Not owned, and null until SetEvents passes a receiver.
    AdvertisingSdkEvents* events = nullptr;
    std::vector<std::string> calls;
    bool offerwallAvailable = false;
};

}  // namespace bm::test
