/*
 * Drives the plan window through its click handlers and buttons, and checks the stored rows, the
 * grids and the labels against each other. Each test seeds the data file through the fixture and
 * opens the window. It then acts, with message, input box and modal hooks giving the pilot's
 * answers without a dialog. Several tests hold or write-lock data.tvd to check two things: a
 * refused read or write leaves the grids showing what is stored, and the window recovers once the
 * file is let go. The manager tests select list rows and assign a category by key.
 */
#include "PlanWindowFixture.h"
#include "core/HandlerGuard.h"
#include "planning/frmExport.h"
#include "planning/frmImport.h"
#include "planning/frmManager.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

#include <functional>

using tvtest::PlanWindowTest;

using tvtest::gridNames;
using tvtest::highlightedName;

TEST_F(PlanWindowTest, FirstRouteThenAPointAtOnce)
{
    addAlps();
    addWaypoint("A", 47.1, 10.1);
    tv::frmPlanung& w = open();
    w.cmdAddwaypoint_Click(); // no route yet: nothing to add to
    EXPECT_EQ(lastMessage(), QStringLiteral("Bitte zuerst eine Strecke anlegen."));
    // The hook answers the name prompt so the route is named Alpen without a dialog, and the
    // assertion inside checks the prompt text it was given.
    tv::setInputBoxHook([](const QString& prompt) {
        EXPECT_EQ(prompt, QStringLiteral("Neue Strecke"));
        return QStringLiteral("Alpen");
    });
    w.cmdNewRoute_Click();
    w.cmdAddwaypoint_Click();
    EXPECT_EQ(column("SELECT Name FROM GpsPoints"), "A");
    // The first point of a route gets number 1.
    EXPECT_EQ(column("SELECT Nummer FROM GpsPoints"), "1");
    EXPECT_EQ(w.pointsModel()->rowCount(), 1);
    // With one point there is no leg, so the label shows only the unit after an empty number.
    EXPECT_EQ(w.lblRouteDistanz->text(), QStringLiteral(" NM"));
}

TEST_F(PlanWindowTest, NewRouteAndPointGoAfterTheCurrentRowWhateverTheNumbers)
{
    addAlps();
    addWaypoint("W", 47.1, 10.1);
    // Routes numbered 1 and 9 leave a gap, so the checks below show that new rows go after the
    // current row rather than taking the next free number.
    const int64_t first = addRoute("First", 1);
    addRoute("Imported", 9); // a gap, as an import leaves it
    addPoint(first, 1, "P1", 47.1, 10.1);
    addPoint(first, 4, "P2", 47.2, 10.2);
    tv::frmPlanung& w = open();
    ASSERT_EQ(highlightedName(w.gridRoute), "First");
    ASSERT_EQ(w.pointsModel()->rowCount(), 2);
    w.cmdAddwaypoint_Click(); // after P1, the current point
    EXPECT_EQ(column("SELECT Name FROM GpsPoints ORDER BY Nummer"), "P1|W|P2");
    // Inserting W after P1 renumbers the route's points 1, 2, 3, although P2 was stored as number
    // 4.
    EXPECT_EQ(column("SELECT Nummer FROM GpsPoints ORDER BY Nummer"), "1|2|3");
    EXPECT_EQ(highlightedName(w.gridPoints), "W");

    tv::setInputBoxHook([](const QString&) { return QStringLiteral("Middle"); });
    w.cmdNewRoute_Click();
    // The new route lands after First because First is current, even though Imported carries
    // number 9, and the new route then becomes current.
    EXPECT_EQ(column("SELECT Name FROM Route ORDER BY Nummer"), "First|Middle|Imported");
    EXPECT_EQ(highlightedName(w.gridRoute), "Middle");
    // The points grid shows the new, empty route.
    EXPECT_EQ(w.pointsModel()->rowCount(), 0);

    // An empty answer is refused with the input error and no route is stored, so the count stays
    // at three.
    tv::setInputBoxHook([](const QString&) { return QString(); });
    w.cmdNewRoute_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Bitte eine Streckenbezeichnung eingeben !"));
    EXPECT_EQ(column("SELECT COUNT(*) FROM Route"), "3");
}

