/*
 * Reads the waypoint table for the category manager and writes one category into chosen waypoints
 * inside one transaction. Each write must match both the PointID and the name the manager showed,
 * byte for byte. A waypoint renamed or replaced since it was read is therefore not overwritten.
 */
#include "planning/CategoryAssign.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <string>

namespace tv {

std::vector<ManagedWaypoint> waypointsByName(Connection& db)
{
    Recordset rs;
    rs.Open("SELECT PointID, Name, Kategorie FROM Waypoints ORDER BY Name ASC", db);
    std::vector<ManagedWaypoint> waypoints;
    waypoints.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        waypoints.push_back({rs.Field(0).toInt(), rs.Field(1).toString(), rs.Field(2).toString()});
    return waypoints;
}

std::unordered_map<int64_t, std::string> waypointCategories(Connection& db)
{
    Recordset rs;
    rs.Open("SELECT PointID, Kategorie FROM Waypoints", db);
    std::unordered_map<int64_t, std::string> categories;
    for (; !rs.Eof(); rs.MoveNext())
        categories[rs.Field(0).toInt()] = rs.Field(1).toString();
    return categories;
}

std::optional<size_t> assignCategory(Connection& db, const std::vector<ManagedWaypoint>& chosen,
                                     const std::string& category)
{
    Connection::Transaction t(db);
    std::optional<size_t> missing;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const ManagedWaypoint& w = chosen[i];
        // A null name compares as "", the way ManagedWaypoint holds it; zero rows changed means
        // the waypoint is gone or now carries another name.
        if (db.Execute("UPDATE Waypoints SET Kategorie = ? WHERE PointID = ? AND "
                       "COALESCE(Name, '') = ? COLLATE BINARY",
                       {category, w.pointId, w.name}) > 0)
            continue;
        Recordset same;
        // If the PointID is still present, the name differs and the throw fires. If it is absent,
        // the row was deleted and the loop stops: with three chosen and the second deleted, the
        // first is committed, the third is never written, and 1 is returned.
        same.Open("SELECT 1 FROM Waypoints WHERE PointID = ?", db, {w.pointId});
        if (same.RecordCount() > 0) // the guard rolls every write back
            throw DbError("waypoint " + std::to_string(w.pointId) + " is no longer " + w.name, 0,
                          DataFault::Changed, db.path());
        missing = i;
        break;
    }
    t.commit();
    return missing;
}

} // namespace tv
