/*
 * Reads the route list and one route's points through shared Recordset objects, walks them, steps
 * a point cursor along a route and draws the route's legs. openRouteList and openRoutePoints
 * (re)open a set on the fixed statements; the readers and steppers below then work on whatever row
 * is current in it. routeEntries, rowsAsRead and selectRoute walk the whole set and then put the
 * cursor back: on the bookmarked row if one was current, else on the first row. drawRouteLine
 * turns stored points into positions and draws each consecutive pair with drawRouteLeg.
 */
#include "route/RouteData.h"

#include "core/GeoMath.h"
#include "map/Drawing.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace tv {
namespace {

// The one place of the route list's and a route's points' SELECT: every window and file
// export reads routes through the functions below.
constexpr const char* kRoutesSql = "SELECT * From Route Order by NUMMER ASC";
// The route key is a bound parameter.
constexpr const char* kRoutePointsSql =
    "SELECT * From GpsPoints WHERE RouteID = ? ORDER BY Nummer ASC";

} // namespace

std::optional<int64_t> currentKey(const Recordset& set, const char* field)
{
    // At BOF, at EOF or on a closed set there is no row to read, so the result is empty rather
    // than a field read.
    if (!set.HasCurrentRow())
        return std::nullopt;
    const Value v = set.Field(field);
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::vector<ShownRow> rowsAsRead(Recordset& set)
{
    std::vector<ShownRow> rows;
    // A closed or empty set yields no rows and is left untouched; MoveFirst on it would have
    // nothing to land on.
    if (set.State() != Recordset::kStateOpen || set.RecordCount() == 0)
        return rows;
    const bool hadRow = set.HasCurrentRow();
    // The bookmark is taken only when a row is current; the 0 for the other case is never used.
    const auto keep = hadRow ? set.Bookmark() : 0;
    for (set.MoveFirst(); !set.Eof(); set.MoveNext())
        rows.push_back(set.RowAsRead());
    // A set that started at BOF or EOF ends on its first row, not where it was.
    if (hadRow)
        set.SetBookmark(keep);
    else
        set.MoveFirst();
    return rows;
}

GeoPos RoutePoint::position() const
{
    // Each stored DD.MM value goes to decimal degrees, e.g. 48.3012 (48°30.12') becomes 48.502.
    return {DDMMToDegrees(latDdmm), DDMMToDegrees(longDdmm)};
}

// --- route data ----------------------------------------------------------------------------

void openRouteList(Recordset& routes, Connection& connection)
{
    // Closing first lets the same set be reopened when it is already open.
    routes.Close();
    routes.Open(kRoutesSql, connection);
}

void openRoutePoints(Recordset& points, Connection& connection, int64_t routeId)
{
    points.Close();
    points.Open(kRoutePointsSql, connection, {Value(routeId)});
}

RoutePoint routePointFromRow(const Recordset& points)
{
    RoutePoint p;
    // Reads the current row as it stands; the caller must have a current row.
    p.id = points.Field("id").toInt();
    p.pointId = points.Field("PointID").toInt();
    p.name = QString::fromStdString(points.Field("Name").toString());
    p.latDdmm = points.Field("Lat").toDouble();
    p.longDdmm = points.Field("Long").toDouble();
    return p;
}

std::vector<RouteEntry> routeEntries(Recordset& routes)
{
    std::vector<RouteEntry> entries;
    // Same guard and cursor restore as rowsAsRead.
    if (routes.State() != Recordset::kStateOpen || routes.RecordCount() == 0)
        return entries;
    const bool hadRow = routes.HasCurrentRow();
    const Recordset::BookmarkId mark = hadRow ? routes.Bookmark() : 0;
    for (routes.MoveFirst(); !routes.Eof(); routes.MoveNext())
        entries.push_back({routes.Field("RouteID").toInt(),
                           QString::fromStdString(routes.Field("Name").toString())});
    if (hadRow)
        routes.SetBookmark(mark);
    else
        routes.MoveFirst();
    return entries;
}

bool selectRoute(Recordset& routes, int64_t routeId)
{
    if (routes.State() != Recordset::kStateOpen || routes.RecordCount() == 0)
        return false;
    const bool hadRow = routes.HasCurrentRow();
    const Recordset::BookmarkId mark = hadRow ? routes.Bookmark() : 0;
    // Find searches from the current row, so it starts at the first one to look through every
    // route.
    routes.MoveFirst();
    routes.Find("RouteID", CompareOp::Equal, Value(routeId));
    // The found row stays current; only a miss restores the old position.
    if (!routes.Eof())
        return true;
    if (hadRow)
        routes.SetBookmark(mark);
    else
        routes.MoveFirst();
    return false;
}

std::optional<int64_t> currentRouteId(const Recordset& routes)
{
    return currentKey(routes, "RouteID");
}

std::optional<int64_t> currentPointRowId(const Recordset& points)
{
    return currentKey(points, "id");
}

// --- stepping along the route --------------------------------------------------------------

StepResult stepToNextPoint(Recordset& points)
{
    // AbsolutePosition is 1-based here: with 5 points, position 5 is the last one and gives
    // AtLastEnd without moving past it.
    if (!points.HasCurrentRow())
        return StepResult::NoRow;
    if (points.AbsolutePosition() >= points.RecordCount())
        return StepResult::AtLastEnd;
    points.MoveNext();
    return StepResult::Moved;
}

StepResult stepToPreviousPoint(Recordset& points)
{
    if (!points.HasCurrentRow())
        return StepResult::NoRow;
    // Position 1 is the first point; the cursor stays on it rather than moving to BOF.
    if (points.AbsolutePosition() <= 1)
        return StepResult::AtFirst;
    points.MovePrevious();
    return StepResult::Moved;
}

// --- drawing -------------------------------------------------------------------------------

bool drawRouteLeg(Drawing& surface, const MapView& view, GeoPos p1, GeoPos p2, uint32_t colour)
{
    const std::optional<QPointF> a = view.positionToView(p1);
    const std::optional<QPointF> b = view.positionToView(p2);
    // A leg with either end outside what the view can place is skipped entirely, not clipped.
    if (!a || !b)
        return false;
    surface.setDrawWidth(view.zoomedDrawWidth(kRouteLegBaseWidth));
    // Drawn from the second point to the first.
    surface.Line(b->x(), b->y(), a->x(), a->y(), colour);
    // Resetting the width keeps later drawing on the surface at width 1.
    surface.setDrawWidth(1);
    return true;
}

void drawRouteLine(Drawing& surface, const MapView& view, const std::vector<RoutePoint>& points)
{
    // i + 1 < size keeps an empty vector from underflowing; 0 or 1 points draw nothing, 3 points
    // draw 2 legs. Legs the view cannot place are left out and the line goes on with the next
    // pair.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        drawRouteLeg(surface, view, points[i].position(), points[i + 1].position(),
                     kRouteLineColour);
}

} // namespace tv
