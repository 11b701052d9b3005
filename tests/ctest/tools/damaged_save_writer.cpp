// Writes an export document into a data folder without the import's checks, so that the
// command-line tests can lay down the damaged saves a crash, an old build or a hand edit may
// leave: damaged_save_writer DOCUMENT DATA_DIR.
#include "platform/atomic_file.h"
#include "platform/save_database.h"
#include "platform/save_document.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: damaged_save_writer DOCUMENT DATA_DIR\n");
        return 2;
    }
    try {
        const auto text = bm::ReadFileIfExists(argv[1]);
        if (!text) throw std::runtime_error("cannot read the document");
        bm::SaveDocument document = bm::ParseExportDocument(*text);
        std::filesystem::create_directories(argv[2]);
        const auto database = bm::SaveDatabase::Open(std::filesystem::path(argv[2]) / bm::kSaveDatabaseFileName);
        database->ReplaceAll(document.values, document.settings);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "damaged_save_writer: %s\n", error.what());
        return 1;
    }
}
