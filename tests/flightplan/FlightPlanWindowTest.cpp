/*
 * Drives the flight plan window through the fixture and checks what the pilot would see. Each test
 * adds routes to the data file, opens the window, then acts on it with button clicks, synthetic
 * mouse events or the window's activate and deactivate handlers. Results are read from message
 * boxes captured by the fixture's hook, the grid cells, the total labels and the files the window
 * writes. A HeldDataFile keeps data.tvd held from its construction until release() or its end.
 * LockWaits counts the window's waits for the file from the moment it is created. tv::Language is
 * a shared global: setting it to 1 gives English text and 0 gives German.
 */
#include "FlightPlanFixture.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <functional>
#include <utility>

namespace fplantest {
namespace {

using FlightPlanWindow = FlightPlanWindowTest;

// While data.tvd is held, a failed route change must not leave the new route name over the old
// plan. The box and the grid stay on Alpha, and once the file is free the same choice works with
// no further message.
TEST_F(FlightPlanWindow, ADataFileHeldByAnotherProgramKeepsRouteAndPlanTogetherUntilItIsFree)
{
    addRoute("Alpha", northbound());
    addRoute("Bravo", {{"B1", 50.00, 8.00}, {"B2", 50.30, 8.00}});
    tv::frmFlugPlan& w = open();
    tvtest::HeldDataFile held(dir / "data.tvd");
    choose("Bravo"); // told that the route could not be read
    w.Form_Deactivate();
    w.Form_Activate(); // coming back reads the route list again
    // The first message comes from the failed choice and the second from re-reading the list on
    // activation; only the second is checked.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "Die Streckenliste konnte nicht gelesen werden.\n\nDie Datei " +
                                    QString::fromStdString((dir / "data.tvd").string()) +
                                    " wird von einem anderen Programm gesperrt.");
    // Joining the box text with the first leg's waypoint name checks that name and plan agree; row
    // 0 is the start and row 1 the leg to the route's second point.
    EXPECT_EQ(w.cmbRoute->currentText() + " " + cell(1, 1), "Alpha Eins");
    held.release();
    choose("Bravo");
    // The count staying at two proves the successful choice showed no box.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(w.cmbRoute->currentText() + " " + cell(1, 1), "Bravo B2");
}

// Opened while the file is held, the window waits for it once and says why once, as does the
// next action then; let go, "Flugplan berechnen" or opening the route box shows the routes and
// the plan of the first. Without any route "Flugplan berechnen" says why it computes nothing.
TEST_F(FlightPlanWindow, OpenedUnderALockTheNextActionShowsTheRoutesOrSaysThereAreNone)
{
    addRoute("Alpha", northbound());
    // Both actions go through the same lock scenario. The route box gets a raw mouse press because
    // pressing it is what makes the window read the list.
    const std::pair<const char*, std::function<void(tv::frmFlugPlan&)>> actions[] = {
        {"calculate", [](tv::frmFlugPlan& w) { w.cmdCalc->click(); }},
        {"route box",
         [](tv::frmFlugPlan& w) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             // sendEvent delivers the press synchronously, so any read has finished before the
             // caller checks the wait count.
             QApplication::sendEvent(w.cmbRoute, &press);
         }},
    };
    for (const auto& [what, action] : actions) {
        // Each round starts from a closed window and no messages. held and waits are destroyed at
        // the end of the round, so the file is free again for the next one.
        closeAllWindows();
        messages.clear();
        tvtest::HeldDataFile held(dir / "data.tvd");
        tvtest::LockWaits waits;
        tv::frmFlugPlan& w = open();
        EXPECT_EQ(waits.count(), 1) << what;
        action(w);
        // The action waits for the file once more, and the two messages are one from opening and
        // one from the action.
        EXPECT_EQ(waits.count(), 2) << what;
        ASSERT_EQ(messages.size(), 2u) << what;
        held.release();
        // The same action, now with the file free, reads the routes and builds the first route's
        // plan without a box.
        action(w);
        EXPECT_EQ(messages.size(), 2u) << what;
        EXPECT_EQ(w.cmbRoute->currentText() + " " + cell(1, 1), "Alpha Eins") << what;
    }
    // With the Route table empty and English chosen, calculating must explain why there is no
    // plan.
    tv::MainConnection->Execute("DELETE FROM Route");
    closeAllWindows();
    tv::Language = 1;
    open().cmdCalc->click();
    EXPECT_EQ(messages.back().text, "There is no route. Please add a route in plan mode first.");
}

