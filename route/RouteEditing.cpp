/*
 * Edits the order of a route's points and of the route list, each edit in one
 * Connection::Transaction that is committed only at the end. The helpers read the ids in stored
 * order (Nummer, ties by id) and write Nummer 1..n back in the order of a vector. An insert first
 * renumbers, places the new row at an in-between number (place + 0.5), then renumbers the
 * in-memory order with the new id spliced in. The deletes first check the rows the pilot was shown
 * with RequireRow, so a throw there or later leaves the transaction uncommitted.
 */
#include "route/RouteEditing.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <string>
#include <vector>

namespace tv {
namespace {

// The route's row ids in their order.
std::vector<int64_t> orderedRowIds(Connection& db, int64_t routeId)
{
    Recordset rs;
    // The id tie-break gives a fixed order when old files hold equal numbers.
    rs.Open("SELECT id FROM GpsPoints WHERE RouteID = ? ORDER BY Nummer ASC, id ASC", db,
            {Value(routeId)});
    std::vector<int64_t> ids;
    // RecordCount only sizes the reserve; the loop reads until EOF.
    ids.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field("id").toInt());
    return ids;
}

void numberInOrder(Connection& db, const std::vector<int64_t>& ids)
{
    // Position i gets Nummer i + 1, written as a double like the fractional numbers the inserts
    // use.
    for (size_t i = 0; i < ids.size(); ++i)
        db.Execute("UPDATE GpsPoints SET Nummer = ? WHERE id = ?",
                   {Value(static_cast<double>(i + 1)), Value(ids[i])});
}

// The route list's RouteIDs in their order.
std::vector<int64_t> orderedRouteIds(Connection& db)
{
    Recordset rs;
    rs.Open("SELECT RouteID FROM Route ORDER BY Nummer ASC, RouteID ASC", db);
    std::vector<int64_t> ids;
    ids.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field("RouteID").toInt());
    return ids;
}

} // namespace

void renumberRoute(Connection& db, int64_t routeId)
{
    // Without commit the guard discards the renumbering, e.g. when a statement throws.
    Connection::Transaction tx(db);
    numberInOrder(db, orderedRowIds(db, routeId));
    tx.commit();
}

int64_t insertPointAfter(Connection& db, int64_t routeId, std::optional<int64_t> afterRowId,
                         const NewRoutePoint& point, const std::vector<ShownRow>& shown)
{
    Connection::Transaction tx(db);
    // Every shown row is checked before anything is written, so a changed file stops the insert
    // with nothing changed.
    for (const ShownRow& row : shown)
        db.RequireRow(row);
    // Numbered 1..n first, so that "just after the current point" is a number between it and
    // the next one whatever the old numbers were.
    const std::vector<int64_t> before = orderedRowIds(db, routeId);
    numberInOrder(db, before);
    // Default: at the end, the case for an empty afterRowId or an id not in this route.
    size_t place = before.size(); // number of points in front of the new one
    if (afterRowId) {
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == *afterRowId)
                place = i + 1;
    }
    db.Execute("INSERT INTO GpsPoints (RouteID, Nummer, PointID, Name, Lat, Long) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {Value(routeId), Value(static_cast<double>(place) + 0.5), Value(point.pointId),
                Value(point.name.toStdString()), Value(point.latDDMM), Value(point.lonDDMM)});
    const int64_t newId = db.LastInsertId();
    // The final numbering uses this spliced vector, not a new query, so the new row lands exactly
    // at place.
    std::vector<int64_t> after = before;
    after.insert(after.begin() + static_cast<std::ptrdiff_t>(place), newId);
    numberInOrder(db, after);
    tx.commit();
    return newId;
}

bool deletePoint(Connection& db, int64_t routeId, int64_t rowId, const ShownRow& shown)
{
    Connection::Transaction tx(db);
    db.RequireRow(shown);
    // RouteID in the WHERE keeps a row id of another route from being deleted; Execute returns the
    // number of rows removed.
    if (db.Execute("DELETE FROM GpsPoints WHERE id = ? AND RouteID = ?",
                   {Value(rowId), Value(routeId)}) == 0)
        return false; // nothing changed: the guard rolls the empty transaction back
    numberInOrder(db, orderedRowIds(db, routeId));
    tx.commit();
    return true;
}

int64_t insertRouteAfter(Connection& db, std::optional<int64_t> afterRouteId, const QString& name)
{
    Connection::Transaction tx(db);
    std::vector<int64_t> ids = orderedRouteIds(db);
    // An empty afterRouteId puts the route first (Nummer 0.5 before 1); an id not found leaves it
    // at the end.
    size_t place = afterRouteId ? ids.size() : 0;
    if (afterRouteId) {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == *afterRouteId)
                place = i + 1;
    }
    db.Execute("INSERT INTO Route (Name, Nummer) VALUES (?, ?)",
               {Value(name.toStdString()), Value(static_cast<double>(place) + 0.5)});
    const int64_t newId = db.LastInsertId();
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(place), newId);
    // The Route table is renumbered here directly, as numberInOrder only writes GpsPoints.
    for (size_t i = 0; i < ids.size(); ++i)
        db.Execute("UPDATE Route SET Nummer = ? WHERE RouteID = ?",
                   {Value(static_cast<double>(i + 1)), Value(ids[i])});
    tx.commit();
    return newId;
}

std::optional<int64_t> deleteRoute(Connection& db, int64_t routeId, const ShownRow& shown,
                                   const std::vector<ShownRow>& shownPoints)
{
    Connection::Transaction tx(db);
    // The route row and every shown point must still match before anything is deleted.
    db.RequireRow(shown);
    for (const ShownRow& point : shownPoints)
        db.RequireRow(point);
    const std::vector<int64_t> ids = orderedRouteIds(db);
    std::optional<int64_t> next;
    // E.g. routes [4, 7, 9]: deleting 7 makes 9 current, deleting 9 makes 7 current, and a lone
    // route gives none.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != routeId)
            continue;
        if (i + 1 < ids.size())
            next = ids[i + 1];
        else if (i > 0)
            next = ids[i - 1];
    }
    // More points deleted than were shown means the file holds points the pilot never saw;
    // throwing before commit undoes the delete.
    if (db.Execute("DELETE FROM GpsPoints WHERE RouteID = ?", {Value(routeId)}) !=
        static_cast<int>(shownPoints.size()))
        throw DbError("route " + std::to_string(routeId) + " holds points that were not shown", 0,
                      DataFault::Changed, db.path()); // the guard rolls the delete back
    // No renumbering follows, so the list may keep a gap where this route was.
    db.Execute("DELETE FROM Route WHERE RouteID = ?", {Value(routeId)});
    tx.commit();
    return next;
}

} // namespace tv
