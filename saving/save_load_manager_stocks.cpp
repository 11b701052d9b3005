// The saved copy of the stock table: written after each successful download, read when the
// download fails or the list window finds no network.

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "features/stock_data.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include <exception>

namespace bm {

namespace {

// Downloads may finish in scenes whose launch load never ran (tools, tests of single rules).
SaveValue<std::string>& Bind(SaveValue<std::string>& value, CityScene& scene) {
    if (!value.Bound()) {
        value = SaveValue<std::string>(scene.GetSaveStore(), std::string(kStockDataKey), ConflictPolicy::Latest,
                                       std::string());
    }
    return value;
}

}  // namespace

void SaveLoadManager::SaveStockData() {
    StockData& data = scene_.Stocks();
    const std::string copy = data.stocks ? EncodeStockCopy(*data.stocks) : std::string();
    SaveValue<std::string>& value = Bind(stockDataSave_, scene_);
    if (value.Get() != copy) value.Set(copy);
}

void SaveLoadManager::LoadStockData() {
    StockData& data = scene_.Stocks();
    try {
        std::optional<std::vector<Stock>> copy =
            DecodeStockCopy(Bind(stockDataSave_, scene_).Get(), data.HoldingStore());
        if (copy) data.Replace(std::move(*copy));
    } catch (const std::exception& error) {
        scene_.GetLog().Error("The saved copy of the stock table could not be read; the list stays as it was: " +
                              std::string(error.what()));
    }
}

}  // namespace bm
