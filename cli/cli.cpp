// The only file that includes CLI11 (it is slow to compile): every subcommand is declared
// here and runs a plain function from its own file.
#include "cli/cli.h"
#include "cli/backup_command.h"
#include "cli/destinations_command.h"
#include "cli/inspect_command.h"
#include "cli/l10n_command.h"
#include "cli/plots_command.h"
#include "cli/save_command.h"
#include "cli/simulate_command.h"
#include "cli/stocks_command.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace bm::cli {

namespace {

// Indented by four: the man page takes two-space lines after "Subcommands:" as commands.
constexpr const char* kExitCodesHelp =
    "Exit codes, the same for every subcommand:\n"
    "    0  done\n"
    "    1  the work failed (the save cannot be read or written, a document was refused,\n"
    "       the save is in use by another Brightmill)\n"
    "    2  bad usage (unknown option, missing or malformed argument)\n"
    "    simulate: 3 the saved city could not be loaded, 4 a play script stopped on a line\n"
    "    the game: 3 no display, 4 no OpenGL 3.3, 5 no font, 6 the screenshot failed,\n"
    "              7 the save cannot be opened\n"
    "    every command: 8 the game's assets were not found";

}  // namespace

// Declares the whole command tree, then parses once. The chosen subcommand's callback runs the
// command during the parse and leaves its exit code in result; without a subcommand the result
// stays empty and play holds what the game needs to start. The option structs are locals that the
// parser and the callbacks hold by reference, so they have to be declared at this level and not in
// an inner block that ends before the parse.
std::optional<int> Run(int argc, char** argv, PlayOptions& play) {
    CLI::App app{"Brightmill: found a city, build it up, run its companies.\n"
                 "Without a subcommand the game starts in a window."};
    app.set_version_flag("--version", std::string("brightmill ") + BRIGHTMILL_VERSION);
    // None or one: none means the game itself.
    app.require_subcommand(0, 1);
    // CLI11 hands the footer down to a subcommand when it is created, so this has to come before
    // the first add_subcommand for their help pages to show the exit codes too.
    app.footer(kExitCodesHelp);

    // Used for the program and for the subcommands that do the work, each with its own
    // CommonOptions, so these options may stand before or after a subcommand's name.
    // PrepareAssetFolder reads --assets from argv itself; declaring it here as well makes the
    // parser accept it and list it in the help.
    auto addCommon = [](CLI::App& command, CommonOptions& options) {
        command.add_option("--data-dir", options.dataDir, "Folder holding saves, settings and logs");
        command.add_option("--culture", options.culture, "Culture and language, e.g. en-US, de-DE, ar-EG");
        command.add_option("--assets", options.assets, "Folder holding the game's assets (default: the installed ones)");
    };
    addCommon(app, play.common);
    app.add_option("--screenshot", play.screenshotFile, "Write the frame to this PNG file and exit");
    // 0 is accepted here, unlike for --measure-idle below, where measuring needs a span above 0.
    app.add_option("--after", play.screenshotAfter, "Seconds to run before the screenshot")->check(CLI::NonNegativeNumber);
    app.add_option("--bench-frames", play.benchFrames, "Time this many frames, print the figures as JSON and exit")
        ->check(CLI::Range(1, 100000));
    app.add_option("--click-plot", play.clickPlot, "Tap this plot once the city shows (smoke tests)");
    app.add_option("--bench-windows", play.benchWindows, "Open this many building windows for --bench-frames")
        ->check(CLI::Range(0, 50));
    app.add_flag("--bench-pan", play.benchPan, "Pan the camera in a slow circle while --bench-frames times frames");
    app.add_option("--bench-cars", play.benchCars, "Fill the streets up to this many cars for --bench-frames")
        ->check(CLI::Range(0, 2000));
    app.add_flag("--print-windows", play.printWindows, "List the open windows' names when the program ends");
    app.add_option("--window", play.windowSize,
                   "Open the window at this size (WIDTHxHEIGHT), neither reading nor keeping the stored one");
    // The three words have to match exactly, capitals included; another word ends the parse as bad
    // usage.
    app.add_option("--start-state", play.startState,
                   "Once the city shows, behave as a window left without focus or minimised (idle measurements)")
        ->check(CLI::IsMember({"focused", "unfocused", "minimised"}));
    app.add_option("--measure-idle", play.measureSeconds,
                   "From one second after the city shows, measure this many seconds, print the process's CPU "
                   "time as JSON and exit")
        ->check(CLI::PositiveNumber);
    app.add_option("--events", play.eventsFile,
                   "Push the synthetic mouse and key events of this script into the window (tests)");
    app.add_option("--tap", play.taps,
                   "Press these interface elements (WINDOW/WIDGET) or plots (plot:NAME), one a second, once the city shows");

    // Keeps the arguments as they were typed, without the program's name. The test on argc makes
    // the range empty, not reversed, when there is not even a name.
    play.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The desktop entry's scheme handler starts "brightmill LINK"; anything else is a typo.
    app.add_option("LINK", play.link, "A brightmill:// invitation link to open")
        ->check([](const std::string& link) {
            // CLI11 takes an empty string as passed and other text as the error message. A
            // mistyped subcommand such as "simulat" lands in this positional, so this is also what
            // refuses it.
            return link.starts_with("brightmill:") ? std::string() : std::string("not a brightmill:// link: ") + link;
        });

    // Fills the same field as the positional, so a link ends up in play.link whichever way it was
    // given.
    app.add_option("--open-link", play.link, "Open this brightmill:// invitation link in the game")
        ->check([](const std::string& link) {
            return link.starts_with("brightmill:") ? std::string() : std::string("not a brightmill:// link: ") + link;
        });

    // Set by the callbacks below and by nothing else, which is how the end of Run tells a finished
    // command from a start of the game.
    std::optional<int> result;

    // l10n: translation table check and the culture's number forms (cli/l10n_command.cpp).
    L10nOptions l10n;
    CLI::App* l10nCommand = app.add_subcommand("l10n", "Check the translation table, print values in the culture's forms");
    // Exactly one is needed: "brightmill l10n" alone is bad usage, not a start of the game.
    l10nCommand->require_subcommand(1);
    CLI::App* l10nCheck = l10nCommand->add_subcommand("check", "List per language the keys without a text");
    addCommon(*l10nCheck, l10n.common);
    // Options given before "l10n" are only stored once the whole line is parsed.
    const auto l10nCommon = [&] {
        // An option given after the subcommand wins and the program's value only fills a gap:
        // "--data-dir A l10n check --data-dir B" uses B, and without the second option it uses A.
        // Assets are not copied, since PrepareAssetFolder scans the line for them whatever their
        // position.
        if (l10n.common.dataDir.empty()) l10n.common.dataDir = play.common.dataDir;
        if (l10n.common.culture.empty()) l10n.common.culture = play.common.culture;
    };
    // The captures are references, so the callback sees the values as parsed and not the empty
    // ones of this moment.
    l10nCheck->callback([&] {
        l10nCommon();
        result = RunL10nCheck(l10n);
    });
    CLI::App* l10nFormat = l10nCommand->add_subcommand("format", "Print one value as the game shows it");
    addCommon(*l10nFormat, l10n.common);
    // The accepted words come from the l10n command's own list, so a kind added there is accepted
    // here without a change.
    l10nFormat->add_option("KIND", l10n.kind, "What the value is")->required()->check(CLI::IsMember(L10nFormatKinds()));
    l10nFormat->add_option("VALUE", l10n.value, "The number (Unix seconds for date)")->required();
    l10nFormat->add_option("--digits", l10n.digits, "Decimals for percent and number")->check(CLI::Range(0, 15));
    l10nFormat->add_flag("--sign", l10n.sign, "A + in front of values of 0 and above");
    l10nFormat->add_flag("--abbrev", l10n.abbrev, "Abbreviated time units");
    l10nFormat->add_option("--max-minutes", l10n.maxMinutes, "Hide seconds from this many minutes on");
    // The shared options have to be filled in before the command runs, since it gets only l10n and
    // never sees play.
    l10nFormat->callback([&] {
        l10nCommon();
        result = RunL10nFormat(l10n);
    });

    // save: the whole save store and settings as one JSON document (cli/save_command.cpp).
    SaveOptions save;
    CLI::App* saveCommand = app.add_subcommand("save", "Export or import the saved game and settings as JSON");
    // As with l10n, the bare group name is bad usage.
    saveCommand->require_subcommand(1);
    CLI::App* saveExport = saveCommand->add_subcommand("export", "Print the save store and settings as JSON");
    addCommon(*saveExport, save.common);
    // Options given before "save" are only stored once the whole line is parsed.
    const auto saveCommon = [&] {
        // The same rule as for l10n: the value closest to the command wins, and an empty one
        // counts as not given.
        if (save.common.dataDir.empty()) save.common.dataDir = play.common.dataDir;
        if (save.common.culture.empty()) save.common.culture = play.common.culture;
    };
    saveExport->callback([&] {
        saveCommon();
        result = RunSaveExport(save);
    });
    CLI::App* saveImport = saveCommand->add_subcommand("import", "Replace the save store and settings from a JSON file");
    addCommon(*saveImport, save.common);
    // Being required, a missing FILE ends the parse before the callback, so an import never starts
    // without a name.
    saveImport->add_option("FILE", save.importFile, "Document written by save export (- for standard input)")->required();
    saveImport->callback([&] {
        saveCommon();
        result = RunSaveImport(save);
    });
    CLI::App* saveInspect = saveCommand->add_subcommand("inspect", "Print the decoded saved game as one JSON document");
    addCommon(*saveInspect, save.common);
    // Inspect has no options of its own, so it borrows the shared part of save and passes on just
    // that.
    saveInspect->callback([&] {
        saveCommon();
        result = RunSaveInspect(save.common);
    });

    // save backups / save restore ID: the copies under DATA/backups (cli/backup_command.cpp).
    BackupOptions backup;
    CLI::App* saveBackups = saveCommand->add_subcommand("backups", "List the save's backups with city, money and time");
    addCommon(*saveBackups, backup.common);
    saveBackups->callback([&] {
        // Only the data folder is taken over, as the backup commands read no other shared option.
        // This also has to happen in the callback: while the tree is being declared play.common
        // has not been filled from the line yet.
        if (backup.common.dataDir.empty()) backup.common.dataDir = play.common.dataDir;
        result = RunSaveBackups(backup);
    });
    // Listing and restoring share one BackupOptions without getting in each other's way, because
    // the save group accepts a single subcommand per run.
    CLI::App* saveRestore = saveCommand->add_subcommand("restore", "Back up the current save, then restore a backup");
    addCommon(*saveRestore, backup.common);
    saveRestore->add_option("ID", backup.id, "The backup's id as listed by save backups")->required();
    saveRestore->callback([&] {
        if (backup.common.dataDir.empty()) backup.common.dataDir = play.common.dataDir;
        result = RunSaveRestore(backup);
    });

    // simulate: a headless launch of the saved city at a clock time (cli/simulate_command.cpp).
    // Values stay text so that bad ones are reported with exit code 2.
    SimulateOptions simulate;
    CLI::App* simulateCommand =
        app.add_subcommand("simulate", "Launch the saved city headless, run game time, save and exit (log on stderr)");
    addCommon(*simulateCommand, simulate.common);
    simulateCommand->add_option("--now", simulate.now, "Clock time of the launch in Unix seconds (default: now)");
    simulateCommand->add_option("--seconds", simulate.seconds, "Game time to run after the load (default: 1)");
    simulateCommand->add_option("--script", simulate.scriptFile, "Play script run against the interface after the load");
    simulateCommand->add_flag("--wait", simulate.wait, "Wait while another Brightmill has the save instead of refusing");
    simulateCommand->add_option("--seed", simulate.seed, "Seed of the game's random source (default: 1)");
    simulateCommand->add_option("--device", simulate.device,
                                "Screen of the headless device: portrait, landscape or WIDTHxHEIGHT pixels (default: portrait)");
    // Lets unknown arguments through the parser so that the callback can name the first one in the
    // command's own style of message. Without it the parse would fail and the callback would not
    // run.
    simulateCommand->allow_extras();
    simulateCommand->callback([&] {
        if (simulate.common.dataDir.empty()) simulate.common.dataDir = play.common.dataDir;
        if (simulate.common.culture.empty()) simulate.common.culture = play.common.culture;
        // Checked before RunSimulate, so a mistyped option stops the run before the city is
        // launched or saved. The return leaves only the callback; the code goes out through
        // result.
        if (!simulateCommand->remaining().empty()) {
            std::cerr << "brightmill simulate: unknown argument " << simulateCommand->remaining().front() << "\n";
            result = kSimulateBadArguments;
            return;
        }
        result = RunSimulate(simulate);
    });

    // plots: the active layout's plots with their buildings, as JSON (cli/plots_command.cpp).
    PlotsOptions plots;
    CLI::App* plotsCommand = app.add_subcommand("plots", "Print the plots of the city layout and their buildings as JSON");
    addCommon(*plotsCommand, plots.common);
    // The layout is read from the saved city, so a data folder given before "plots" has to be
    // filled in first.
    plotsCommand->callback([&] {
        if (plots.common.dataDir.empty()) plots.common.dataDir = play.common.dataDir;
        result = RunPlots(plots);
    });

    // destinations: the airport's destinations with distance, reward and flight times (cli/destinations_command.cpp).
    DestinationsOptions destinations;
    CLI::App* destinationsCommand =
        app.add_subcommand("destinations", "Print every airport destination with distance, reward and flight times as JSON");
    addCommon(*destinationsCommand, destinations.common);
    // Left as given here, with no check attached, so judging the pair is up to RunDestinations.
    destinationsCommand->add_option("--from", destinations.from, "LONGITUDE,LATITUDE instead of the saved city");
    destinationsCommand->add_option("--table", destinations.table, "A destination table file instead of the shipped one");
    destinationsCommand->callback([&] {
        if (destinations.common.dataDir.empty()) destinations.common.dataDir = play.common.dataDir;
        result = RunDestinations(destinations);
    });

    // stocks: the saved copy of the stock table (cli/stocks_command.cpp).
    StocksOptions stocks;
    CLI::App* stocksCommand = app.add_subcommand("stocks", "Download or print the saved stock table");
    stocksCommand->require_subcommand(1);
    const auto stocksCommon = [&] {
        // One helper serves refresh and list, so both work on the saved copy in the same folder.
        if (stocks.common.dataDir.empty()) stocks.common.dataDir = play.common.dataDir;
    };
    CLI::App* stocksRefresh = stocksCommand->add_subcommand("refresh", "Download the stock table into the saved copy now");
    addCommon(*stocksRefresh, stocks.common);
    // Without the option stocks.url keeps its initial value, and the configured address is used.
    stocksRefresh->add_option("--url", stocks.url, "Table address (http, https or file) instead of the configured one");
    stocksRefresh->callback([&] {
        stocksCommon();
        result = RunStocksRefresh(stocks);
    });
    CLI::App* stocksList = stocksCommand->add_subcommand("list", "Print the saved stock table with each holding as JSON");
    addCommon(*stocksList, stocks.common);
    stocksList->callback([&] {
        stocksCommon();
        result = RunStocksList(stocks);
    });

    // The commands run inside this call, so its time is that of the whole command. Only CLI11's
    // parse errors are caught; another exception from a command passes on to the caller. app.exit
    // prints the help, the version or the error, and its various codes for bad input all become
    // kExitBadUsage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version print and succeed; every other parse error is bad usage.
        return app.exit(error) == 0 ? kExitSuccess : kExitBadUsage;
    }
    // Empty after a plain start or one with a link; otherwise the exit code of the subcommand that
    // ran.
    return result;
}

}  // namespace bm::cli
