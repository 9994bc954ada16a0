/*
 * Checks how typed chart edges become a saved chart. `validateEdgeEntry` turns four text boxes,
 * four hemisphere selectors and a pixel size into `ChartEdges`, or refuses them. `saveChart`
 * writes those edges to a `.crm` file beside the image and into the chart's Maps row.
 * `setChartActive` stores only the Active tick and adds a row when none exists. Each fixture call
 * looks up the chart's row just before saving or ticking. The tests also cover reading calibration
 * files back, the 255-byte name limit, database locks held by another connection, and the
 * `LatData.crm` settings file.
 */
#include "calibration/ChartSave.h"

#include "ChartFixture.h"
#include "platform/DbError.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A chart near Lake Constance: 47°40' N to 48°10' N, 8°50' E to 9°30' E, typed with commas.
tv::EdgeEntry demoEntry()
{
    // Box order is lower, upper, left and right edge, which is also the line order of the `.crm`
    // file. A comma is the decimal separator here, so "47,4" is read as 47.4.
    tv::EdgeEntry e;
    e.boxes = {"47,4", "48,1", "8,5", "9,3"};
    // Selector 0 keeps an edge positive (N or E); the next test shows that 1 makes it negative.
    e.hemisphere = {0, 0, 0, 0};
    e.widthPx = 1200;
    e.heightPx = 900;
    return e;
}

} // namespace

TEST(EdgeEntry, RefusesWhatNoMapCouldBeDrawnFrom)
{
    // Each case is a label plus a capture-free lambda, which converts to the plain function
    // pointer `change`.
    struct Case
    {
        const char* what;
        void (*change)(tv::EdgeEntry&);
    };
    // Each case changes one field of the valid demo entry. A refusal therefore comes from that
    // change alone; "8.5" equals the left edge's "8,5", and a W selector on the right edge alone
    // turns 9.3 into -9.3, west of 8.5.
    const Case refused[] = {
        {"an empty box", [](tv::EdgeEntry& e) { e.boxes[2] = ""; }},
        {"a box holding text", [](tv::EdgeEntry& e) { e.boxes[0] = "abc"; }},
        {"grouping in a box", [](tv::EdgeEntry& e) { e.boxes[1] = "1.048,1"; }},
        {"width 0", [](tv::EdgeEntry& e) { e.widthPx = 0; }},
        {"no width read", [](tv::EdgeEntry& e) { e.widthPx.reset(); }},
        {"a top-down bitmap's negative height", [](tv::EdgeEntry& e) { e.heightPx = -900; }},
        {"lower edge equal to the upper", [](tv::EdgeEntry& e) { e.boxes[0] = "48,1"; }},
        {"lower edge north of the upper", [](tv::EdgeEntry& e) { e.boxes[0] = "49"; }},
        {"S below, N above turned round", [](tv::EdgeEntry& e) { e.hemisphere[1] = 1; }},
        {"left edge equal to the right", [](tv::EdgeEntry& e) { e.boxes[3] = "8.5"; }},
        {"W on the right edge only", [](tv::EdgeEntry& e) { e.hemisphere[3] = 1; }},
        {"a latitude beyond 90", [](tv::EdgeEntry& e) { e.boxes[1] = "91"; }},
        {"a longitude beyond 180", [](tv::EdgeEntry& e) { e.boxes[3] = "180,3"; }},
    };
    // Without this baseline, any refusal below could come from the demo entry itself.
    ASSERT_TRUE(tv::validateEdgeEntry(demoEntry()));
    for (const Case& c : refused) {
        tv::EdgeEntry e = demoEntry();
        c.change(e);
        EXPECT_FALSE(tv::validateEdgeEntry(e)) << c.what;
    }
}

// A minus typed in a box is ignored: "-34,2" under selector 1 gives -34.2, and "-8,5" gives -8.5,
// not +8.5. A point is accepted as the decimal separator, as in "9.3".
TEST(EdgeEntry, TheSelectorsAloneGiveTheSign)
{
    tv::EdgeEntry e = demoEntry();
    e.boxes = {"-34,2", "33,5", "-8,5", "9.3"};
    e.hemisphere = {1, 1, 1, 0};
    const auto chart = tv::validateEdgeEntry(e);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->edges, (std::array<double, 4>{-34.2, -33.5, -8.5, 9.3}));
    EXPECT_EQ(chart->breite, 1200);
    EXPECT_EQ(chart->hoehe, 900);
}