// The row the pilot clicks (in either column) is the one highlighted and the one "-" deletes;
// the point after it is current then, after the last the one before it.
TEST_F(PlanWindowTest, TheClickedPointIsHighlightedAndDeleted)
{
    addAlps();
    const int64_t r = addRoute("R", 1);
    for (int i = 1; i <= 12; ++i)
        addPoint(r, i, i == 6 ? "Ulm" : "P" + std::to_string(i), 47.1, 10.0 + i / 100.0);
    tv::frmPlanung& w = open();
    w.show();
    ASSERT_EQ(highlightedName(w.gridPoints), "P1");
    // Each case gives the cell to click by row and column, the name that click must highlight, the
    // names left in number order after the delete, and the row highlighted next.
    struct Case
    {
        int row, column;
        const char *clicked, *left, *highlightedAfter;
    };
    // Rows count in what is left. After Ulm at row 5 goes, row 1 is P2. After P2 goes, row 9 is
    // P12, the last, so P11 before it becomes current.
    const Case cases[] = {
        {5, 0, "Ulm", "P1|P2|P3|P4|P5|P7|P8|P9|P10|P11|P12", "P7"},
        {1, 1, "P2", "P1|P3|P4|P5|P7|P8|P9|P10|P11|P12", "P3"},
        {9, 1, "P12", "P1|P3|P4|P5|P7|P8|P9|P10|P11", "P11"},
    };
    for (const Case& c : cases) {
        tvtest::clickCell(w.gridPoints, c.row, c.column);
        EXPECT_EQ(highlightedName(w.gridPoints), c.clicked);
        w.cmdDeleteWaypoint->click();
        EXPECT_EQ(column("SELECT Name FROM GpsPoints ORDER BY Nummer"), c.left) << c.clicked;
        EXPECT_EQ(highlightedName(w.gridPoints), c.highlightedAfter) << c.clicked;
    }
    // Three deletes of twelve leave nine points, renumbered 1 to 9 without gaps.
    EXPECT_EQ(column("SELECT MAX(Nummer) FROM GpsPoints"), "9");
    // Nine more clicks empty the route, and the click on the empty grid must raise no message.
    for (int i = 0; i < 9; ++i)
        w.cmdDeleteWaypoint->click();
    EXPECT_EQ(w.pointsModel()->rowCount(), 0);
    w.cmdDeleteWaypoint->click(); // nothing left: nothing happens
    EXPECT_TRUE(messages.empty());
}

// A write the file refuses changes nothing, and the grids show what is stored with the
// current rows the pilot sees highlighted; once the lock is gone "-" deletes that row.
TEST_F(PlanWindowTest, AFailedWriteLeavesTheGridsShowingTheStoredRows)
{
    addAlps();
    addWaypoint("W", 47.3, 10.3);
    const int64_t r = addRoute("R", 1);
    for (int i = 1; i <= 12; ++i)
        addPoint(r, i, "P" + std::to_string(i), 47.1, 10.0 + i / 100.0);
    tv::frmPlanung& w = open();
    w.show();
    tv::setInputBoxHook([](const QString&) { return QStringLiteral("Neu"); });
    {
        // While the write lock is held, each of the three buttons must fail with the save message
        // and still show one route and twelve points.
        tvtest::WriteLock lock(dir / "data.tvd");
        for (QPushButton* button : {w.cmdNewRoute, w.cmdAddwaypoint, w.cmdDeleteWaypoint}) {
            // P2 is selected before the delete so the delete has a row, and the later check shows
            // that the failed writes kept that selection.
            if (button == w.cmdDeleteWaypoint)
                tvtest::clickCell(w.gridPoints, 1, 1);
            // Cleared so lastMessage reflects this button alone.
            messages.clear();
            button->click();
            EXPECT_EQ(lastMessage(),
                      "Die Änderung konnte nicht gespeichert werden." + lockedReason())
                << button->objectName().toStdString();
            EXPECT_EQ(w.routeModel()->rowCount(), 1);
            EXPECT_EQ(w.pointsModel()->rowCount(), 12);
        }
        EXPECT_EQ(highlightedName(w.gridPoints), "P2");
    }
    // With the lock gone, the still highlighted P2 is deleted and P3, the row after it, becomes
    // current.
    w.cmdDeleteWaypoint->click();
    EXPECT_EQ(column("SELECT Name FROM GpsPoints ORDER BY Nummer LIMIT 3"), "P1|P3|P4");
    EXPECT_EQ(highlightedName(w.gridPoints), "P3");
}

