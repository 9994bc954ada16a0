// Plan mode's own rules beside route editing: route names and category assignment.
#include "PlanData.h"
#include "planning/CategoryAssign.h"
#include "planning/RouteName.h"
#include "platform/DbError.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(RouteNames, BlankNameIsRefusedInBothLanguages)
{
    // A valid name gives no error. The second argument, 0 or 1, picks German or English text and
    // title.
    EXPECT_FALSE(tv::checkRouteName("Alpen", 0));
    EXPECT_EQ(tv::checkRouteName("", 0)->text, "Bitte eine Streckenbezeichnung eingeben !");
    // A name made only of a space counts as blank.
    EXPECT_EQ(tv::checkRouteName(" ", 0)->title, "Eingabefehler");
    EXPECT_EQ(tv::checkRouteName("", 1)->text, "Please enter a route name !");
    EXPECT_EQ(tv::checkRouteName("", 1)->title, "Data error");
}

TEST(CategoryAssignment, ExactlyTheSelectedWaypointsAlsoOfOneName)
{
    tvtest::PlanData data;
    const int64_t a = data.addWaypoint("Alpha", 48, 11);
    const int64_t b1 = data.addWaypoint("Bravo", 48, 12);
    const int64_t b2 = data.addWaypoint("Bravo", 49, 12);
    const int64_t c = data.addWaypoint("O'Brien", 49, 13);
    data.addWaypoint("Delta", 50, 13, "Alt");
    // Entries go by key, so only b2 of the two Bravos gets Seen, and Delta, not listed, keeps Alt.
    EXPECT_EQ(tv::assignCategory(*data.db,
                                 {{a, "Alpha", ""}, {b2, "Bravo", ""}, {c, "O'Brien", ""}}, "Seen"),
              std::nullopt);
    EXPECT_EQ(data.rows("SELECT Name, Kategorie FROM Waypoints ORDER BY PointID"),
              (Strings{"Alpha:Seen", "Bravo:", "Bravo:Seen", "O'Brien:Seen", "Delta:Alt"}));
    (void)b1;
}

TEST(CategoryAssignment, VanishedWaypointStopsAndKeepsTheWritesBefore)
{
    tvtest::PlanData data;
    const int64_t a = data.addWaypoint("Alpha", 48, 11);
    const int64_t b = data.addWaypoint("Bravo", 48, 12);
    // The unknown key 999 at index 1 stops the run and index 1 is returned. Alpha, written before
    // it, keeps X and Bravo is untouched.
    EXPECT_EQ(
        tv::assignCategory(*data.db, {{a, "Alpha", ""}, {999, "Gone", ""}, {b, "Bravo", ""}}, "X"),
        1u);
    EXPECT_EQ(data.rows("SELECT Name, Kategorie FROM Waypoints ORDER BY PointID"),
              (Strings{"Alpha:X", "Bravo:"}));
    // Another waypoint under a key shown (a file put in place since): nothing is written.
    data.db->Execute("UPDATE Waypoints SET Name = 'Biberach' WHERE PointID = ?", {b});
    // Key b now names Biberach, not the Bravo listed, so the call throws and Alpha is not changed
    // to Y either.
    EXPECT_THROW(tv::assignCategory(*data.db, {{a, "Alpha", "X"}, {b, "Bravo", ""}}, "Y"),
                 tv::DbError);
    EXPECT_EQ(data.rows("SELECT Name, Kategorie FROM Waypoints ORDER BY PointID"),
              (Strings{"Alpha:X", "Biberach:"}));
}