// Another pilot's data.tvd is put in place while a plan is shown, another route under the key
// shown: no plan is built from it under the name shown; the pilot is told, the box shows the
// routes of the new file with none chosen (the one shown is not there as shown), no plan is
// shown, and the pilot's choice builds the plan.
TEST_F(FlightPlanWindow, AReplacedDataFileIsToldAndShownNotPlannedUnderTheNameShown)
{
    addRoute("Alpha", northbound());
    tv::frmFlugPlan& w = open();
    // The copy is edited through its own connection, so it keeps the same keys with other names.
    // The connection is destroyed at the end of the block, before the rename.
    std::filesystem::copy_file(dir / "data.tvd", dir / "new.tvd");
    {
        tv::Connection other;
        other.Open((dir / "new.tvd").string());
        other.Execute("UPDATE Route SET Name = 'Bravo'");
        // Each point is renamed 'B' plus its Nummer, so the point numbered 2 becomes B2.
        other.Execute("UPDATE GpsPoints SET Name = 'B' || CAST(Nummer AS INTEGER)");
    }
    // The rename swaps data.tvd as a whole, as another program moving its file in would.
    std::filesystem::rename(dir / "new.tvd", dir / "data.tvd");
    w.cmdCalc->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.endsWith(
        "wurde seit dem Lesen von einem anderen Programm ersetzt oder geändert."));
    // Bravo is listed first, yet currentIndex -1 shows that no route is chosen.
    EXPECT_EQ(w.cmbRoute->findText("Bravo"), 0);
    EXPECT_EQ(w.cmbRoute->currentIndex(), -1);
    EXPECT_EQ(w.plan(), nullptr);
    // Alpha's plan was written to its own file before the window switched to the new one.
    EXPECT_EQ(planFile("Alpha").empty(), false) << "the plan shown was saved under its route";
    w.cmdCalc->click();
    // With nothing chosen, calculating only asks for a route.
    EXPECT_EQ(messages.back().text, "Bitte eine Strecke auswählen.");
    messages.clear();
    choose("Bravo");
    EXPECT_EQ(w.cmbRoute->currentText() + " " + cell(1, 1), "Bravo B2");
    EXPECT_EQ(w.planRouteName(), "Bravo");
    w.cmdCalc->click();
    EXPECT_EQ(messages.size(), 0u);
}

// A route that the file may refuse at each check (one without a name): each action tells at
// most one box and tries nothing again by itself; the box keeps the routes and the route chosen.
TEST_F(FlightPlanWindow, ARouteTheFileKeepsRefusingIsToldOncePerActionAndNotTriedAgain)
{
    // addRoute returns the RouteID, which the UPDATE below uses to blank that one name.
    const auto unnamed = addRoute("Ohne Namen", northbound());
    addRoute("Alpha", {{"A1", 50.00, 8.00}, {"A2", 50.30, 8.00}});
    tv::MainConnection->Execute("UPDATE Route SET Name = NULL WHERE RouteID = ?", {unnamed});
    // Should the window try again and again, the file is put right after a few boxes, so that
    // the test ends.
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        if (messages.size() == 4)
            tv::MainConnection->Execute("UPDATE Route SET Name = 'Repariert'");
        // Every box is answered Ok, so no action depends on the pilot's choice.
        return tv::MsgResult::Ok;
    });
    const std::pair<const char*, std::function<void(tv::frmFlugPlan&)>> actions[] = {
        {"opening", [this](tv::frmFlugPlan&) { open(); }},
        {"calculate", [](tv::frmFlugPlan& w) { w.cmdCalc->click(); }},
        {"revert", [](tv::frmFlugPlan& w) { w.cmdRevert->click(); }},
        {"leaving", [](tv::frmFlugPlan& w) { w.Form_Deactivate(); }},
        {"coming back", [](tv::frmFlugPlan& w) { w.Form_Activate(); }},
    };
    for (const auto& [what, action] : actions) {
        messages.clear();
        action(window());
        // At most one box per action; a window that retried until the fourth box repaired the file
        // would fail here.
        ASSERT_LE(messages.size(), 1u) << what;
        EXPECT_EQ(window().cmbRoute->count(), 2) << what;
        // Index 0 is the unnamed route chosen at opening, and it stays chosen after every action.
        EXPECT_EQ(window().cmbRoute->currentIndex(), 0) << what;
    }
    messages.clear();
    choose("Alpha");
    EXPECT_EQ(messages.size(), 0u);
    // Alpha's second point is A2, so its plan was built cleanly after the repeated refusals.
    EXPECT_EQ(window().cmbRoute->currentText() + " " + cell(1, 1), "Alpha A2");
}

