/*
 * Tests how the flight plan window keeps each route's plan in a file under the Flugplan folder.
 * Form_Deactivate saves the plan, and cmdRevert reads it back. The fixture builds routes with
 * addRoute, opens the window, fills the five entry boxes with setBoxes, reads grid cells with
 * cell, and reads or writes files under dir. Every message box lands in messages, so the tests
 * count and compare the texts. The tests cover damaged, unwritable and oddly named files, and
 * check that each problem is told once.
 */
#include "FlightPlanFixture.h"

#include "platform/AtomicFile.h"
#include "support/ReadOnlyFolder.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fplantest {
namespace {

using FlightPlanFiles = FlightPlanWindowTest;
namespace fs = std::filesystem;

// Another mode window of the main frame.
class OtherWindow : public tv::MdiForm
{
public:
    // Gives the MDI area a second form, so activation can move away from the flight plan window
    // and back to it.
    QString formName() const override { return QStringLiteral("OtherWindow"); }
};

TEST_F(FlightPlanFiles, RevertBringsBackTheSavedLegValues)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    setBoxes({"0", "20", "100", "0", "0"});
    w.cmdCalc->click();
    ASSERT_EQ(cell(1, 4), "100");
    w.Form_Deactivate(); // saves the plan
    ASSERT_TRUE(exists("Flugplan/Nord"));

    // The boxes change after the save, and Calc is not clicked, so only Revert could bring in
    // values: TAS 150 must not reach the legs.
    setBoxes({"0", "40", "150", "0", "0"});
    w.cmdRevert->click();
    EXPECT_EQ(cell(1, 4), "100") << "TAS as saved";
    EXPECT_EQ(cell(1, 3), "20") << "fuel flow as saved";
    EXPECT_EQ(cell(1, 12), "12") << "but a built plan's fuel follows the box: 18 min at 40";
}

TEST_F(FlightPlanFiles, PlanFileHoldsEveryRowWithItsFieldsInOrder)
{
    addRoute("Nord", northbound());
    open().Form_Deactivate();
    tv::Recordset saved;
    saved.OpenFile(dir / "Flugplan" / "Nord");
    // The file's header must hold these 21 names in this order. The count is checked first, so the
    // loop below cannot index past either list.
    const std::vector<std::string> fields{
        "Id",   "Nr",           "Name",       "TC", "Distanz", "DistanzAcc",  "TAS",
        "Wind", "Windrichtung", "Windstärke", "GS", "Zeit",    "ZeitDisplay", "ZeitAcc",
        "FFh",  "FFm",          "FFmAcc",     "MH", "VAR",     "LAT",         "LONG"};
    ASSERT_EQ(saved.FieldCount(), static_cast<int>(fields.size()));
    for (int i = 0; i < saved.FieldCount(); ++i)
        EXPECT_EQ(saved.FieldAt(i).name, fields[static_cast<std::size_t>(i)]);
    // The fixture's northbound route is saved as four rows, and the last one, Ziel, carries the
    // running time of the whole route.
    EXPECT_EQ(saved.RecordCount(), 4);
    saved.MoveLast();
    EXPECT_EQ(saved.Field("Name").toString(), "Ziel");
    EXPECT_EQ(saved.Field("ZeitAcc").toString(), "00:45");
}

TEST_F(FlightPlanFiles, OnlyTheEntryValuesAreTakenFromTheFile)
{
    addRoute("Nord", northbound());
    open().Form_Deactivate();
    // Computed values in the file do not count; they are computed again.
    std::string content = planFile("Nord");
    // A running time is a computed value. Changing it in the file must have no effect once the
    // plan is read again.
    const std::string running = "ZeitAcc='00:45'";
    if (const auto at = content.find(running); at != std::string::npos)
        content.replace(at, running.size(), "ZeitAcc='09:59'");
    // Guards against a replacement that silently did nothing, which would let the check below pass
    // for the wrong reason.
    ASSERT_NE(content, planFile("Nord")) << "the file holds the running time";
    writeFile("Flugplan/Nord", content);
    window().cmdRevert->click();
    tv::Recordset* plan = window().plan();
    ASSERT_NE(plan, nullptr);
    plan->MoveLast();
    // Recomputed from the legs, so 09:59 from the file is dropped and 00:45 comes back.
    EXPECT_EQ(plan->Field("ZeitAcc").toString(), "00:45");
}

