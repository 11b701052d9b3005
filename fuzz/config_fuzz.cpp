// The configuration file (brightmill.toml), as the player's own file over the shipped one.
#include "fuzz_common.h"
#include "platform/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        // Only HOME resolves and every other name is unset, so a result depends on the input alone
        // and not on the machine's environment.
        const auto environment = [](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") return std::string("/home/player");
            return std::nullopt;
        };
        bm::ConfigReport report;
        bm::GameConfig config;
        bm::ApplyConfigText(config, fuzz::Text(data, size), "/config/brightmill.toml", environment, report);
        fuzz::Require(config.syncFolder.empty() || config.syncFolder.is_absolute());
        // However long a line of the input is, a warning about it stays below 400 bytes.
        for (const std::string& warning : report.warnings) fuzz::Require(warning.size() < 400);
    });
    return 0;
}