TEST_F(PlanWindowTest, TheRouteLengthIsShownWithoutAChart)
{
    const int64_t a = addRoute("A", 1);
    addPoint(a, 1, "N", 50.00, 10.00);
    addPoint(a, 2, "S", 51.00, 10.00);
    tv::frmPlanung& w = open();
    EXPECT_FALSE(w.planMap().hasChart());
    // Two points one degree of latitude apart give 60 NM, since a degree of latitude is 60
    // nautical miles, and no chart is needed for the length.
    EXPECT_EQ(w.lblRouteDistanz->text(), QStringLiteral("60 NM"));
}

TEST_F(PlanWindowTest, RouteDeleteShowsTheNextRouteAndItsLength)
{
    addAlps();
    const int64_t a = addRoute("A", 1);
    const int64_t b = addRoute("B", 2);
    addPoint(a, 1, "N", 50.00, 10.00);
    addPoint(a, 2, "S", 51.00, 10.00);
    addPoint(b, 1, "X", 47.1, 10.1);
    tv::frmPlanung& w = open();
    EXPECT_EQ(w.lblRouteDistanz->text(), QStringLiteral("60 NM"));
    w.cmdRouteDelete_Click(); // the hook answers OK, not Yes: nothing happens
    EXPECT_EQ(column("SELECT COUNT(*) FROM Route"), "2");
    // From here each message is recorded and answered with Yes, so the confirmation goes through.
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        return tv::MsgResult::Yes;
    });
    w.cmdRouteDelete_Click();
    EXPECT_EQ(messages.back().text, QStringLiteral("Soll die Strecke - A - gelöscht werden ?"));
    EXPECT_EQ(column("SELECT Name FROM Route"), "B");
    // Deleting route A also removes its two points, leaving only X of route B.
    EXPECT_EQ(column("SELECT COUNT(*) FROM GpsPoints"), "1");
    EXPECT_EQ(w.pointsModel()->rowCount(), 1);
    // B has one point and so no length. Deleting B next leaves no route and an empty points grid.
    EXPECT_EQ(w.lblRouteDistanz->text(), QStringLiteral(" NM"));
    w.cmdRouteDelete_Click();
    EXPECT_EQ(w.pointsModel()->rowCount(), 0);
    EXPECT_EQ(w.lblRouteDistanz->text(), QStringLiteral(" NM"));
}

TEST_F(PlanWindowTest, MeasuringShowsDistanceAndCourseWithTheUsersMark)
{
    // The German locale makes the distance read with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addChart("Bayern.bmp", 47.00, 49.00, 10.00, 13.00, 1500, 1000);
    tv::frmPlanung& w = open();
    w.SlideMap->setValue(100); // the whole chart
    // The boxes give the measuring start at 48° 11°.
    type(w, "", "48.0000", "11.0000");
    w.cmdMessen_Click();
    ASSERT_TRUE(w.measuring());
    const auto east = w.planMap().pointOf(48.00, 12.00);
    ASSERT_TRUE(east);
    w.picMap_MouseMove(0, east->x(), east->y());
    // From 48°/11° to 48°/12°: a degree of longitude at 48° is 60 × cos 48° ≈ 40.15 NM, shown as
    // 40,1, and due east is 90.
    EXPECT_EQ(w.lblDistanz->text(), QStringLiteral("40,1 NM"));
    EXPECT_EQ(w.lblKurs->text(), QString::fromUtf8("90 °"));
    const auto mid = w.planMap().pointOf(48.00, 11.30);
    // The pixel halfway along the measuring line must be black.
    EXPECT_EQ(pixel(w, mid->x(), mid->y()), 0x000000u);
    const auto onIt = w.planMap().pointOf(48.00, 11.00);
    w.picMap_MouseMove(0, onIt->x(), onIt->y());
    // At the start point itself only the degree unit of the course label is checked.
    EXPECT_EQ(w.lblKurs->text().right(2), QString::fromUtf8(" °"));
    // Empty boxes: nothing is measured, the labels keep their text.
    const QString before = w.lblDistanz->text();
    type(w, "", "", "");
    w.picMap_MouseMove(0, east->x(), east->y());
    EXPECT_EQ(w.lblDistanz->text(), before);
}