TEST_F(FlightPlanFiles, GridEditsAreKeptWithThePlan)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    ASSERT_TRUE(edit(2, 4, "90"));
    w.Form_Deactivate();
    // Unloading and flushing destroys the window, so the next open must read the edit from the
    // file rather than from memory.
    tv::forms().unloadAll(QString());
    flushDeletes();
    open();
    EXPECT_EQ(cell(2, 4), "90");
    // Only the edited leg changes; row 1 keeps its 120.
    EXPECT_EQ(cell(1, 4), "120");
}

TEST_F(FlightPlanFiles, NewlyInsertedPointTakesTheBoxValues)
{
    const auto id = addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    setBoxes({"0", "20", "100", "0", "0"});
    w.cmdCalc->click();
    w.Form_Deactivate();
    // The inserted point lands between Eins and Zwei in the grid. It has no saved values, so it
    // takes the box TAS set next.
    insertPoint(id, 2.5, {"Neu", 48.45, 9.00});
    setBoxes({"0", "20", "140", "0", "0"});
    w.cmdRevert->click();
    ASSERT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(cell(1, 1), "Eins");
    EXPECT_EQ(cell(1, 4), "100");
    EXPECT_EQ(cell(2, 1), "Neu");
    // The new leg gets 140 from the boxes, while the legs around it keep the 100 they were saved
    // with.
    EXPECT_EQ(cell(2, 4), "140");
    EXPECT_EQ(cell(3, 1), "Zwei");
    EXPECT_EQ(cell(3, 4), "100");
}

TEST_F(FlightPlanFiles, BadBoxDuringARouteChangeLeavesTheOtherRoutesFile)
{
    addRoute("Alpha", northbound());
    addRoute("Bravo", {{"B1", 50.00, 8.00}, {"B2", 50.30, 8.00}});
    tv::frmFlugPlan& w = open();
    choose("Bravo");
    choose("Alpha"); // Bravo's plan is saved now
    const std::string bravo = planFile("Bravo");
    ASSERT_FALSE(bravo.empty());

    // "abc" is not a number, so Calc refuses. The refused plan must not be written over another
    // route's file.
    setBoxes({"0", "20", "abc", "0", "0"});
    w.cmdCalc->click(); // refused; Alpha's plan stays
    EXPECT_EQ(w.planRouteName(), "Alpha");
    choose("Bravo");
    // With the bad box still in place, switching to Bravo cannot build a plan: the input error is
    // shown, the grid stays empty and preview is off.
    EXPECT_EQ(messages.back().text, "Fehler in der Dateneingabe...");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_FALSE(w.cmdPreview->isEnabled());
    w.Form_Deactivate();
    w.Form_Unload();
    EXPECT_EQ(planFile("Bravo"), bravo) << "byte for byte";
    EXPECT_NE(planFile("Alpha").find("Start"), std::string::npos);
}

TEST_F(FlightPlanFiles, RouteNamesCannotLeaveTheFolder)
{
    // Route names with "..", and a name that matches the data file, must stay inside Flugplan.
    addRoute("../x", northbound());
    addRoute("../data.tvd", northbound());
    const std::string data = file("data.tvd");
    tv::frmFlugPlan& w = open();
    choose("../data.tvd");
    w.Form_Deactivate();
    EXPECT_FALSE(exists("x"));
    // The path separator in a name becomes "_", so "../x" is saved as "Flugplan/.._x".
    EXPECT_TRUE(exists("Flugplan/.._x"));
    EXPECT_TRUE(exists("Flugplan/.._data.tvd"));
    EXPECT_EQ(file("data.tvd"), data);
}

TEST_F(FlightPlanFiles, RouteNameTooLongForAFileNameIsToldOnceWithTheReason)
{
    // 255 umlauts fit the route's name; their 510 bytes fit no file name.
    addRoute(QString(255, QChar(0xE4)).toStdString(), northbound());
    tv::frmFlugPlan& w = open();
    w.Form_Deactivate();
    // Two saves fail the same way, and the message must still come only once.
    w.Form_Activate();
    w.Form_Deactivate();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Der Flugplan kann nicht gespeichert werden: der Name der Strecke "
                                "ist zu lang für einen Dateinamen (höchstens 255 Byte; ein Umlaut "
                                "zählt zwei).");
}