// `edgeText` drops the sign, uses the given separator, and writes a whole number without a
// fraction, so 8 gives "8".
TEST(EdgeEntry, BoxesShowMagnitudesInTheUsersFormat)
{
    EXPECT_EQ(tv::edgeText(47.4, ','), "47,4");
    EXPECT_EQ(tv::edgeText(-8.5, ','), "8,5");
    EXPECT_EQ(tv::edgeText(9.375, '.'), "9.375");
    EXPECT_EQ(tv::edgeText(8, ','), "8");
}

using ChartSave = caltest::ChartFolder;

TEST_F(ChartSave, ThePartsExampleGivesTheFileAndTheRow)
{
    const auto chart = tv::validateEdgeEntry(demoEntry());
    ASSERT_TRUE(chart);
    ASSERT_EQ(save("demo.bmp", *chart), tv::SaveOutcome::Saved);

    // The file always uses a point and CRLF line ends, whatever separator was typed.
    EXPECT_EQ(tvtest::readFile(karten() / "demo.crm"), "47.4\r\n48.1\r\n8.5\r\n9.3\r\n");
    EXPECT_EQ(field("Unten", "demo.bmp"), (std::vector<std::string>{"47.4"}));
    EXPECT_EQ(field("Oben", "demo.bmp"), (std::vector<std::string>{"48.1"}));
    EXPECT_EQ(field("Links", "demo.bmp"), (std::vector<std::string>{"8.5"}));
    EXPECT_EQ(field("Rechts", "demo.bmp"), (std::vector<std::string>{"9.3"}));
    EXPECT_EQ(field("Breite", "demo.bmp"), (std::vector<std::string>{"1200"}));
    EXPECT_EQ(field("Höhe", "demo.bmp"), (std::vector<std::string>{"900"}));
    // A chart saved without an existing row starts inactive.
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"0"}));
}

TEST_F(ChartSave, APointTypedInsteadOfACommaIsNeverTakenAsGrouping)
{
    tv::EdgeEntry e = demoEntry();
    e.boxes = {"47.4", "48.1", "8.5", "9.3"};
    e.hemisphere[2] = 1;
    const auto chart = tv::validateEdgeEntry(e);
    ASSERT_TRUE(chart);
    ASSERT_EQ(save("demo.bmp", *chart), tv::SaveOutcome::Saved);
    EXPECT_EQ(tvtest::readFile(karten() / "demo.crm"), "47.4\r\n48.1\r\n-8.5\r\n9.3\r\n");
    EXPECT_EQ(field("Links", "demo.bmp"), (std::vector<std::string>{"-8.5"}));
}

TEST_F(ChartSave, ASavedChartKeepsItsActiveState)
{
    // An upper-case row that already exists is matched by "demo.bmp". The save updates it in
    // place, keeping its name and its Active 1.
    mapsRow("DEMO.BMP", 1, 2, 3, 4, 10, 10, true);
    const auto chart = tv::validateEdgeEntry(demoEntry());
    ASSERT_EQ(save("demo.bmp", *chart), tv::SaveOutcome::Saved);
    EXPECT_EQ(names(), (std::vector<std::string>{"DEMO.BMP"}));
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(field("Unten", "demo.bmp"), (std::vector<std::string>{"47.4"}));

    ASSERT_EQ(save("new.jpg", *chart), tv::SaveOutcome::Saved);
    // Saving twice finds the row made by the first save, so no duplicate row appears.
    ASSERT_EQ(save("new.jpg", *chart), tv::SaveOutcome::Saved);
    EXPECT_EQ(field("Active", "new.jpg"), (std::vector<std::string>{"0"}));
}