TEST_F(PlanWindowTest, SmallWindowKeepsTheLayoutAndTheViewSurvivesLeaving)
{
    addAlps();
    tv::frmPlanung& w = open(1200, 700);
    EXPECT_EQ(w.picMap->size(), QSize(757, 600));
    w.Form_Resize(900, 500); // below 951 x 521: nothing moves
    EXPECT_EQ(w.picMap->size(), QSize(757, 600));

    // The slider at -50 and a drag from (300, 300) to (200, 250) move the view, so its source
    // origin leaves zero, which the assertion requires.
    w.SlideMap->setValue(-50);
    w.picMap_MouseDown(1, 300, 300);
    w.picMap_MouseMove(1, 200, 250);
    const float sx = w.planMap().view().sourceX(), sy = w.planMap().view().sourceY();
    const float sw = w.planMap().view().sourceWidth();
    ASSERT_GT(sx, 0.0f);
    // Leaving the window writes planung.crm. Coming back after a resize must restore the same
    // source rectangle and slider value.
    w.Form_Deactivate();
    EXPECT_EQ(file("planung.crm"), "\"-99\"\r\n");
    w.Form_Resize(1300, 800);
    w.Form_Activate();
    EXPECT_FLOAT_EQ(w.planMap().view().sourceX(), sx);
    EXPECT_FLOAT_EQ(w.planMap().view().sourceY(), sy);
    EXPECT_FLOAT_EQ(w.planMap().view().sourceWidth(), sw);
    EXPECT_EQ(w.SlideMap->value(), -50);
}

TEST_F(PlanWindowTest, ChartWithEqualEdgesOrMissingPictureIsAMapError)
{
    // Language 1 gives the English message texts.
    tv::Language = 1;
    // Equal east and west edges give the chart no width, and the second chart is added with the
    // final false for its picture.
    addChart("Flat.bmp", 47.00, 48.00, 10.00, 10.00, 100, 100);
    addChart("Gone.bmp", 47.00, 48.00, 10.00, 11.00, 100, 100, false);
    // The stored chart choice names Flat.bmp, so opening the window tries that chart first.
    writeFile("kartendaten.crm", "\"Flat.bmp\"\r\n");
    tv::frmPlanung& w = open();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().text,
              QStringLiteral("Map error: Flat.bmp - please check coordinates."));
    EXPECT_FALSE(w.planMap().hasChart());
    w.cmbMaps_Click("Gone.bmp");
    EXPECT_EQ(lastMessage(), QStringLiteral("Map error: Gone.bmp - please check coordinates."));
    EXPECT_FALSE(w.planMap().hasChart());
    // A chart that fails to load leaves the stored choice as it was.
    EXPECT_EQ(file("kartendaten.crm"), "\"Flat.bmp\"\r\n");
}

TEST_F(PlanWindowTest, ImportedRoutesAppearAfterTheListsAreRead)
{
    addAlps();
    const int64_t a = addRoute("A", 1);
    addPoint(a, 1, "P", 47.1, 10.1);
    tv::frmPlanung& w = open();
    // Rows added after opening reach the grids only when RequeryLists reads the lists again.
    const int64_t b = addRoute("Imported", 2);
    addPoint(b, 1, "Q", 47.2, 10.2);
    addWaypoint("Q", 47.2, 10.2);
    w.RequeryLists();
    EXPECT_EQ(w.routeModel()->rowCount(), 2);
    EXPECT_EQ(highlightedName(w.gridRoute), "A"); // the current route stays
    EXPECT_EQ(w.waypointsModel()->rowCount(), 1);
    // One waypoint, which is current, reads 1 / 1.
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("1 / 1"));
}

