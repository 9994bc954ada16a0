// The plan window over a data file that another program holds or replaces underneath it.
#include "PlanData.h"
#include "PlanWindowFixture.h"
#include "core/Categories.h"
#include "core/DataFileFault.h"
#include "planning/CategoryAssign.h"
#include "platform/Recordset.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"
#include "support/ReplacedFile.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <tuple>

using tvtest::gridNames;
using tvtest::PlanWindowTest;

namespace {

namespace fs = std::filesystem;

// A data file of its own: waypoints, a first route with its points and a second route.
void fill(tvtest::PlanData& file, std::initializer_list<const char*> waypoints, const char* first,
          std::initializer_list<const char*> points, const char* second)
{
    for (const char* name : waypoints)
        file.addWaypoint(name, 48.0, 9.5);
    const int64_t route = file.addRoute(first, 1);
    double nummer = 0;
    for (const char* name : points)
        file.addPoint(route, ++nummer, name, 48.4, 9.5);
    file.addRoute(second, 2);
}

} // namespace

// While the window shows a route, another pilot's data.tvd (the same keys for other rows) is
// moved into place or copied over it: no write by the rows shown lands on the new file, the
// pilot is told, and the window shows the new file.
TEST_F(PlanWindowTest, AReplacedDataFileKeepsItsRowsTellsAndIsShown)
{
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        return tv::MsgResult::Yes;
    });
    tvtest::PlanData shown, other;
    fill(shown, {"Geislingen"}, "Stuttgart - Augsburg", {"Stuttgart", "Göppingen", "Geislingen"},
         "Ulm");
    fill(other, {"Biberach", "Memmingen"}, "Biberach - Kempten",
         {"Biberach", "Ochsenhausen", "Memmingen", "Kempten"}, "Leutkirch");
    const fs::path data = dir / "data.tvd";
    const std::tuple<const char*, std::function<void(tv::frmPlanung&)>, QString> actions[] = {
        {"point -", [](tv::frmPlanung& w) { w.cmdDeleteWaypoint->click(); },
         "Die Änderung konnte nicht gespeichert werden."},
        {"route -", [](tv::frmPlanung& w) { w.cmdRouteDelete->click(); },
         "Die Änderung konnte nicht gespeichert werden."},
        {"waypoint ~", [](tv::frmPlanung& w) { w.cmdChange->click(); },
         "Der Wegpunkt konnte nicht gespeichert werden."},
        {"waypoint -", [](tv::frmPlanung& w) { w.cmdDelete->click(); },
         "Der Wegpunkt konnte nicht gelöscht werden."},
    };
    for (const bool inPlace : {false, true}) {
        for (const auto& [what, action, first] : actions) {
            closeAllWindows();
            fs::copy_file(shown.dir / "data.tvd", data, fs::copy_options::overwrite_existing);
            openMainConnection();
            tv::frmPlanung& w = open();
            w.show();
            tvtest::clickCell(w.gridPoints, 2, 1); // "Geislingen"
            w.tWaypoint[1]->setText("Geislingen Nord");
            tvtest::replaceFile(data, other.dir / "data.tvd",
                                inPlace ? tvtest::Replacement::InPlace
                                        : tvtest::Replacement::MovedIn);
            const auto everyRow = [&] {
                return column("SELECT group_concat(Name || RouteID || Nummer) FROM GpsPoints") +
                       column("SELECT group_concat(Name || RouteID || Nummer) FROM Route") +
                       column("SELECT group_concat(Name || Lat) FROM Waypoints");
            };
            const std::string before = everyRow();
            action(w);
            const std::string where = std::string(what) + (inPlace ? " in place" : " moved in");
            EXPECT_EQ(everyRow(), before) << where;
            EXPECT_EQ(lastMessage(), first + "\n\n" +
                                         QString::fromStdString(tv::dataFaultText(
                                             tv::DataFault::Changed, data.string(), 0)))
                << where;
            EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute) + ": " +
                          gridNames(w.gridPoints),
                      "Biberach|Memmingen: Biberach - Kempten|Leutkirch: "
                      "Biberach|Ochsenhausen|Memmingen|Kempten")
                << where;
            // What the pilot typed stays for a second try; "Geislingen" is gone, so no
            // waypoint of the new file is chosen for him.
            EXPECT_EQ(w.tWaypoint[1]->text(), "Geislingen Nord") << where;
            EXPECT_FALSE(w.waypointsRS.HasCurrentRow()) << where;
        }
    }
}