TEST_F(ChartSave, ACalibrationFileThatCannotBeWrittenLeavesTheRowAlone)
{
    mapsRow("demo.bmp", 1, 2, 3, 4, 10, 10, true);
    // A directory at the `.crm` path makes the file write fail.
    fs::create_directory(karten() / "demo.crm"); // a folder in the file's place
    const auto chart = tv::validateEdgeEntry(demoEntry());
    EXPECT_EQ(save("demo.bmp", *chart), tv::SaveOutcome::FileNotWritten);
    // `mapsRow` inserted "1.000000", which SQLite holds as the REAL 1 and reads back as "1.0". The
    // row is unchanged because the file failure stops the save before the row.
    EXPECT_EQ(field("Unten", "demo.bmp"), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(field("Breite", "demo.bmp"), (std::vector<std::string>{"10"}));
}

TEST_F(ChartSave, ADataFileHeldByAnotherProgramLeavesRowAndFileAsTheyWere)
{
    struct Case
    {
        const char* what;
        const char* hold; // run on a second connection, kept open during the save
        bool chartKnown;  // the chart has a row and a calibration file already
    };
    // `BEGIN IMMEDIATE` holds the write lock. An open read transaction lets a write start but
    // blocks its commit.
    const Case cases[] = {
        {"another program is writing", "BEGIN IMMEDIATE", true},
        {"a reader keeps the commit waiting", "BEGIN; SELECT count(*) FROM Maps", true},
        {"a reader keeps the commit of a new chart waiting", "BEGIN; SELECT count(*) FROM Maps",
         false},
    };
    const std::string oldFile = "1.0\r\n2.0\r\n3.0\r\n4.0\r\n";
    const auto chart = tv::validateEdgeEntry(demoEntry());
    ASSERT_TRUE(chart);
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name per case keeps rows and files from earlier cases out of the checks.
        const std::string name = "chart" + std::to_string(++n) + ".bmp";
        const fs::path file = tv::calibrationFilePath(karten(), name);
        if (c.chartKnown) {
            mapsRow(name, 1, 2, 3, 4, 10, 10, true);
            tvtest::writeFile(file, oldFile);
        }
        {
            tvtest::TestDb other(dir / "data.tvd");
            other.exec(c.hold);
            EXPECT_THROW(save(name, *chart), tv::DbError) << c.what;
            other.exec("ROLLBACK");
        }
        if (c.chartKnown) {
            // After the database error, the old calibration file is still in place and the row is
            // untouched; for a new chart, neither file nor row exists.
            EXPECT_EQ(tvtest::readFile(file), oldFile) << c.what;
            EXPECT_EQ(field("Unten", name), (std::vector<std::string>{"1.0"})) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(file)) << c.what;
            EXPECT_TRUE(field("Name", name).empty()) << c.what;
        }
        // Once the other program lets go, the same save goes through.
        EXPECT_EQ(save(name, *chart), tv::SaveOutcome::Saved) << c.what;
        EXPECT_EQ(field("Unten", name), (std::vector<std::string>{"47.4"})) << c.what;
        EXPECT_EQ(tvtest::readFile(file), "47.4\r\n48.1\r\n8.5\r\n9.3\r\n") << c.what;
    }
}

TEST_F(ChartSave, ANameWithAnApostropheFindsItsRow)
{
    // `mapsRow` pastes the name into SQL unescaped, so the doubled quote stores "O'Brien.bmp".
    mapsRow("O''Brien.bmp", 1, 2, 3, 4, 10, 10, true);
    const auto chart = tv::validateEdgeEntry(demoEntry());
    ASSERT_EQ(save("O'Brien.bmp", *chart), tv::SaveOutcome::Saved);
    // Still one row, so the save found the existing row instead of adding one.
    EXPECT_EQ(names(), (std::vector<std::string>{"O'Brien.bmp"}));
    EXPECT_TRUE(fs::exists(karten() / "O'Brien.crm"));
}

TEST_F(ChartSave, CalibrationFileReadsBackAndRefusesShortFiles)
{
    ASSERT_TRUE(tv::writeCalibrationFile(karten() / "a.crm", {-34.2, -33.5, -8.5, 9.3}));
    EXPECT_EQ(tv::readCalibrationFile(karten() / "a.crm"),
              (std::array<double, 4>{-34.2, -33.5, -8.5, 9.3}));
    // Plain LF line ends are read as well as CRLF.
    tvtest::writeFile(karten() / "lf.crm", "47.4\n48.1\n8.5\n9.3\n");
    EXPECT_EQ(tv::readCalibrationFile(karten() / "lf.crm"),
              (std::array<double, 4>{47.4, 48.1, 8.5, 9.3}));
    tvtest::writeFile(karten() / "short.crm", "47.4\r\n48.1\r\n8.5\r\n");
    // A file with fewer than four lines, a comma decimal or a missing file gives no edges.
    EXPECT_FALSE(tv::readCalibrationFile(karten() / "short.crm"));
    tvtest::writeFile(karten() / "comma.crm", "47,4\r\n48.1\r\n8.5\r\n9.3\r\n");
    EXPECT_FALSE(tv::readCalibrationFile(karten() / "comma.crm"));
    EXPECT_FALSE(tv::readCalibrationFile(karten() / "gone.crm"));
    EXPECT_EQ(tv::calibrationFilePath(karten(), "demo.bmp"), karten() / "demo.crm");
    // The extension is replaced whatever its case.
    EXPECT_EQ(tv::calibrationFilePath(karten(), "Alpen.JPG"), karten() / "Alpen.crm");
}

using ChartCheck = caltest::ChartFolder;