TEST_F(PlanWindowTest, SymbolsCurrentYellowOthersRedAndTheRouteLine)
{
    addAlps();
    addWaypoint("A", 47.45, 10.30);
    addWaypoint("B", 47.45, 10.45);
    const int64_t r = addRoute("R", 1);
    // The route points lie at 47.40 and the waypoint symbols at 47.45, so the pixel checks on
    // symbols and on the leg do not overlap.
    addPoint(r, 1, "A", 47.40, 10.06);
    addPoint(r, 2, "B", 47.40, 10.54);
    tv::frmPlanung& w = open();
    const auto a = w.planMap().pointOf(47.45, 10.30);
    const auto b = w.planMap().pointOf(47.45, 10.45);
    // Three pixels right of each symbol's centre: A, the current waypoint, has the current colour,
    // and B has the other colour.
    EXPECT_EQ(pixel(w, a->x() + 3, a->y()), tv::kCurrentWaypointColour);
    EXPECT_EQ(pixel(w, b->x() + 3, b->y()), tv::kOtherWaypointColour);
    // 10.20 lies on the leg from 10.06 to 10.54 at the same latitude.
    const auto leg = w.planMap().pointOf(47.40, 10.20);
    EXPECT_EQ(pixel(w, leg->x(), leg->y()), tv::kPlanRouteColour);
    // The route toggle hides the line, so the same pixel loses the route colour.
    w.picShowRoute_Click();
    EXPECT_NE(pixel(w, leg->x(), leg->y()), tv::kPlanRouteColour);
}

// Separate fixture name for the waypoint manager tests, otherwise the plan window fixture as it
// is.
class ManagerTest : public PlanWindowTest
{
};

TEST_F(ManagerTest, ThreeSelectedRowsGetTheCategoryAlsoWhereNamesRepeat)
{
    // VOR and NDB are numbered 1 and 2, and the category box starts on the first.
    tv::MainConnection->Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('VOR', 1), "
                                "('NDB', 2)");
    addWaypoint("Alpha", 47, 10);
    addWaypoint("Bravo", 47, 10);
    // Two waypoints share the name Bravo, so only assignment by key gives both of them the
    // category. O'Brien checks the quoting.
    addWaypoint("Bravo", 48, 10);
    addWaypoint("O'Brien", 48, 11);
    tv::frmManager& m = tv::forms().get<tv::frmManager>();
    ASSERT_EQ(m.listWegpunkt->count(), 4);
    EXPECT_EQ(m.cmbKategorie->currentText(), QStringLiteral("VOR"));
    // Rows 1 to 3 are selected with row 1 current, so Alpha at row 0 stays out.
    m.listWegpunkt->setCurrentRow(1);
    m.listWegpunkt->item(1)->setSelected(true);
    m.listWegpunkt->item(2)->setSelected(true);
    m.listWegpunkt->item(3)->setSelected(true);
    m.cmbKategorie->setCurrentIndex(1);
    m.cmdZuweisen_Click();
    EXPECT_TRUE(messages.empty());
    // Alpha keeps an empty category and all three selected rows get NDB, both Bravos included.
    EXPECT_EQ(column("SELECT Kategorie FROM Waypoints ORDER BY PointID"), "|NDB|NDB|NDB");
    EXPECT_EQ(m.listKategorie->item(2)->text(), QStringLiteral("NDB"));
    EXPECT_EQ(m.listKategorie->item(0)->text(), QString());
    // Both lists keep row 1 current after the assignment.
    EXPECT_EQ(m.listWegpunkt->currentRow(), 1);
    EXPECT_EQ(m.listKategorie->currentRow(), 1);
}

TEST_F(ManagerTest, EnglishCaptions)
{
    tv::Language = 1;
    tv::frmManager& m = tv::forms().get<tv::frmManager>();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Manage waypoints"));
    EXPECT_EQ(m.Label2->text(), QStringLiteral("Waypoint"));
}