// Opened while another program holds data.tvd, the window waits for the file once and says
// why once; so does each action while it is held. Let go, the next action reads and shows
// every list, the chart and the boxes; a route it adds to the list shown empty goes first.
TEST_F(PlanWindowTest, OpenedUnderALockItWaitsAndTellsOnceAndTheNextActionReadsAll)
{
    addAlps();
    addWaypoint("W", 47.3, 10.3);
    addPoint(addRoute("R", 1), 1, "P1", 47.1, 10.1);
    tv::MainConnection->Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('VOR', 1)");
    tvtest::HeldDataFile held(dir / "data.tvd");
    tvtest::LockWaits waits;
    tv::frmPlanung& w = open();
    EXPECT_EQ(waits.count(), 1);
    ASSERT_EQ(messages.size(), 1u);
    for (QPushButton* button : {w.cmdAddwaypoint, w.cmdDeleteWaypoint, w.cmdRouteDelete}) {
        button->click();
        EXPECT_EQ(waits.count(), static_cast<int>(messages.size()));
        EXPECT_TRUE(lastMessage().endsWith(lockedReason()));
    }
    EXPECT_EQ(messages.size(), 4u);
    held.release();
    tv::setInputBoxHook([](const QString&) { return QStringLiteral("Neu"); });
    w.cmdNewRoute->click();
    EXPECT_EQ(column("SELECT Name FROM Route ORDER BY Nummer"), "Neu|R");
    EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute) + " " +
                  w.cmbMaps->currentText() + " " + QString::number(w.cmbKat->count()),
              "W: Neu|R Alpen.bmp 2");
    EXPECT_TRUE(w.planMap().hasChart());
    EXPECT_EQ(messages.size(), 4u);
}

// Opened while the file was held, the window is read by the pilot's next click anywhere in
// it once the file is free, also a click into an empty list or the map: never a window left
// empty until the pilot leaves and comes back.
TEST_F(PlanWindowTest, AClickIntoTheWindowLeftEmptyByALockReadsItOnceTheFileIsFree)
{
    addWaypoint("W", 47.3, 10.3);
    addPoint(addRoute("R", 1), 1, "P1", 47.1, 10.1);
    for (const char* where : {"route list", "map"}) {
        closeAllWindows();
        openMainConnection();
        tvtest::HeldDataFile held(dir / "data.tvd");
        tv::frmPlanung& w = open();
        w.show();
        held.release();
        QWidget* target =
            std::string(where) == "map" ? static_cast<QWidget*>(w.picMap) : w.gridRoute->viewport();
        tvtest::clickAt(target, QPointF(5, 5));
        EXPECT_EQ(gridNames(w.gridWaypoints, 0) + ": " + gridNames(w.gridRoute) + ": " +
                      gridNames(w.gridPoints),
                  "W: R: P1")
            << where;
        EXPECT_EQ(messages.size(), 1u) << where;
        messages.clear();
    }
}

// What another window of the program wrote since the plan window read its waypoints (a category
// renamed or deleted in the settings, one assigned in the manager) is taken in before the plan
// window writes: nothing is refused or blamed on another program, the pilot's waypoint and what
// he typed stay, and the other window's change is kept.
TEST_F(PlanWindowTest, AnotherWindowsWriteIsTakenInBeforeTheNextWaypointWrite)
{
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        return tv::MsgResult::Yes;
    });
    const auto shownCategory = [] {
        tv::Recordset list;
        list.Open(tv::kCategoryListSql, *tv::MainConnection);
        return tv::shownCategory(list);
    };
    const std::tuple<const char*, std::function<void()>, std::string> others[] = {
        {"category renamed",
         [&] { tv::renameCategory(*tv::MainConnection, shownCategory(), "Staedte"); }, "Staedte"},
        {"category deleted", [&] { tv::deleteCategory(*tv::MainConnection, shownCategory()); }, ""},
        {"category assigned",
         [] {
             auto all = tv::waypointsByName(*tv::MainConnection);
             tv::assignCategory(*tv::MainConnection, {all.at(0)}, "Flugplätze");
         },
         "Flugplätze"},
    };
    for (const auto& [what, otherWindow, category] : others) {
        SCOPED_TRACE(what);
        closeAllWindows();
        tv::MainConnection->Execute("DELETE FROM Waypoints");
        tv::MainConnection->Execute("DELETE FROM Kategorie");
        tv::MainConnection->Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('Orte', 1)");
        addWaypoint("Aalen", 48.5, 10.1, "Orte");
        addWaypoint("Biberach", 48.1, 9.5, "Orte");
        messages.clear();
        tv::frmPlanung& w = open();
        w.show();
        tvtest::clickCell(w.gridWaypoints, 0, 0); // "Aalen"
        w.tWaypoint[1]->setText("Aalen Nord");
        otherWindow();
        w.cmdChange->click();
        EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
        EXPECT_EQ(column("SELECT group_concat(Name || ':' || Kategorie, '|') FROM "
                         "(SELECT * FROM Waypoints ORDER BY Name)"),
                  "Aalen Nord:" + category + "|Biberach:" +
                      (std::string(what) == "category assigned" ? "Orte" : category));
        EXPECT_EQ(w.tWaypoint[1]->text(), "Aalen Nord");

        // The same for "-": the waypoint shown goes, with the category another window gave it.
        tv::assignCategory(*tv::MainConnection, {tv::waypointsByName(*tv::MainConnection).at(0)},
                           "Orte");
        w.cmdDelete->click();
        EXPECT_TRUE(messages.empty()) << lastMessage().toStdString();
        EXPECT_EQ(column("SELECT group_concat(Name) FROM Waypoints"), "Biberach");
    }
}