TEST_F(ChartCheck, StoresTheClickedStateAndAddsARowForANewChart)
{
    mapsRow("demo.bmp", 47.4, 48.1, 8.5, 9.3, 1200, 900, false);
    const tv::EdgeEntry entry = demoEntry();

    // Ticking the same state twice is accepted, and each tick overwrites Active.
    for (const bool active : {true, true, false}) {
        EXPECT_FALSE(tick("demo.bmp", active, entry).refused);
        EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{active ? "1" : "0"}));
    }
    EXPECT_FALSE(tick("alpen.jpg", true, entry).refused);
    EXPECT_EQ(field("Active", "alpen.jpg"), (std::vector<std::string>{"1"}));
    // A tick on an unknown chart inserts a row, taking its size from the entry.
    EXPECT_EQ(field("Breite", "alpen.jpg"), (std::vector<std::string>{"1200"}));
    EXPECT_FALSE(fs::exists(karten() / "alpen.crm")) << "a check writes no calibration file";
}

TEST_F(ChartCheck, AFailedSizeReadBlocksActivationButNotDeactivation)
{
    tv::EdgeEntry noSize = demoEntry();
    noSize.widthPx.reset();
    noSize.heightPx.reset();

    // Without a pixel size, activation is refused and no row is added.
    EXPECT_TRUE(tick("alpen.jpg", true, noSize).refused);
    EXPECT_TRUE(names().empty());

    mapsRow("demo.bmp", 47.4, 48.1, 8.5, 9.3, 1200, 900, true);
    // Deactivation needs no size and leaves the stored 1200×900 untouched.
    EXPECT_FALSE(tick("demo.bmp", false, noSize).refused);
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(field("Breite", "demo.bmp"), (std::vector<std::string>{"1200"}));
    EXPECT_EQ(field("Höhe", "demo.bmp"), (std::vector<std::string>{"900"}));

    EXPECT_TRUE(tick("demo.bmp", true, noSize).refused);
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"0"}));
}

// No file name of more than 255 bytes exists here, so the chart window never offers one; the
// rule is held by the save and the check themselves.
TEST_F(ChartCheck, ANameLongerThanTheDataFileHoldsIsRefusedBeforeAnythingIsWritten)
{
    for (const std::size_t length : {255, 256, 300}) {
        // `length - 4` k's plus ".bmp" gives names of exactly 255, 256 and 300 bytes.
        const std::string name = std::string(length - 4, 'k') + ".bmp";
        EXPECT_EQ(save(name, *tv::validateEdgeEntry(demoEntry())),
                  length == 255 ? tv::SaveOutcome::Saved : tv::SaveOutcome::NameTooLong);
        EXPECT_EQ(tick(name, true, demoEntry()).nameTooLong, length > 255);
    }
    // Only the 255-byte chart got a row; the longer names left nothing behind, and the tick of the
    // 255-byte name activated its row.
    EXPECT_EQ(names(), std::vector<std::string>{std::string(251, 'k') + ".bmp"});
    EXPECT_EQ(field("Active", names().front()), std::vector<std::string>{"1"});
}

TEST(LatDataFile, RoundTripAndRepair)
{
    tvtest::TempDir dir;
    const fs::path file = dir / "LatData.crm";

    // A missing file yields all-zero settings and is created as five lines: four hemisphere
    // selectors, then preview.
    const tv::LatSettings fresh = tv::loadLatSettings(file);
    EXPECT_EQ(fresh.hemisphere, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(fresh.preview, 0);
    EXPECT_EQ(tvtest::readFile(file), "0\r\n0\r\n0\r\n0\r\n0\r\n") << "a missing file is made";

    ASSERT_TRUE(tv::saveLatSettings(file, {{1, 1, 0, 1}, 1}));
    EXPECT_EQ(tvtest::readFile(file), "1\r\n1\r\n0\r\n1\r\n1\r\n");
    const tv::LatSettings back = tv::loadLatSettings(file);
    EXPECT_EQ(back.hemisphere, (std::array<int, 4>{1, 1, 0, 1}));
    EXPECT_EQ(back.preview, 1);

    // Too few lines, a selector of 2, text and an empty file each reset the settings to zeros and
    // rewrite the file.
    for (const char* broken : {"1\r\n1\r\n0\r\n", "1\r\n2\r\n0\r\n1\r\n0\r\n", "x\r\n", ""}) {
        tvtest::writeFile(file, broken);
        const tv::LatSettings repaired = tv::loadLatSettings(file);
        EXPECT_EQ(repaired.hemisphere, (std::array<int, 4>{0, 0, 0, 0})) << broken;
        EXPECT_EQ(tvtest::readFile(file), "0\r\n0\r\n0\r\n0\r\n0\r\n") << broken;
    }
    // LF-only line ends are read too.
    tvtest::writeFile(file, "1\n0\n1\n0\n1\n");
    EXPECT_EQ(tv::loadLatSettings(file).hemisphere, (std::array<int, 4>{1, 0, 1, 0}));
}