TEST_F(FlightPlanFiles, MissingFolderIsMadeAtTheFirstSave)
{
    addRoute("Nord", northbound());
    // With the folder removed, the first save has to create it.
    fs::remove_all(dir / "Flugplan");
    open().Form_Deactivate();
    EXPECT_TRUE(exists("Flugplan/Nord"));
}

TEST_F(FlightPlanFiles, ADamagedSavedPlanIsToldOnceAndKeptBesideTheNewOne)
{
    struct Case
    {
        const char* what;
        std::string (*damage)(const std::string& saved);
        // A file already standing under Nord.bad pushes the damaged one to Nord.bad2, so an older
        // set-aside file is never overwritten.
        const char* takenBefore; // an earlier damaged file of the route, or nullptr
        const char* asideAs;
    };
    const Case cases[] = {
        {"cut in half", [](const std::string& saved) { return saved.substr(0, saved.size() / 2); },
         nullptr, "Nord.bad"},
        {"emptied", [](const std::string&) { return std::string(); }, nullptr, "Nord.bad"},
        {"no plan at all", [](const std::string&) { return std::string("kein Flugplan"); },
         "Nord.bad", "Nord.bad2"},
    };
    addRoute("Nord", northbound());
    for (const Case& c : cases) {
        // Each case starts from a fresh folder and a destroyed window. The boxes file sets TAS 120
        // as the third value.
        fs::remove_all(dir / "Flugplan");
        tv::forms().unloadAll(QString());
        flushDeletes();
        writeFile("fplan.crm", "\"0\"\r\n\"20\"\r\n\"120\"\r\n\"0\"\r\n\"0\"\r\n");
        tv::frmFlugPlan& first = open();
        ASSERT_TRUE(edit(2, 4, "90")) << c.what; // a per-leg edit the pilot made
        first.Form_Deactivate();
        tv::forms().unloadAll(QString());
        flushDeletes();
        const std::string damaged = c.damage(planFile("Nord"));
        writeFile("Flugplan/Nord", damaged);
        if (c.takenBefore)
            writeFile(std::string("Flugplan/") + c.takenBefore, "older");
        messages.clear();

        tv::frmFlugPlan& w = open();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_TRUE(messages.front().text.contains(QStringLiteral("Nord")));
        EXPECT_TRUE(messages.front().text.contains(QString::fromUtf8(c.asideAs)))
            << messages.front().text.toStdString();
        // The damaged file cannot give back the edited 90, so leg 2 falls back to the box TAS 120.
        EXPECT_EQ(cell(2, 4), "120") << c.what << ": the legs take the box values";
        w.cmdRevert->click();
        w.Form_Deactivate();
        w.Form_Activate();
        // Revert, leaving and returning again must not repeat the damage message.
        EXPECT_EQ(messages.size(), 1u) << c.what << ": told once";
        EXPECT_NE(planFile("Nord").find("Ziel"), std::string::npos) << c.what << ": saved anew";
        // The set-aside copy holds the damaged bytes unchanged.
        EXPECT_EQ(file(std::string("Flugplan/") + c.asideAs), damaged) << c.what;
        if (c.takenBefore) {
            EXPECT_EQ(file(std::string("Flugplan/") + c.takenBefore), "older") << c.what;
        }
    }
}

TEST_F(FlightPlanFiles, ADamagedPlanThatCannotBeSetAsideIsNeverOverwritten)
{
    addRoute("Nord", northbound());
    writeFile("Flugplan/Nord", "<xml");
    {
        // A read-only Flugplan folder means the damaged file cannot be moved aside, so the save
        // must be refused rather than write over it.
        tvtest::ReadOnlyFolder readOnly(dir / "Flugplan");
        tv::frmFlugPlan& w = open();
        w.Form_Deactivate();
        w.Form_Activate();
        w.Form_Unload();
    }
    // (The program folder is read-only too: fplan.crm has its own message.)
    const auto told = std::count_if(messages.begin(), messages.end(), [](const auto& m) {
        return m.text.contains(QStringLiteral("Strecke - Nord -"));
    });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(planFile("Nord"), "<xml");
}

