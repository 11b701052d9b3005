#pragma once

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "support/temp_directory.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bm::test {

// One device: its data folder with the save database, a manual clock that stamps writes and a
// log, from which desktop save stores are opened (optionally with a sync folder).
struct DeviceFixture {
    TempDirectory dataDirectory;
    ManualClock clock;
    Log log;
    LogCapture logCapture{log};

    std::filesystem::path DatabaseFile() const { return dataDirectory / kSaveDatabaseFileName; }
    std::shared_ptr<SaveDatabase> OpenDatabase(SaveDatabaseOptions options = {}) const;
    // A store over this device's database, initialised (callback run synchronously).
    // signedIn tells which callback ran.
    std::unique_ptr<SqliteSaveStore> OpenStore(const std::filesystem::path& syncFolder = {}, bool* signedIn = nullptr);
};

// The superuser ignores file permissions while it holds CAP_DAC_OVERRIDE (CI runs as root):
// this drops that capability from the effective set for the scope, so the permissions bind.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Reads a whole file (empty when missing).
std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, const std::string& contents);

}  // namespace bm::test
