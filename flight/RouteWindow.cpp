// The flight window's route glue (flight/RouteWindow.h): the waypoint grid's model, and the
// refill of the route box at each activation. What is chosen and read is FlightNavigation's.

#include "flight/RouteWindow.h"

#include "core/HandlerGuard.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "flight/FlightNotices.h"
#include "flight/RouteGrid.h"
#include "flight/frmGPSmain.h"
#include "platform/Log.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

namespace tv {

RouteGridModel* routeGridModel(frmGPSmain& w)
{
    return dynamic_cast<RouteGridModel*>(w.gridWaypoints->model());
}

void setUpRouteGrid(frmGPSmain& w)
{
    if (routeGridModel(w))
        return;
    RouteGridModel::attach(
        *w.gridWaypoints, [&w](int lastRow) { w.gridWaypoints_RowColChange(lastRow, -1); },
        [&w](int column) { guarded([&] { w.gridWaypoints_HeadClick(column); }); });
}

void bindRouteGrid(frmGPSmain& w)
{
    routeGridModel(w)->load(&w.navigation().gridPoints());
}

void refillRoutes(frmGPSmain& w)
{
    if (!MainConnection)
        return;
    FlightNavigation& nav = w.navigation();
    ActiveRoute::Choice choice;
    try {
        choice = nav.refillRoutes(*MainConnection);
    } catch (const DbError& e) {
        // The route box, the grid and the map keep the route shown before.
        w.tell(withDataFault(routesUnreadText(Language), e));
        return;
    }
    {
        const QSignalBlocker quiet(w.cmbRoute);
        w.cmbRoute->clear();
        for (const RouteEntry& e : choice.entries)
            w.cmbRoute->addItem(e.name, QVariant::fromValue<qlonglong>(e.routeId));
        w.cmbRoute->setCurrentIndex(choice.chosen);
    }
    w.tRoute->setText(nav.routeName());
    if (choice.entries.empty()) {
        w.routePointsOnly = false;
        w.picShowPoints->hide();
    }
    w.showNavigation();
    bindRouteGrid(w);
    if (choice.hasPoints) {
        w.GridBusy = false;
        routeGridModel(w)->followCurrentRow();
        routeGridModel(w)->highlightCurrent();
    }
}

void refillRoutesOfAReplacedFile(frmGPSmain& w)
{
    if (!MainConnection)
        return;
    try {
        if (w.navigation().routesFromFileInPlace(*MainConnection))
            return;
    } catch (const DbError& e) {
        // The map's notice tells the file that fails; each click would bring the box again.
        logIgnoredFault(e, "the route box keeps the routes shown until the file can be read");
        return;
    }
    refillRoutes(w);
}

} // namespace tv