TEST_F(PlanWindowTest, RouteFilesExportTheCurrentRouteAndTheImportShowsAtOnce)
{
    addAlps();
    addRoute("First", 1);
    const int64_t second = addRoute("Second", 2);
    addPoint(second, 1, "P1", 47.1, 10.1);
    tv::frmPlanung& w = open();
    // Picking Second makes it current, and the export dialog must offer it rather than the first
    // row.
    w.gridRoute->setCurrentIndex(w.routeModel()->index(1, 0)); // the pilot picks Second
    ASSERT_EQ(highlightedName(w.gridRoute), "Second");

    QString offered;
    // The modal hook runs the export dialog without showing it: it records the route offered and
    // presses export.
    tv::forms().setModalHook([&](tv::DialogForm& d) {
        auto& exporter = dynamic_cast<tv::frmExport&>(d);
        offered = exporter.cmbRoute->currentText();
        exporter.cmdExport_Click();
        return 0;
    });
    w.ExportRoute();
    EXPECT_EQ(offered, "Second");

    // The route list shows the imported route when the import says it was added.
    int routesShown = 0;
    // The row count is read inside the message hook, so it shows that the route list was read
    // again before the pilot is told of the import.
    tv::setMsgBoxHook([&](const tv::MsgRecord&) {
        routesShown = w.gridRoute->model()->rowCount();
        return tv::MsgResult::Ok;
    });
    // The chooser returns the file the export just wrote, so the import adds a third route.
    tv::frmImport::setFileChooserForTesting([&](const tv::RouteFileDialogText&) {
        return QString::fromStdString((dir / "Route" / "Second.tvr").string());
    });
    w.ImportRoute();
    // Cleared so the chooser hook does not outlast this test.
    tv::frmImport::setFileChooserForTesting(nullptr);
    EXPECT_EQ(routesShown, 3);
    // The import keeps Second current.
    EXPECT_EQ(highlightedName(w.gridRoute), "Second");
}

// "Strecke exportieren" while another program holds data.tvd: the pilot is told once which file
// and why, after one wait, and no export window opens with an empty route list. Let go, the
// next export offers the routes.
TEST_F(PlanWindowTest, RouteExportUnderALockIsToldAndOpensNoEmptyWindow)
{
    addPoint(addRoute("First", 1), 1, "P1", 47.1, 10.1);
    tv::frmPlanung& w = open();
    std::vector<QString> offered;
    tv::forms().setModalHook([&](tv::DialogForm& d) {
        offered.push_back(dynamic_cast<tv::frmExport&>(d).cmbRoute->currentText());
        return 0;
    });
    messages.clear();
    {
        // The file is held for the export, and the wait counter must see exactly one wait before
        // the refusal.
        tvtest::HeldDataFile held(dir / "data.tvd");
        tvtest::LockWaits waits;
        tv::guarded([&] { w.ExportRoute(); });
        EXPECT_EQ(waits.count(), 1);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Die Strecken konnten nicht gelesen werden." + lockedReason());
    EXPECT_EQ(messages[0].title, "Datenfehler");
    EXPECT_TRUE(offered.empty()) << "no export window with an empty route list";
    // No export form is left behind after the failed read.
    EXPECT_EQ(tv::forms().find<tv::frmExport>(), nullptr);

    // With the file free, the export dialog opens offering First and adds no further message.
    tv::guarded([&] { w.ExportRoute(); });
    EXPECT_EQ(offered, std::vector<QString>{"First"});
    EXPECT_EQ(messages.size(), 1u);
}

// Another program holds data.tvd: each action is refused naming the file and the grids and the
// route line keep what they showed. Let go, the action works and the grids show what is stored.
TEST_F(PlanWindowTest, AHeldFileRefusesEachActionAndTheWindowRecoversWhenItIsLetGo)
{
    addAlps();
    addWaypoint("W", 47.3, 10.3);
    const int64_t r = addRoute("R", 1);
    for (int i = 1; i <= 3; ++i)
        addPoint(r, i, "P" + std::to_string(i), 47.1, 10.0 + i / 10.0);
    addPoint(addRoute("S", 2), 1, "Q1", 47.2, 10.2);
    tv::frmPlanung& w = open();
    w.show();
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        return tv::MsgResult::Yes;
    });
    tv::setInputBoxHook([](const QString&) { return QStringLiteral("Neu"); });
    // Collects route names, current route, point names and length label, so a refused action can
    // be compared with the screen before it.
    const auto shown = [&] {
        return gridNames(w.gridRoute) + " " + highlightedName(w.gridRoute) + ": " +
               gridNames(w.gridPoints) + " " + w.lblRouteDistanz->text();
    };
    // The action, and the route and its points once the file is let go and it is done again.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { w.cmdAddwaypoint->click(); }, "R: P1|W|P2|P3"},
        {[&] { w.cmdDeleteWaypoint->click(); }, "R: P1|P2|P3"},
        {[&] { w.Form_Deactivate(), w.Form_Activate(); }, "R: P1|P2|P3"},
        {[&] { w.cmdNewRoute->click(); }, "Neu: "},
        {[&] { w.cmdRouteDelete->click(); }, "S: Q1"},
        {[&] { tvtest::clickCell(w.gridRoute, 0, 1); }, "R: P1|P2|P3"},
    };
    // Each case holds the file, acts, and expects the lock reason with nothing changed on screen.
    // It then releases the file, adds route T behind the window, acts again, and expects every
    // stored route listed in number order.
    for (int i = 0; i < 6; ++i) {
        const QString before = shown();
        tvtest::HeldDataFile held(dir / "data.tvd");
        cases[i].first();
        EXPECT_TRUE(lastMessage().endsWith(lockedReason())) << i;
        EXPECT_EQ(shown(), before) << i;
        held.release();
        // Numbers 10 to 15 put each T after R and S and after the T routes of earlier cases.
        addRoute("T", 10 + i); // another window adds a route meanwhile
        cases[i].first();
        EXPECT_EQ(gridNames(w.gridRoute).toStdString(),
                  column("SELECT Name FROM Route ORDER BY Nummer"))
            << i;
        EXPECT_EQ(highlightedName(w.gridRoute) + ": " + gridNames(w.gridPoints), cases[i].second)
            << i;
    }
}

