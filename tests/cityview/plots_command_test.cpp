/*
 * Checks the JSON list of plots that the command line prints. The first tests build a city in
 * memory and pass it to PlotsJson; the folder tests run the whole command on a temporary data
 * folder and parse its output. Between runs they write settings and records into the save
 * database, so each run shows what the newly stored data changes. They also check that the command
 * leaves the folder as it found it.
 */
#include "cli/plots_command.h"

#include "platform/save_database.h"
#include "saving/record_codec.h"
#include "support/city_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bm {
namespace {

TEST(PlotsCommandTest, ListsThePlotsWithTheirDefaultsAndBuildings) {
    test::CityWorld world;
    world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/S"}}}));
    world.AddBoxModel("B/S", 8, 8);
    world.AddBoxModel("B/Park", 8, 8);
    // The plots are created out of number order, and the list must keep this order instead of
    // sorting by name. They cover the three states of a plot: default building, placed building
    // and empty.
    world.Create({test::MakePlot("Plot (2)", {10.5f, 0, -4}, 12, 10, 90, "Park", "B/Park"),
                  test::MakePlot("Plot (1)", {0.1f, 0, 3}, 10, 10), test::MakePlot("Plot (3)", {20, 0, 0}, 10, 10)});
    world.Launch();
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 2);

    const nlohmann::json plots = nlohmann::json::parse(cli::PlotsJson(world.City()));
    ASSERT_TRUE(plots.is_array());
    ASSERT_EQ(plots.size(), 3u);
    EXPECT_EQ(plots[0]["id"], "Plot (2)");
    EXPECT_EQ(plots[0]["x"], 10.5);
    EXPECT_EQ(plots[0]["z"], -4);
    EXPECT_EQ(plots[0]["sizeX"], 12);
    EXPECT_EQ(plots[0]["sizeZ"], 10);
    EXPECT_NEAR(plots[0]["rotationY"].get<double>(), 90.0, 1e-3);
    EXPECT_EQ(plots[0]["defaultBuilding"], "Park");
    EXPECT_EQ(plots[0]["building"]["buildingType"], 9);
    EXPECT_EQ(plots[1]["id"], "Plot (1)");
    // 0.1f widened to double is about 0.1000000015, which is not equal to 0.1, so this passes only
    // if the float is written with its own few digits.
    EXPECT_EQ(plots[1]["x"], 0.1) << "single-precision positions print in their short form";
    EXPECT_TRUE(plots[1]["defaultBuilding"].is_null());
    EXPECT_EQ(plots[1]["building"],
              nlohmann::json::parse(ToJson(world.Persistence().GetBuildingProperties("Plot (1)"))));
    EXPECT_EQ(plots[1]["building"]["level"], 2);
    // A field without a value is left out of the building object, whereas an empty plot keeps its
    // "building" key with null.
    EXPECT_FALSE(plots[1]["building"].contains("currentProblem"));
    EXPECT_TRUE(plots[2]["building"].is_null());
}

TEST(PlotsCommandTest, EmptyCityIsAnEmptyList) {
    test::CityWorld world;
    world.Create(std::vector<ScenePlot>{});
    world.Launch();
    EXPECT_EQ(nlohmann::json::parse(cli::PlotsJson(world.City())), nlohmann::json::array());
}

class PlotsDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("brightmill-plots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, because the tests count on an
        // empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the command on the folder and checks its exit code. Output is parsed only when success
    // is expected; otherwise the result is a null JSON value.
    nlohmann::json Run(int expectedExit = 0) {
        std::ostringstream out;
        std::ostringstream err;
        cli::PlotsOptions options;
        options.common.dataDir = folder.string();
        EXPECT_EQ(cli::RunPlots(options, out, err), expectedExit) << err.str();
        return expectedExit == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json();
    }

    std::filesystem::path folder;
};

TEST_F(PlotsDataFolderTest, FreshFolderShowsTheCurrentLayoutAndCreatesNothing) {
    const nlohmann::json plots = Run();
    ASSERT_TRUE(plots.is_array());
    EXPECT_FALSE(plots.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(PlotsDataFolderTest, StoredRecordsAndTheFirstVersionPlayedAreRead) {
    // Taken before any database exists, as the baseline that the legacy layout must differ from.
    const nlohmann::json current = Run();
    {
        // The inner block lets go of the database before Run opens the same file.
        const auto database = SaveDatabase::Open(folder / kSaveDatabaseFileName);
        database->WriteSettings({StoredSetting{"firstVersionPlayed", SettingType::Text, std::string("1.2.5")}}, {});
    }
    const nlohmann::json legacy = Run();
    ASSERT_FALSE(legacy.empty());
    EXPECT_NE(legacy, current) << "a player from 1.2.5 sees the legacy layout";

    // Taking the id from the legacy list guarantees that the record belongs to a plot of the
    // layout being shown.
    const std::string plotId = legacy.back()["id"];
    BuildingProperties record(plotId, "Mine", 3, 1500, BuildingType::RealEstate);
    record.buildingPropertiesId = "ResidentialSuburbs";
    {
        const auto database = SaveDatabase::Open(folder / kSaveDatabaseFileName);
        database->WriteValues({SaveEntry{StoredValue{"buildingProperties", SaveValueType::Text, ConflictPolicy::Latest,
                                                     EncodeList(std::vector<BuildingProperties>{record})},
                                         1}});
    }
    // Read after the last write and before the run, so any write by the command would move the
    // time on.
    const auto modified = std::filesystem::last_write_time(folder / kSaveDatabaseFileName);

    const nlohmann::json withBuilding = Run();
    ASSERT_EQ(withBuilding.size(), legacy.size());
    EXPECT_EQ(withBuilding.back()["id"], plotId);
    EXPECT_EQ(withBuilding.back()["building"]["name"], "Mine");
    EXPECT_EQ(withBuilding.back()["building"]["level"], 3);
    EXPECT_EQ(std::filesystem::last_write_time(folder / kSaveDatabaseFileName), modified) << "the save is only read";
}

TEST_F(PlotsDataFolderTest, UnreadableSaveFailsWithAMessage) {
    {
        // The block closes the stream, which puts the text on disk before the command reads it.
        std::ofstream broken(folder / kSaveDatabaseFileName);
        broken << "this is no database";
    }
    Run(1);
}

}  // namespace
}  // namespace bm
