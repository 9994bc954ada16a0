// The plan window over a data file that another program holds or replaces underneath it.
#include "PlanData.h"
#include "PlanWindowFixture.h"
#include "core/DataFileFault.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"

#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <tuple>

using tvtest::gridNames;
using tvtest::highlightedName;
using tvtest::PlanWindowTest;

namespace {

namespace fs = std::filesystem;

// The file the window read, and another pilot's file with the same keys for other rows.
struct TwoFiles
{
    tvtest::PlanData shown, other;
    TwoFiles()
    {
        shown.addWaypoint("Geislingen", 48.37, 9.50);
        const int64_t r = shown.addRoute("Stuttgart - Augsburg", 1);
        for (const char* name : {"Stuttgart", "Göppingen", "Geislingen", "Ulm"})
            shown.addPoint(r, shown.pointList(r).size() + 1.0, name, 48.4, 9.5);
        shown.addPoint(shown.addRoute("Ulm - Kempten", 2), 1, "Kempten", 47.4, 10.1);
        other.addWaypoint("Biberach", 48.05, 9.47);
        other.addWaypoint("Memmingen", 47.59, 10.11);
        const int64_t o = other.addRoute("Biberach - Kempten", 1);
        for (const char* name :
             {"Biberach", "Ochsenhausen", "Biberach Süd", "Memmingen", "Leutkirch", "Kempten"})
            other.addPoint(o, other.pointList(o).size() + 1.0, name, 47.9, 9.9);
        other.addRoute("Leutkirch", 2);
    }
};

} // namespace

// While the window shows a route, another pilot's data.tvd is moved into place or copied over
// it: no delete by the keys shown lands on the new file's rows, the pilot is told, and the
// window shows the new file.
TEST_F(PlanWindowTest, AReplacedDataFileKeepsItsRowsTellsAndIsShown)
{
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        return tv::MsgResult::Yes;
    });
    const TwoFiles files;
    const fs::path data = dir / "data.tvd";
    const auto everyRow = [&] {
        return column("SELECT group_concat(Name, ',') FROM (SELECT Name FROM Waypoints UNION ALL "
                      "SELECT Name || RouteID || Nummer FROM Route UNION ALL "
                      "SELECT Name || RouteID || Nummer FROM GpsPoints)");
    };
    const std::tuple<const char*, std::function<void(tv::frmPlanung&)>, QString> actions[] = {
        {"point -", [](tv::frmPlanung& w) { w.cmdDeleteWaypoint->click(); },
         "Die Änderung konnte nicht gespeichert werden."},
        {"route -", [](tv::frmPlanung& w) { w.cmdRouteDelete->click(); },
         "Die Änderung konnte nicht gespeichert werden."},
        {"waypoint ~",
         [](tv::frmPlanung& w) {
             w.tWaypoint[1]->setText("Geislingen Nord");
             w.cmdChange->click();
         },
         "Der Wegpunkt konnte nicht gespeichert werden."},
        {"waypoint -", [](tv::frmPlanung& w) { w.cmdDelete->click(); },
         "Der Wegpunkt konnte nicht gelöscht werden."},
    };
    for (const bool inPlace : {false, true}) {
        for (const auto& [what, action, first] : actions) {
            closeAllWindows();
            tv::MainConnection.reset();
            fs::copy_file(files.shown.dir / "data.tvd", data, fs::copy_options::overwrite_existing);
            openMainConnection();
            tv::frmPlanung& w = open();
            w.show();
            tvtest::clickCell(w.gridPoints, 2, 1);
            ASSERT_EQ(highlightedName(w.gridPoints), "Geislingen");
            if (inPlace) {
                fs::copy_file(files.other.dir / "data.tvd", data,
                              fs::copy_options::overwrite_existing);
            } else {
                fs::copy_file(files.other.dir / "data.tvd", dir / "backup.tvd");
                fs::rename(dir / "backup.tvd", data);
            }
            const std::string before = everyRow();
            messages.clear();
            action(w);
            const std::string where = std::string(what) + (inPlace ? " in place" : " moved in");
            EXPECT_EQ(everyRow(), before) << where;
            EXPECT_EQ(lastMessage(), first + "\n\n" +
                                         QString::fromStdString(tv::dataFaultText(
                                             tv::DataFault::Changed, data.string(), 0)))
                << where;
            EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute) + ": " +
                          gridNames(w.gridPoints),
                      "Biberach|Memmingen: Biberach - Kempten|Leutkirch: Biberach|Ochsenhausen|"
                      "Biberach Süd|Memmingen|Leutkirch|Kempten")
                << where;
        }
    }
}

// Opened while another program holds data.tvd, the window waits for the file once and says
// why once; so does each action while it is held. Let go, the next action reads and shows
// every list, the chart and the boxes, and acts on nothing the pilot has not seen.
TEST_F(PlanWindowTest, OpenedUnderALockItWaitsAndTellsOnceAndTheNextActionReadsAll)
{
    addAlps();
    addWaypoint("W", 47.3, 10.3);
    addPoint(addRoute("R", 1), 1, "P1", 47.1, 10.1);
    tv::MainConnection->Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('VOR', 1)");
    tvtest::HeldDataFile held(dir / "data.tvd");
    tvtest::LockWaits waits;
    tv::frmPlanung& w = open();
    w.show();
    EXPECT_EQ(waits.count(), 1);
    ASSERT_EQ(messages.size(), 1u);
    for (QPushButton* button : {w.cmdAddwaypoint, w.cmdDeleteWaypoint, w.cmdRouteDelete}) {
        const int waited = waits.count();
        const size_t told = messages.size();
        button->click();
        EXPECT_EQ(waits.count(), waited + 1) << button->objectName().toStdString();
        EXPECT_EQ(messages.size(), told + 1) << button->objectName().toStdString();
        EXPECT_TRUE(lastMessage().endsWith(lockedReason()));
    }
    held.release();
    messages.clear();
    w.cmdAddwaypoint->click();
    EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute) + ": " +
                  gridNames(w.gridPoints) + " " + w.cmbMaps->currentText() + " " +
                  QString::number(w.cmbKat->count()),
              "W: R: P1 Alpen.bmp 2");
    EXPECT_TRUE(w.planMap().hasChart());
    EXPECT_EQ(column("SELECT COUNT(*) FROM GpsPoints"), "1");
    EXPECT_TRUE(messages.empty());
}

// A route added to a list shown empty goes first, before the routes read only then.
TEST_F(PlanWindowTest, ARouteAddedToAListShownEmptyGoesFirst)
{
    addRoute("A", 1);
    addRoute("B", 2);
    tvtest::HeldDataFile held(dir / "data.tvd");
    tv::frmPlanung& w = open();
    held.release();
    tv::setInputBoxHook([](const QString&) { return QStringLiteral("Neu"); });
    w.cmdNewRoute->click();
    EXPECT_EQ(column("SELECT Name FROM Route ORDER BY Nummer"), "Neu|A|B");
    EXPECT_EQ(gridNames(w.gridRoute) + " " + highlightedName(w.gridRoute), "Neu|A|B Neu");
}
