#pragma once

#include <string>

namespace bm {
class CityScene;
}

namespace bm::services {

// Configuration keys ([services]) of the city upload: the form service's base address and the
// form's id. Without both the upload only logs that it is not configured.
inline constexpr const char* kCityUploadFormUrlService = "city_upload_form_url";
inline constexpr const char* kCityUploadFormIdService = "city_upload_form_id";

// The three form fields, in order: the city's name, the Base64 record of its location and a
// placeholder, as an application/x-www-form-urlencoded body.
std::string CityUploadForm(const CityScene& scene);

// Posts the city's name and location to BASE/forms/d/e/FORMID/formResponse in the background
// (https only; plain http only to 127.0.0.1 or localhost). On the answer it logs
// "Form upload complete!", or the error as an error. False, having sent nothing, when the form
// is not configured, refused or there is no city record.
bool UploadToGoogleSheets(CityScene& scene);

}  // namespace bm::services
