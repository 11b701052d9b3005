#include "cli/save_command.h"

#include "engine/clock.h"
#include "engine/game_error.h"
#include "platform/atomic_file.h"
#include "platform/data_folder_lock.h"
#include "platform/paths.h"
#include "platform/save_backups.h"
#include "platform/save_database.h"
#include "platform/save_document.h"
#include "platform/save_snapshot.h"
#include "saving/save_value_rules.h"

#include <cmath>
#include <iostream>
#include <iterator>

namespace bm::cli {

namespace {

std::string ReadDocument(const SaveOptions& options, std::istream& standardInput) {
    if (options.importFile == "-") {
        return std::string(std::istreambuf_iterator<char>(standardInput), std::istreambuf_iterator<char>());
    }
    const std::optional<std::string> text = ReadFileIfExists(options.importFile);
    if (!text) throw GameError("FileException: " + options.importFile + " does not exist");
    return *text;
}

}  // namespace

int RunSaveExport(const SaveOptions& options) {
    return RunSaveExport(options, std::cout, std::cerr);
}

int RunSaveExport(const SaveOptions& options, std::ostream& out, std::ostream& err) {
    try {
        // Read without writing: no lock needed, no file left, read-only media work.
        const SaveSnapshot snapshot = ReadSaveSnapshot(DataDirectory(options.common.dataDir));
        out << WriteExportDocument(snapshot.values, snapshot.settings);
        out.flush();
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill save export: " << PlainMessage(error) << "\n";
        return 1;
    }
}

int RunSaveImport(const SaveOptions& options) {
    return RunSaveImport(options, std::cin, std::cout, std::cerr);
}

int RunSaveImport(const SaveOptions& options, std::istream& standardInput, std::ostream& out, std::ostream& err) {
    try {
        SaveDocument document = ParseExportDocument(ReadDocument(options, standardInput));
        // Every value as the next launch will read it: one the game cannot use is refused here,
        // before it can make every later launch end in the critical-error window.
        std::vector<StoredValue> values;
        values.reserve(document.values.size());
        for (const SaveEntry& entry : document.values) values.push_back(entry.stored);
        if (const std::vector<SaveValueProblem> problems = CheckSaveValues(values); !problems.empty()) {
            err << "brightmill save import: refused, nothing was written:\n";
            for (const SaveValueProblem& problem : problems) {
                err << "  value " << QuoteForMessage(problem.key) << " " << problem.reason << "\n";
            }
            return 1;
        }
        // Imported values count as written now, so a cloud copy merges them as the latest.
        const SystemClock clock;
        const auto now = static_cast<std::int64_t>(std::llround(clock.UnixSecondsPrecise() * 1000.0));
        for (SaveEntry& entry : document.values) entry.writtenAtMs = now;

        const std::filesystem::path folder = EnsureDirectory(DataDirectory(options.common.dataDir), "saves");
        // No game or simulation may be running on this save while it is replaced.
        const auto lock = LockDataFolderForTool(folder, "brightmill save import", false);
        const std::filesystem::path databaseFile = folder / kSaveDatabaseFileName;
        // What the import replaces is kept first; a backup that fails is said and never blocks.
        std::error_code missing;
        if (std::filesystem::exists(databaseFile, missing)) {
            try {
                const SaveBackup backup = SaveBackups(folder).Create(databaseFile, clock.UnixSeconds());
                out << "Backed up the current save as " << backup.id << "\n";
            } catch (const std::exception& error) {
                err << "brightmill save import: the current save could not be backed up, importing anyway: "
                    << PlainMessage(error) << "\n";
            }
        }
        const auto database = SaveDatabase::Open(databaseFile);
        database->ReplaceAll(document.values, document.settings);
        out << "Imported " << document.values.size() << " values and " << document.settings.size() << " settings into "
            << database->File().string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "brightmill save import: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
