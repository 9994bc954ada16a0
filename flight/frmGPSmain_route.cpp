// The flight window's route: choosing it, route navigation and direct flight, stepping along
// the points, and the figures of the navigation to the target. What the
// navigation is doing is FlightNavigation's; these handlers call it and show it.

#include "flight/frmGPSmain.h"

#include "core/HandlerGuard.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "flight/RouteGrid.h"
#include "flight/RouteWindow.h"
#include "map/PictureBox.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace tv {

void frmGPSmain::showNavigation()
{
    const ActiveRoute& route = nav_.route();
    Frame1->setVisible(route.navigating());
    picActivateGoto->setVisible(route.followingRoute());
    picDF->setVisible(route.flyingDirect());
    lblLatx->setVisible(route.flyingDirect());
    lblLongx->setVisible(route.flyingDirect());
}

// ------------------------------------------------------------------ choosing a route

void frmGPSmain::cmbRoute_Click(int index)
{
    const QString before = nav_.routeName();
    bool chosen = false;
    try {
        chosen = MainConnection && nav_.chooseRoute(*MainConnection, index);
    } catch (const DbError& e) {
        // The route flown so far stays whole: its name goes back into the box.
        {
            const QSignalBlocker quiet(cmbRoute);
            cmbRoute->setCurrentIndex(nav_.chosenEntry());
        }
        tell(withDataFault(routeUnloadedText(cmbRoute->itemText(index), Language), e));
        return;
    }
    if (!chosen)
        return; // the route is gone: the next activation refills the box
    bindRouteGrid(*this);
    if (nav_.routeName() != before) {
        tRoute->show();
        tRoute->setText(nav_.routeName());
    }
    if (chart_.hasCharts()) {
        writeLastMapFile();
        UpdateRouteInfo();
    }
}

// ------------------------------------------------------------------ route navigation and
// direct flight: the frame with the figures shows while either is on

void frmGPSmain::cmdActivateGoto_Click()
{
    const bool started = nav_.startNavigation();
    showNavigation();
    if (!started)
        return;
    routeGridModel(*this)->highlightCurrent();
    UpdateMap();
}

void frmGPSmain::picActivateGoto_Click()
{
    nav_.stopNavigation();
    showNavigation();
    UpdateMap();
}

void frmGPSmain::cmdNext_Click()
{
    if (gridRowOf(&nav_.route().pointSet()) < 0)
        return;
    routeGridModel(*this)->clearSelectedBookmarks();
    const StepResult step = nav_.nextPoint();
    if (step == StepResult::AtLastEnd) {
        // The last point was the target: route navigation has ended there. The figures stay
        // up while a direct flight still uses them.
        showNavigation();
        cmdNext->setEnabled(false);
    } else if (step == StepResult::Moved) {
        cmdPrev->setEnabled(true);
        routeGridModel(*this)->followCurrentRow();
    }
    routeGridModel(*this)->highlightCurrent();
    picMap->Refresh();
}

void frmGPSmain::cmdPrev_Click()
{
    if (!nav_.route().pointsOpen())
        return;
    routeGridModel(*this)->clearSelectedBookmarks();
    if (nav_.previousPoint() == StepResult::Moved) {
        cmdNext->setEnabled(true);
        routeGridModel(*this)->followCurrentRow();
    } else { // on the first point, or no point at all
        cmdPrev->setEnabled(false);
    }
    routeGridModel(*this)->highlightCurrent();
    picMap->Refresh();
}

void frmGPSmain::cmdDirectFly_Click()
{
    nav_.startDirectFlight();
    showNavigation();
    nav_.clearTargetFigures();
    showTargetFigures();
    UpdateMap();
}

void frmGPSmain::picDF_Click()
{
    nav_.stopDirectFlight();
    showNavigation();
    nav_.clearTargetFigures();
    showTargetFigures();
    UpdateMap();
}

// ------------------------------------------------------------------ grid

void frmGPSmain::gridWaypoints_HeadClick(int /*ColIndex*/)
{
    if (gridRowOf(&nav_.route().pointSet()) < 0)
        return;
    routeGridModel(*this)->highlightCurrent();
    picMap->Refresh();
}

void frmGPSmain::gridWaypoints_RowColChange(int /*LastRow*/, int /*LastCol*/)
{
    // The row the pilot moved to becomes the target.
    if (GridBusy || gridRowOf(&nav_.route().pointSet()) < 0)
        return;
    routeGridModel(*this)->highlightCurrent();
    UpdateMap();
}

// ------------------------------------------------------------------ figures

void frmGPSmain::UpdateTargetNav()
{
    const std::optional<FlightNavigation::Target> target = nav_.target();
    if (!target)
        return;
    const FlightNavigation::TargetUpdate update = nav_.updateTarget(*target, QTime::currentTime());
    if (update == FlightNavigation::TargetUpdate::Blanked)
        return;
    // A point just passed: the next one becomes the target. The figures still refer to the
    // point just passed; the next redraw shows the new target.
    if (update == FlightNavigation::TargetUpdate::Passed)
        cmdNext_Click();
    if (update != FlightNavigation::TargetUpdate::Unchanged)
        showTargetFigures();
    UpdateRouteInfo();
}

void frmGPSmain::UpdateRouteInfo()
{
    // Made from the points the grid shows: nothing is read from data.tvd.
    if (nav_.updateRouteFigures()) {
        lblRoute->setText(nav_.figures().routeLength);
        lblRemDist->setText(nav_.figures().remaining);
    }
}

void frmGPSmain::showTargetFigures()
{
    lblDistanz->setText(nav_.figures().distance);
    lblTrueBearing->setText(nav_.figures().course);
    lblTime->setText(nav_.figures().time);
}

} // namespace tv
