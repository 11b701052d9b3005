// The real records of the save through the real codec. The first byte picks the record kind and
// whether the rest is one record or a list; the rest is the JSON, stored as the game stores it.
// Whatever decodes must encode to JSON that decodes to the same JSON again.
#include "cityview/plot_properties.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "features/airplane_properties.h"
#include "fuzz_common.h"
#include "saving/camera_properties.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/settings_properties.h"

namespace {

template <class R>
void Check(std::string_view json, bool list) {
    const std::string stored = bm::StringExtensions::ToBase64(std::string(json));
    if (list) {
        const std::vector<R> records = bm::DecodeList<R>(stored);
        const std::string again = bm::EncodeList(records);
        fuzz::Require(bm::EncodeList(bm::DecodeList<R>(again)) == again);
    } else if (const std::optional<R> record = bm::DecodeRecord<R>(stored)) {
        const std::string written = bm::ToJson(*record);
        fuzz::Require(bm::ToJson(bm::FromJson<R>(written)) == written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view json = fuzz::Text(data + 1, size - 1);
    const bool list = (data[0] & 0x80) != 0;
    fuzz::Door([&] {
        switch (data[0] % 7) {
            case 0: return Check<bm::CityProperties>(json, list);
            case 1: return Check<bm::BuildingProperties>(json, list);
            case 2: return Check<bm::CompanyProperties>(json, list);
            case 3: return Check<bm::AirplaneProperties>(json, list);
            case 4: return Check<bm::PlotProperties>(json, list);
            case 5: return Check<bm::SettingsProperties>(json, list);
            default: return Check<bm::CameraProperties>(json, list);
        }
    });
    return 0;
}