TEST_F(FlightPlanWindow, FirstLoadWritesTheDefaultEntryValues)
{
    // No route exists, so only the entry boxes are loaded. The first load writes their defaults.
    tv::frmFlugPlan& w = window();
    EXPECT_EQ(w.tVAR->text(), "0");
    EXPECT_EQ(w.tFF->text(), "20");
    EXPECT_EQ(w.tSpeed->text(), "120");
    EXPECT_EQ(w.tWinddir->text(), "0");
    EXPECT_EQ(w.tWindspeed->text(), "0");
    // fplan.crm keeps variation, fuel flow, speed, wind direction and wind speed in that order,
    // each quoted and ending in CR LF.
    EXPECT_EQ(file("fplan.crm"), "\"0\"\r\n\"20\"\r\n\"120\"\r\n\"0\"\r\n\"0\"\r\n");
}

TEST_F(FlightPlanWindow, EntryValuesComeBackOnTheNextVisitAsTyped)
{
    addRoute("Nord", northbound());
    open();
    // The values follow the same order as fplan.crm and include a comma decimal and a non-numeric
    // speed.
    setBoxes({"-2,5", "18", "abc", "270", "15"});
    window().Form_Deactivate();
    tv::forms().unloadAll(QString());
    // Unloading all forms and flushing deferred deletes makes window() build a new window, which
    // reads fplan.crm again.
    flushDeletes();
    EXPECT_EQ(window().tVAR->text(), "-2,5");
    EXPECT_EQ(window().tSpeed->text(), "abc") << "written as it stood, also when invalid";
}

TEST_F(FlightPlanWindow, ThreeLegPlanShowsTheLogAndTotals)
{
    addRoute("Nord", northbound());
    // VAR 2, fuel flow 20 per hour, 100 kt and no wind.
    writeFile("fplan.crm", "\"2\"\r\n\"20\"\r\n\"100\"\r\n\"0\"\r\n\"0\"\r\n");
    tv::frmFlugPlan& w = open();
    // One start row plus three legs.
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(cell(0, 1), "Start");
    EXPECT_EQ(cell(0, 11), "00:00");
    EXPECT_EQ(cell(1, 7), "360");
    EXPECT_EQ(cell(1, 8), "358") << "MH = TC - VAR";
    // 90 NM over three legs is 30 NM per leg, which at 100 kt is 18 minutes each and 54 in all.
    EXPECT_EQ(cell(1, 11), "00:18");
    EXPECT_EQ(w.lblDistanz->text(), "90 NM");
    EXPECT_EQ(w.lblZeit->text(), "00:54");
    // 20 per hour over 54 minutes gives 18.
    EXPECT_EQ(w.lblFF->text(), "18");
    EXPECT_EQ(w.lblAvgWind->text(), "TWC 0 kts");
    EXPECT_TRUE(w.cmdPreview->isEnabled());
}

TEST_F(FlightPlanWindow, RouteShownWhenLeavingComesBack)
{
    addRoute("Alpha", northbound());
    addRoute("Bravo", {{"B1", 50.00, 8.00}, {"B2", 50.30, 8.00}});
    tv::frmFlugPlan& w = open();
    EXPECT_EQ(w.planRouteName(), "Alpha");
    choose("Bravo");
    w.Form_Deactivate();
    w.Form_Activate();
    EXPECT_EQ(w.cmbRoute->currentText(), "Bravo");
    EXPECT_EQ(w.planRouteName(), "Bravo");
    EXPECT_EQ(cell(1, 1), "B2");
}

