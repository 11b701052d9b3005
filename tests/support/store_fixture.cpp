/*
 * Opens a test device's save database and the stores over it, and moves whole files between disk
 * and strings as raw bytes.
 */
#include "support/store_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bm::test {

std::shared_ptr<SaveDatabase> DeviceFixture::OpenDatabase(SaveDatabaseOptions options) const {
    return SaveDatabase::Open(DatabaseFile(), options);
}

std::unique_ptr<SqliteSaveStore> DeviceFixture::OpenStore(const std::filesystem::path& syncFolder, bool* signedIn) {
    SqliteSaveStoreOptions options;
    // The store gets pointers to this fixture's clock and log, so the fixture has to outlive it.
    options.clock = &clock;
    options.syncFolder = syncFolder;
    options.log = &log;
    auto store = std::make_unique<SqliteSaveStore>(OpenDatabase(), options);
    bool loaded = false;
    store->Initialise([&] { loaded = true; }, [&] { loaded = false; });
    // Read straight after Initialise, so the answer is right because one of the two callbacks has
    // already run by then.
    if (signedIn != nullptr) *signedIn = loaded;
    return store;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void WriteWholeFile(const std::filesystem::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace bm::test