// The plan and fplan.crm cannot be written: each message names its file and why, in the
// window's language, and the old plan stays.
TEST_F(FlightPlanFiles, UnwritableFilesAreToldWithTheirReasonAndTheOldPlanStays)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    w.Form_Deactivate();
    const std::string old = planFile("Nord");
    setBoxes({"0", "20", "90", "0", "0"});
    w.cmdCalc->click();
    const std::string plan = (dir / "Flugplan" / "Nord").string();
    const std::string boxes = (dir / "fplan.crm").string();

    messages.clear();
    // Language 0 gives the German texts and Language 1 the English ones, as the expected list
    // below shows.
    tv::Language = 0;
    // Every write through a temporary file now fails with "no space". The failure is turned off
    // right after, so later saves work.
    tv::failTemporaryFilesForTesting(ENOSPC);
    w.Form_Deactivate();
    tv::failTemporaryFilesForTesting(0);
    EXPECT_EQ(planFile("Nord"), old);

    // The Flugplan folder is gone and the program folder read-only: no folder can be made.
    fs::remove_all(dir / "Flugplan");
    // Calc builds the plan again, so the next leave has a plan to save even though its folder is
    // gone.
    w.cmdCalc->click();
    tv::Language = 1;
    {
        tvtest::ReadOnlyFolder readOnly(dir.path());
        w.Form_Deactivate();
    }
    // The order is the plan first, then fplan.crm, for each leave: disk full in German, then
    // read-only in English.
    const std::vector<std::string> told = {
        "Der Flugplan konnte nicht gespeichert werden; die alte Datei bleibt:\n" + plan +
            "\n\nDer Datenträger der Datei " + plan + " ist voll.",
        "Die Datei konnte nicht geschrieben werden:\n" + boxes + "\n\nDer Datenträger der Datei " +
            boxes + " ist voll.",
        "The flight plan could not be saved; the old file is kept:\n" + plan + "\n\nThe file " +
            plan + " or its folder is read-only (no permission).",
        "The file could not be written:\n" + boxes + "\n\nThe file " + boxes +
            " or its folder is read-only (no permission).",
    };
    ASSERT_EQ(messages.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(messages[i].text.toStdString(), told[i]);
}

// On a full disk each opening and each leaving of the window tells the plan that could not be
// saved once, also when the box, as it closes, gives the focus back to the window left, which
// the MDI area then reports as activated again.
TEST_F(FlightPlanFiles, AFullDiskIsToldOncePerOpeningAndLeaving)
{
    addRoute("Nord", northbound());
    QMdiArea area;
    tv::forms().setMdiArea(&area);
    tv::frmFlugPlan& w = window();
    OtherWindow& other = tv::forms().get<OtherWindow>();
    tv::forms().showMaximized(other);
    const auto subOf = [&](QWidget* form) {
        for (QMdiSubWindow* s : area.subWindowList())
            if (s->widget() == form)
                return s;
        return static_cast<QMdiSubWindow*>(nullptr);
    };
    QWidget* left = nullptr;
    // Each box also activates the window that was just left, taken once through std::exchange.
    // This mimics the focus returning when a box closes, and the code must not treat it as a new
    // activation.
    tv::setMsgBoxHook([&](const tv::MsgRecord& m) {
        messages.push_back(m);
        if (QMdiSubWindow* s = subOf(std::exchange(left, nullptr)))
            area.setActiveSubWindow(s);
        return tv::MsgResult::Ok;
    });
    tv::failTemporaryFilesForTesting(ENOSPC);
    std::vector<std::size_t> told;
    for (int round = 0; round < 3; ++round) {
        for (QWidget* to : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&other)}) {
            messages.clear();
            // The window being left is always the other of the two.
            left = to == &w ? static_cast<QWidget*>(&other) : &w;
            tv::forms().showMaximized(*static_cast<tv::MdiForm*>(to));
            told.push_back(messages.size());
            EXPECT_EQ(tv::forms().activeChild(), to) << "round " << round;
        }
    }
    tv::failTemporaryFilesForTesting(0);
    // The first opening has no plan yet; from then on one box each.
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 1, 1, 1, 1}));
    closeAllWindows(); // before the area that holds them goes
    // Detaches the area before it goes out of scope with this function.
    tv::forms().setMdiArea(nullptr);
}

} // namespace
} // namespace fplantest