TEST_F(FlightPlanWindow, RouteNamesWithApostrophesWork)
{
    addRoute("O'Brien's Tour", northbound());
    tv::frmFlugPlan& w = open();
    EXPECT_EQ(w.planRouteName(), "O'Brien's Tour");
    EXPECT_EQ(grid()->rowCount(), 4);
    w.Form_Deactivate();
    // Deactivating saves the plan under Flugplan/ with the route name unchanged, apostrophes
    // included.
    EXPECT_TRUE(exists("Flugplan/O'Brien's Tour"));
}

TEST_F(FlightPlanWindow, CellValuesNoPilotCouldMeanAreRefused)
{
    addRoute("Nord", northbound());
    open();
    // Column 5 is the wind direction; 361 is refused and 360 is the highest accepted value.
    const QString before = cell(2, 5);
    EXPECT_FALSE(edit(2, 5, "361"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Fehler in der Dateneingabe");
    EXPECT_EQ(messages.back().title, "Datenfehler");
    EXPECT_EQ(cell(2, 5), before);
    EXPECT_FALSE(edit(2, 1, "Hamburg")) << "the name column takes numbers only";
    // Column 6 is the wind speed; 120 equals the default TAS in column 4, so the ground speed
    // would be zero.
    EXPECT_FALSE(edit(2, 6, "120")) << "a headwind at TAS leaves no ground speed";
    EXPECT_TRUE(edit(2, 5, "360"));
    EXPECT_EQ(cell(2, 5), "360");
}

TEST_F(FlightPlanWindow, AnAbsurdDistanceIsRefusedWholeWithTheMessage)
{
    addRoute("Nord", northbound());
    // 20 kt of tailwind: a leg of a thousand million NM overflows the time-weighted wind.
    writeFile("fplan.crm", "\"0\"\r\n\"20\"\r\n\"100\"\r\n\"180\"\r\n\"20\"\r\n");
    tv::frmFlugPlan& w = open();
    // Collects the totals and every cell, so the comparison covers the whole plan shown.
    const auto shown = [&] {
        QStringList all{w.lblZeit->text(), w.lblFF->text(), w.lblAvgWind->text()};
        for (int r = 0; r < grid()->rowCount(); ++r)
            for (int c = 0; c < grid()->columnCount(); ++c)
                all << cell(r, c);
        return all;
    };
    const QStringList before = shown();
    messages.clear();
    // Column 10 is the leg distance.
    EXPECT_FALSE(edit(2, 10, "1000000000"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "Fehler in der Dateneingabe");
    EXPECT_EQ(messages.front().title, "Datenfehler");
    EXPECT_EQ(shown(), before);
    w.Form_Deactivate();
    EXPECT_EQ(planFile("Nord").find("1000000000"), std::string::npos) << "nothing of it saved";
}

TEST_F(FlightPlanWindow, BoxValuesThatOverflowTheLogMarkTheirBox)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    struct Case
    {
        std::array<const char*, 5> boxes;
        QLineEdit* marked;
    };
    // The cases are an absurd fuel flow, a speed so small the time overflows, and 999999.99 kt of
    // headwind against 1000000 kt TAS, which leaves 0.01 kt of ground speed.
    const Case cases[] = {
        {{"0", "100000000000000", "120", "0", "0"}, w.tFF},
        {{"0", "20", "0,0000001", "0", "0"}, w.tSpeed},
        // A headwind just below TAS: the minutes fit, their time-weighted wind does not.
        {{"0", "20", "1000000", "360", "999999,99"}, w.tSpeed},
    };
    for (const Case& c : cases) {
        const QString timeBefore = w.lblZeit->text();
        messages.clear();
        setBoxes(c.boxes);
        w.cmdCalc->click();
        ASSERT_EQ(messages.size(), 1u) << c.boxes[1];
        EXPECT_EQ(messages.front().text, "Fehler in der Dateneingabe...");
        // Only the box the case names must carry the failing colour.
        EXPECT_EQ(c.marked->palette().color(QPalette::Base), tv::frmFlugPlan::failingBoxColour());
        EXPECT_EQ(w.lblZeit->text(), timeBefore) << "the plan shown stays";
    }
}

TEST_F(FlightPlanWindow, FuelFlowEditRecomputesTheFollowingLegs)
{
    addRoute("Nord", northbound());
    writeFile("fplan.crm", "\"0\"\r\n\"20\"\r\n\"100\"\r\n\"0\"\r\n\"0\"\r\n");
    tv::frmFlugPlan& w = open();
    // Column 12 is the fuel per leg: 18 minutes at 20 per hour is 6.
    ASSERT_EQ(cell(2, 12), "6");
    ASSERT_TRUE(edit(2, 3, "30"));
    EXPECT_EQ(cell(2, 12), "9") << "18 min at 30 per hour";
    EXPECT_EQ(cell(1, 12), "6");
    // 6 + 9 + 6 = 21 over the three legs.
    EXPECT_EQ(w.lblFF->text(), "21");
    tv::Recordset* plan = w.plan();
    ASSERT_NE(plan, nullptr);
    plan->SetAbsolutePosition(4);
    // The recordset's accumulated fuel at position 4 must match the total label.
    EXPECT_DOUBLE_EQ(plan->Field("FFmAcc").toDouble(), 21);
    // A new calculation puts the box's fuel flow back into every leg.
    w.cmdCalc->click();
    EXPECT_EQ(cell(2, 3), "20");
    EXPECT_EQ(w.lblFF->text(), "18");
}

TEST_F(FlightPlanWindow, TwentyRowsGiveTheDesignedGridHeight)
{
    std::vector<Pt> pts;
    // Twenty points 0.1 degrees apart fill more rows than the grid can show.
    for (int i = 0; i < 20; ++i)
        pts.push_back({"P" + std::to_string(i + 1), 48.00 + 0.10 * i, 9.00});
    addRoute("Lang", pts);
    tv::frmFlugPlan& w = window();
    w.show();
    // At 15 twips per pixel, 1000 px is 15000 twips, enough for the full 6750-twip grid below
    // 2280.
    w.resize(1113, 1000); // 15000 twips: room for 6750 below 2280
    w.Form_Activate();
    EXPECT_EQ(w.gridFlug->height(), 6750 / 15);
    // Frame1 must sit directly under the grid after each resize.
    EXPECT_EQ(w.Frame1->y(), w.gridFlug->y() + w.gridFlug->height());
    w.resize(1113, 600); // 9000 twips: shrinks to 5250
    // At 600 px, or 9000 twips, the grid shrinks to 5250 twips, which is 350 px.
    EXPECT_EQ(w.gridFlug->height(), 5250 / 15);
    EXPECT_EQ(w.Frame1->y(), w.gridFlug->y() + w.gridFlug->height());
}

TEST_F(FlightPlanWindow, CaptionsFollowTheLanguage)
{
    addRoute("Nord", northbound());
    tv::Language = 1;
    tv::frmFlugPlan& w = open();
    EXPECT_EQ(w.windowTitle(), "Flightplan");
    EXPECT_EQ(w.cmdCalc->text(), "Calculate flightplan");
    EXPECT_EQ(w.cmdPreview->text(), "Print");
    EXPECT_EQ(w.cmdRevert->toolTip(), "Cancel calculation");
    EXPECT_EQ(grid()->headerData(1, Qt::Horizontal).toString(), "        Waypoint");
    EXPECT_EQ(grid()->headerData(11, Qt::Horizontal).toString(), "   Time      [ h:min ]");
    tv::Language = 0;
    // Activation applies the captions again for the language now set.
    w.Form_Activate();
    EXPECT_EQ(w.windowTitle(), "Flugplan");
    EXPECT_EQ(w.lblStrecke->text(), "Strecke auswählen");
    EXPECT_EQ(grid()->headerData(5, Qt::Horizontal).toString(), "   Wind    Richtung");
}

TEST_F(FlightPlanWindow, EveryCaptionReadsWholeInBothLanguages)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = window();
    w.show();
    for (const int language : {0, 1}) {
        tv::Language = language;
        open();
        // Processing events lets the layout apply the new captions before any sizes are measured.
        QApplication::processEvents();
        const std::string in = language == 0 ? " (German)" : " (English)";
        for (const QPushButton* b : w.findChildren<QPushButton*>()) {
            // Only buttons with text are checked against their size hint.
            if (!b->text().isEmpty()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << in;
            }
        }
        for (const QLabel* l : w.findChildren<QLabel*>())
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                << l->text().toStdString() << in;
        // Column captions break into a title and a unit line; neither may be cut.
        const QHeaderView* header = w.gridFlug->horizontalHeader();
        // The style's header margin is taken off both sides of each section.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
        for (int c = 0; c < grid()->columnCount(); ++c) {
            const QString caption = grid()->headerData(c, Qt::Horizontal).toString();
            const QRect room(0, 0, header->sectionSize(c) - 2 * margin, header->height());
            const QRect needed = header->fontMetrics().boundingRect(
                room, Qt::AlignCenter | Qt::TextWordWrap, caption.trimmed());
            EXPECT_TRUE(room.contains(needed)) << caption.toStdString() << in;
        }
    }
}

TEST_F(FlightPlanWindow, DoubleClickEmptiesABoxAndTheCalculationMarksIt)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    const QPointF at(5, 5);
    // The double click lands at (5,5) in the wind direction box, with its global position mapped
    // from the box.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w.tWinddir->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.tWinddir, &dbl);
    EXPECT_EQ(w.tWinddir->text(), "");
    const QString timeBefore = w.lblZeit->text();
    w.cmdCalc->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Fehler in der Dateneingabe...");
    EXPECT_EQ(w.tWinddir->palette().color(QPalette::Base), tv::frmFlugPlan::failingBoxColour());
    // Only the emptied box is marked; the speed box keeps the valid colour.
    EXPECT_EQ(w.tSpeed->palette().color(QPalette::Base), tv::frmFlugPlan::validBoxColour());
    EXPECT_EQ(w.lblZeit->text(), timeBefore) << "the plan shown stays";
    EXPECT_EQ(grid()->rowCount(), 4);
}