// Opened while the file is held, the window says why once; let go, the first button pressed
// shows the stored lists, routes included.
TEST_F(PlanWindowTest, AWindowOpenedWhileTheFileIsHeldShowsWhatIsStoredOnceItIsLetGo)
{
    addAlps();
    addPoint(addRoute("R", 1), 1, "P1", 47.1, 10.1);
    // The file is held before the window opens, so the first read of the routes fails.
    tvtest::HeldDataFile held(dir / "data.tvd");
    tv::frmPlanung& w = open();
    type(w, "Neu", "47.4", "10.4");
    w.cmdNew->click(); // the waypoint cannot be stored either
    // Two messages: the failed read at opening and the failed store of the new waypoint.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Die Strecken konnten nicht gelesen werden. Die Listen zeigen den "
                                "zuletzt gelesenen Stand." +
                                    lockedReason());
    held.release();
    // After the release, the first click reads the lists again, so route R and its point appear.
    w.cmdAddwaypoint->click();
    EXPECT_EQ(gridNames(w.gridRoute) + ": " + gridNames(w.gridPoints), "R: P1");
}

TEST_F(PlanWindowTest, ABackupPutBackWhileTheWindowIsAwayIsWhatItShowsWhenComingBack)
{
    addWaypoint("Aus der Sicherung", 47.4, 10.4);
    // The backup keeps the waypoint, while the live file then loses it and gains route R.
    std::filesystem::copy_file(dir / "data.tvd", dir / "backup.tvd");
    tv::MainConnection->Execute("DELETE FROM Waypoints");
    addRoute("R", 1);
    tv::frmPlanung& w = open();
    w.Form_Deactivate();
    // While the window is away the backup replaces data.tvd. Activation must read the replaced
    // file, so the waypoint is back, no route is listed, and no message is shown.
    std::filesystem::rename(dir / "backup.tvd", dir / "data.tvd");
    w.Form_Activate();
    EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute), "Aus der Sicherung: ");
    EXPECT_TRUE(messages.empty());
}
