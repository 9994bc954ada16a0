// Plan mode's edits of the route list: where a new route lands among the numbers, and that
// deleting a route takes its points with it or, when the file refuses, neither.
#include "route/RouteEditing.h"

#include "RouteFixture.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// "name:number" of every row of a query returning a name and a number, in order.
Strings rows(tvtest::RouteData& data, const std::string& sql, const std::vector<tv::Value>& p = {})
{
    tv::Recordset rs;
    rs.Open(sql, *data.db, p);
    Strings out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(rs.Field(0).toString() + ":" + rs.Field(1).toString());
    return out;
}
Strings routeList(tvtest::RouteData& data)
{
    return rows(data, "SELECT Name, Nummer FROM Route ORDER BY Nummer");
}
Strings pointList(tvtest::RouteData& data, int64_t routeId)
{
    return rows(data, "SELECT Name, Nummer FROM GpsPoints WHERE RouteID = ? ORDER BY Nummer",
                {routeId});
}

// Deletes the route as a window that read it just now.
std::optional<int64_t> deleteRoute(tvtest::RouteData& data, int64_t routeId)
{
    return tv::deleteRoute(*data.db, routeId, data.shownRoute(routeId), data.shownPoints(routeId));
}

TEST(RouteInsert, NewRouteGoesDirectlyAfterTheCurrentOne)
{
    tvtest::RouteData data;
    const int64_t a = data.addRoute("A", 1);
    data.addRoute("B", 2);
    data.addRoute("C", 3);
    const int64_t id = tv::insertRouteAfter(*data.db, a, "New");
    EXPECT_EQ(routeList(data), (Strings{"A:1", "New:2", "B:3", "C:4"}));
    EXPECT_EQ(rows(data, "SELECT Name, RouteID FROM Route WHERE RouteID = ?", {id}),
              Strings{"New:" + std::to_string(id)});
}

TEST(RouteInsert, FirstRouteAndAfterAGap)
{
    tvtest::RouteData data;
    const int64_t first = tv::insertRouteAfter(*data.db, std::nullopt, "First");
    EXPECT_EQ(routeList(data), Strings{"First:1"});
    // Numbers with gaps, as a deleted or imported route leaves them.
    data.addRoute("Imported", 7);
    const int64_t imported = 2;
    tv::insertRouteAfter(*data.db, first, "Second");
    EXPECT_EQ(routeList(data), (Strings{"First:1", "Second:2", "Imported:3"}));
    tv::insertRouteAfter(*data.db, imported, "Last");
    EXPECT_EQ(routeList(data), (Strings{"First:1", "Second:2", "Imported:3", "Last:4"}));
}

TEST(RouteDelete, PointsAndRowGoTogetherAndTheNextBecomesCurrent)
{
    tvtest::RouteData data;
    const int64_t a = data.addRoute("A", 1);
    const int64_t b = data.addRoute("B", 2);
    const int64_t c = data.addRoute("C", 3);
    data.addPoint(b, 1, "P", 48, 11);
    EXPECT_EQ(deleteRoute(data, b), c);
    EXPECT_EQ(routeList(data), (Strings{"A:1", "C:3"})); // the gap stays
    EXPECT_TRUE(pointList(data, b).empty());
    EXPECT_EQ(deleteRoute(data, c), a);
    EXPECT_EQ(deleteRoute(data, a), std::nullopt);
}

TEST(RouteDelete, FailingSecondStatementKeepsBoth)
{
    tvtest::RouteData data;
    const int64_t a = data.addRoute("A", 1);
    data.addPoint(a, 1, "P", 48, 11);
    data.db->Execute("CREATE TRIGGER keep BEFORE DELETE ON Route "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(deleteRoute(data, a), tv::DbError);
    EXPECT_EQ(routeList(data), Strings{"A:1"});
    EXPECT_EQ(pointList(data, a), Strings{"P:1"});
}

} // namespace

// The rows were read, then another program changed the file: a delete by the shown rows' keys
// is refused as a change of the file and deletes nothing.
TEST(RouteDelete, RowsNoLongerAsShownAreRefusedAndNothingIsDeleted)
{
    struct Case
    {
        const char* change; // what another program did after the rows were read
        bool pointDelete;   // point "-" (else route "-")
    };
    const Case cases[] = {
        {"UPDATE Route SET Name = 'Biberach - Ulm'", false},
        {"UPDATE GpsPoints SET Lat = 47.1 WHERE Name = 'Geislingen'", false},
        {"INSERT INTO GpsPoints (RouteID, Nummer, Name) VALUES (1, 4, 'Neu')", false},
        {"UPDATE GpsPoints SET Name = 'Biberach' WHERE Name = 'Geislingen'", true},
        {"UPDATE GpsPoints SET RouteID = 2 WHERE Name = 'Geislingen'", true},
    };
    for (const Case& c : cases) {
        tvtest::RouteData data;
        const int64_t r = data.addRoute("Stuttgart - Augsburg", 1);
        data.addPoint(r, 1, "Stuttgart", 48.41, 9.13);
        data.addPoint(r, 2, "Geislingen", 48.37, 9.50);
        const int64_t geislingen = 2;
        const tv::ShownRow route = data.shownRoute(r);
        const std::vector<tv::ShownRow> points = data.shownPoints(r);
        data.db->Execute(c.change);
        const Strings before = rows(data, "SELECT Name, RouteID FROM GpsPoints ORDER BY id");
        try {
            if (c.pointDelete)
                tv::deletePoint(*data.db, r, geislingen, points.at(1));
            else
                tv::deleteRoute(*data.db, r, route, points);
            ADD_FAILURE() << c.change;
        } catch (const tv::DbError& e) {
            EXPECT_EQ(e.fault(), tv::DataFault::Changed) << c.change;
        }
        EXPECT_EQ(routeList(data).size(), 1u) << c.change;
        EXPECT_EQ(rows(data, "SELECT Name, RouteID FROM GpsPoints ORDER BY id"), before)
            << c.change;
    }
}