TEST_F(FlightPlanWindow, HeadwindAtTasStopsTheCalculation)
{
    addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    // A 100 kt wind from 360 on a northbound course cancels 100 kt TAS.
    setBoxes({"0", "20", "100", "360", "100"});
    w.cmdCalc->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Fehler in der Dateneingabe...");
    EXPECT_EQ(w.tSpeed->palette().color(QPalette::Base), tv::frmFlugPlan::failingBoxColour());
    // Column 4 still shows the earlier TAS of 120, so the plan shown is unchanged.
    EXPECT_EQ(cell(1, 4), "120") << "the plan shown stays";
}

TEST_F(FlightPlanWindow, RouteWithoutPointsShowsNoPlanAndWritesNoFile)
{
    addRoute("Nord", northbound());
    addRoute("Leer", {});
    tv::frmFlugPlan& w = open();
    choose("Leer");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "Flugstrecke - Leer - enthält keine Wegpunkte...");
    // An empty route leaves no rows, no distance and no printing.
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(w.lblDistanz->text(), "");
    EXPECT_FALSE(w.cmdPreview->isEnabled());
    w.Form_Deactivate();
    EXPECT_FALSE(exists("Flugplan/Leer"));
    // Choosing Leer saved Nord's plan; deactivating saves nothing for Leer.
    EXPECT_TRUE(exists("Flugplan/Nord")) << "the route shown before was saved at the change";
}

} // namespace
} // namespace fplantest

namespace fplantest {
namespace {

TEST_F(FlightPlanWindowTest, NoRoutesLeaveTheRouteBoxAsItWas)
{
    const auto id = addRoute("Nord", northbound());
    tv::frmFlugPlan& w = open();
    w.Form_Deactivate();
    {
        // The route is deleted through a separate database object, which is destroyed at the end
        // of the block before the window is activated.
        tvtest::TestDb db(dir / "data.tvd");
        db.exec("DELETE FROM Route WHERE RouteID = " + std::to_string(id));
    }
    messages.clear();
    w.Form_Activate();
    EXPECT_EQ(w.cmbRoute->currentText(), "Nord");
    EXPECT_EQ(grid()->rowCount(), 4) << "nothing rebuilt";
    // The route is gone from the list: a calculation ends without a change.
    w.cmdCalc->click();
    // No box is shown either when coming back to an empty list or when calculating.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(grid()->rowCount(), 4);
}

} // namespace
} // namespace fplantest
