/*
 * Sends the city's name and location to a web form as a background POST. The upload first checks
 * configuration, address, HTTP client and city record, and creates nothing in the scene until all
 * of them pass. A temporary node then owns the running transfer, which ties the request to the
 * scene's lifetime; the answer is logged and the node removed.
 */
#include "services/city_upload.h"

#include "cityview/city_scene.h"
#include "engine/behavior.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/browser.h"
#include "platform/config.h"
#include "platform/http_client.h"
#include "platform/realtime_database.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/save_load_manager.h"

#include <memory>
#include <utility>

namespace bm::services {

namespace {

constexpr double kUploadTimeoutSeconds = 20.0;

// Holds the request while it runs: the scene going cancels it with the node.
class CityUploadBehavior final : public Behavior {
public:
    // The transfer is still null if the node goes before the request was stored.
    void OnDestroy() override {
        if (transfer) transfer->Cancel();
    }
    std::shared_ptr<HttpTransfer> transfer;
};

// Only the value is encoded, so an ampersand or equals sign in a city's name cannot split the form
// body; field names must already be fit for a form.
std::string Field(const char* name, const std::string& value) {
    return std::string(name) + "=" + PercentEncode(value);
}

}  // namespace

std::string CityUploadForm(const CityScene& scene) {
    const std::optional<CityProperties>& city = scene.Persistence().cityProperties;
    const std::string name = city ? city->name : std::string();
    const std::string location = EncodeRecord(city ? city->location : CityLocation{});
    return Field("entry.282984664", name) + "&" + Field("entry.1194587939", location) + "&" +
           Field("entry.1760927312", "Placeholder");
}

bool UploadToGoogleSheets(CityScene& scene) {
    Log& log = scene.GetLog();
    const GameConfig* config = scene.GetServices().Find<GameConfig>();
    const std::string base = config != nullptr ? config->Service(kCityUploadFormUrlService) : std::string();
    const std::string formId = config != nullptr ? config->Service(kCityUploadFormIdService) : std::string();
    if (base.empty() || formId.empty()) {
        log.Info("City upload is not configured: nothing sent");
        return false;
    }
    std::string problem;
    // The address is checked first and explains its own refusal, so an empty explanation below
    // means the form id failed. A slash is refused to keep the id a single path segment.
    if (!CheckDatabaseAddress(base, problem) || !IsDatabasePath(formId) || formId.find('/') != std::string::npos) {
        log.Warning("City upload refused: " + (problem.empty() ? std::string("the form id is malformed") : problem));
        return false;
    }
    HttpClient* http = scene.GetServices().Find<HttpClient>();
    if (http == nullptr || !scene.Persistence().cityProperties) {
        log.Info("City upload skipped: no HTTP client or no city yet");
        return false;
    }
    // Trailing slashes go, so a base ending in one does not produce a double slash before the form
    // path.
    std::string address = base;
    while (!address.empty() && address.back() == '/') address.pop_back();
    HttpRequest request;
    request.url = address + "/forms/d/e/" + formId + "/formResponse";
    request.method = "POST";
    request.body = CityUploadForm(scene);
    request.contentType = "application/x-www-form-urlencoded";
    request.timeoutSeconds = kUploadTimeoutSeconds;
    request.allowFiles = false;
    // The check above covered only the configured address, so an answer may not send the request
    // on to another one.
    request.followRedirects = false;
    Node& node = scene.CreateNode("CityUpload");
    auto& upload = node.AddBehavior<CityUploadBehavior>();
    // The callback holds references to the node and the log, so it relies on the cancel in
    // OnDestroy if the scene goes first.
    upload.transfer = http->Send(request, scene.Queue(), [&node, &log](const HttpResponse& response) {
        if (response.ok) {
            log.Info("Form upload complete!");
        } else {
            log.Error("City upload failed: " + response.error);
        }
        node.Destroy();
    });
    // True means the request was started; whether it succeeded shows only in the log.
    return true;
}

}  // namespace bm::services
