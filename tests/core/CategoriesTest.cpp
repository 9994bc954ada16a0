/*
 * Checks the category operations of core/Categories against a fresh data.tvd in each test. Each
 * test builds its own CategoryDb, seeds categories numbered 1..n and some waypoints, then calls
 * one operation. addCategory takes a 1-based row position. renameCategory and deleteCategory take
 * a ShownCategory read through kCategoryListSql, the same list query the settings window shows.
 * The test then checks the result's status and position and reads the Kategorie table back ordered
 * by Nummer. The last test opens that list query itself to see how a chosen row is found again
 * after the table changes under it.
 */
#include "core/Categories.h"
#include "CategoryFixture.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using settingstest::CategoryDb;
using settingstest::Rows;
using tv::CategoryStatus;

TEST(AddingCategories, FirstCategoryOfAnEmptyListGetsNumberOne)
{
    CategoryDb f;
    // Position 0 means no row is selected. In an empty list the new row gets Nummer 1, and
    // r.position reports that place.
    const auto r = tv::addCategory(f.db, "Flugplätze", 0);
    EXPECT_EQ(r.status, CategoryStatus::Done);
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(f.list(), (Rows{{1, "Flugplätze"}}));
}

TEST(AddingCategories, NewCategoryLandsDirectlyBelowTheSelectedOne)
{
    CategoryDb f;
    f.categories({"A", "B", "C"});
    // Position 2 is "B", so the new row takes 3 and "C" moves from 3 to 4. r.position is the new
    // row's place in the list.
    const auto r = tv::addCategory(f.db, "X", 2);
    EXPECT_EQ(r.status, CategoryStatus::Done);
    EXPECT_EQ(r.position, 3);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "B"}, {3, "X"}, {4, "C"}}));
}

TEST(AddingCategories, ExistingNameIsRefusedWhateverItsLetterCase)
{
    CategoryDb f;
    f.categories({"Ämter", "B"});
    // The duplicate check ignores letter case, even for non-ASCII letters: "äMTER" matches
    // "Ämter". Neither call adds a row.
    EXPECT_EQ(tv::addCategory(f.db, "Ämter", 1).status, CategoryStatus::Duplicate);
    EXPECT_EQ(tv::addCategory(f.db, "äMTER", 1).status, CategoryStatus::Duplicate);
    EXPECT_EQ(f.list(), (Rows{{1, "Ämter"}, {2, "B"}}));
}

TEST(AddingCategories, EmptyNameIsRefused)
{
    CategoryDb f;
    EXPECT_EQ(tv::addCategory(f.db, "", 0).status, CategoryStatus::EmptyName);
    EXPECT_TRUE(f.list().empty());
}

TEST(AddingCategories, NamesWithApostrophesAndQuotesWork)
{
    CategoryDb f;
    f.categories({"A"});
    // The quotes are kept as text. The second "Pilot's" is then a duplicate, and "x' OR '1'='1"
    // becomes an ordinary third row below row 2.
    EXPECT_EQ(tv::addCategory(f.db, "Pilot's", 1).status, CategoryStatus::Done);
    EXPECT_EQ(tv::addCategory(f.db, "Pilot's", 1).status, CategoryStatus::Duplicate);
    EXPECT_EQ(tv::addCategory(f.db, "x' OR '1'='1", 2).status, CategoryStatus::Done);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "Pilot's"}, {3, "x' OR '1'='1"}}));
}

TEST(AddingCategories, DamagedNumbersAreRepairedToOneToN)
{
    CategoryDb f;
    // Raw SQL gives both rows broken numbers, 7 and the fraction 7.5. After "C" is added below
    // position 2, every row is renumbered 1..3 in its old order.
    f.db.Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('A', 7), ('B', 7.5)");
    tv::addCategory(f.db, "C", 2);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "B"}, {3, "C"}}));
}

TEST(RenamingCategories, CarriesTheNewNameIntoItsWaypointsOnly)
{
    CategoryDb f;
    f.categories({"A", "B", "C"});
    f.waypoint("EDDM", "B");
    f.waypoint("EDMO", "B");
    f.waypoint("EDNY", "C");
    f.waypoint("Kirchturm", "");
    // Only waypoints whose category equals "B" follow the rename. The waypoint with an empty
    // category stays empty, and r.position stays 2.
    const auto r = tv::renameCategory(f.db, f.shown(2), "Y");
    EXPECT_EQ(r.status, CategoryStatus::Done);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "Y"}, {3, "C"}}));
    EXPECT_EQ(f.categoryOf("EDDM"), "Y");
    EXPECT_EQ(f.categoryOf("EDMO"), "Y");
    EXPECT_EQ(f.categoryOf("EDNY"), "C");
    EXPECT_EQ(f.categoryOf("Kirchturm"), "");
}

TEST(RenamingCategories, RefusesAnEmptyName)
{
    CategoryDb f;
    f.categories({"A"});
    f.waypoint("EDDM", "A");
    // On a refusal neither the category row nor its waypoints change.
    EXPECT_EQ(tv::renameCategory(f.db, f.shown(1), "").status, CategoryStatus::EmptyName);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}}));
    EXPECT_EQ(f.categoryOf("EDDM"), "A");
}

TEST(RenamingCategories, RefusesTheNameOfAnotherCategory)
{
    CategoryDb f;
    f.categories({"A", "B"});
    f.waypoint("EDDM", "B");
    // "a" equals "A" when letter case is ignored, and "A" belongs to another row, so the rename is
    // refused.
    EXPECT_EQ(tv::renameCategory(f.db, f.shown(2), "a").status, CategoryStatus::Duplicate);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "B"}}));
    EXPECT_EQ(f.categoryOf("EDDM"), "B");
}

TEST(RenamingCategories, ChangingOnlyTheLetterCaseOfItsOwnNameIsAllowed)
{
    CategoryDb f;
    f.categories({"flugplatz"});
    // A name that differs from the row's own name only in letter case is not counted as a
    // duplicate.
    EXPECT_EQ(tv::renameCategory(f.db, f.shown(1), "Flugplatz").status, CategoryStatus::Done);
    EXPECT_EQ(f.list(), (Rows{{1, "Flugplatz"}}));
}

TEST(RenamingCategories, NamesWithApostrophesWorkOnBothSides)
{
    CategoryDb f;
    f.categories({"Pilot's"});
    f.waypoint("EDDM", "Pilot's");
    EXPECT_EQ(tv::renameCategory(f.db, f.shown(1), "Owner's").status, CategoryStatus::Done);
    EXPECT_EQ(f.categoryOf("EDDM"), "Owner's");
}

TEST(DeletingCategories, LeavesItsWaypointsWithoutCategoryAndSelectsTheNextRow)
{
    CategoryDb f;
    f.categories({"A", "B", "C"});
    f.waypoint("EDDM", "B");
    f.waypoint("EDNY", "C");
    // Waypoints of the deleted category get empty text. Position 2 now names "C", the row that
    // followed.
    const auto r = tv::deleteCategory(f.db, f.shown(2));
    EXPECT_EQ(r.status, CategoryStatus::Done);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "C"}}));
    EXPECT_EQ(f.categoryOf("EDDM"), ""); // empty text, not Null
    EXPECT_EQ(f.categoryOf("EDNY"), "C");
}

TEST(DeletingCategories, DeletingTheLastRowSelectsTheNewLastRow)
{
    CategoryDb f;
    f.categories({"A", "B", "C"});
    // With no following row, the selection falls back to the new last row, 2.
    EXPECT_EQ(tv::deleteCategory(f.db, f.shown(3)).position, 2);
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "B"}}));
}

TEST(DeletingCategories, DeletingTheOnlyRowLeavesAnEmptyList)
{
    CategoryDb f;
    f.categories({"Pilot's"});
    f.waypoint("EDDM", "Pilot's");
    // Position 0 means no row is left to select.
    EXPECT_EQ(tv::deleteCategory(f.db, f.shown(1)).position, 0);
    EXPECT_TRUE(f.list().empty());
    EXPECT_EQ(f.categoryOf("EDDM"), "");
}

TEST(DeletingCategories, ASecondRowOfTheSameNameKeepsItsWaypoints)
{
    CategoryDb f;
    f.categories({"A", "B", "b"}); // only older data can hold such a pair
    f.waypoint("EDDM", "B");
    // "b" still matches "B" when case is ignored, so deleting row 2 leaves EDDM's category as "B".
    // The rows are renumbered 1..2.
    tv::deleteCategory(f.db, f.shown(2));
    EXPECT_EQ(f.categoryOf("EDDM"), "B");
    EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "b"}}));
}

TEST(ChangingCategories, AFailureHalfWayChangesNothing)
{
    struct Case
    {
        const char* verb;
        const char* refusedEvent; // the category row refuses it, after the waypoints changed
        std::function<void(CategoryDb&)> change;
    };
    // Each case installs a trigger that aborts the change to the category row. The checks at the
    // end show that the waypoint update made before it is undone as well.
    const Case cases[] = {
        {"renaming", "UPDATE OF Kategorie",
         [](CategoryDb& f) { tv::renameCategory(f.db, f.shown(2), "Y"); }},
        {"deleting", "DELETE", [](CategoryDb& f) { tv::deleteCategory(f.db, f.shown(2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        CategoryDb f;
        f.categories({"A", "B"});
        f.waypoint("EDDM", "B");
        // The trigger always has the same name, which works because each case builds a fresh
        // CategoryDb.
        f.db.Execute(std::string("CREATE TRIGGER refuse BEFORE ") + c.refusedEvent +
                     " ON Kategorie BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The database error reaches the caller as tv::DbError and is not swallowed.
        EXPECT_THROW(c.change(f), tv::DbError);
        EXPECT_EQ(f.categoryOf("EDDM"), "B");
        EXPECT_EQ(f.list(), (Rows{{1, "A"}, {2, "B"}}));
    }
}

// The pilot chose "Orte" (or the row without a name); the list is read again after another
// window or program changed the table.
TEST(ChosenCategoryAfterAReread, StaysWhileTheListHoldsItAsShownAndIsDroppedOtherwise)
{
    struct Case
    {
        const char* change;
        long chosenPosition;
        std::vector<const char*> sql;
        long selectedAfter; // 0: no row current
    };
    // Before each change the list reads 1 Flugplätze, 2 Orte, 3 (no name). A chosen row is found
    // again only if its name matches exactly: shifted to 3 it is kept, but "ORTE" is dropped. The
    // "key taken" case reuses rowid 2 with the same Nummer, and "Seen" is not accepted in its
    // place. The unnamed row stays 3 when "Zoo" is added at 4.
    const Case cases[] = {
        {"a row added before it",
         2,
         {"UPDATE Kategorie SET Nummer = Nummer + 1",
          "INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('Alpen', 1)"},
         3},
        {"its name in other letter case",
         2,
         {"UPDATE Kategorie SET Kategorie = 'ORTE' WHERE Nummer = 2"},
         0},
        {"it deleted", 2, {"DELETE FROM Kategorie WHERE Nummer = 2"}, 0},
        {"its key taken by another row",
         2,
         {"DELETE FROM Kategorie WHERE Nummer = 2",
          "INSERT INTO Kategorie (rowid, Kategorie, Nummer) VALUES (2, 'Seen', 2)"},
         0},
        {"the row without a name, another row added",
         3,
         {"INSERT INTO Kategorie (Kategorie, Nummer) VALUES ('Zoo', 4)"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CategoryDb f;
        f.categories({"Flugplätze", "Orte"});
        f.db.Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES (NULL, 3)");
        tv::Recordset list;
        list.Open(tv::kCategoryListSql, f.db);
        // Positions here are 1-based, so 2 is "Orte" and 3 is the row with a Null name.
        list.SetAbsolutePosition(c.chosenPosition);
        const std::optional<tv::ShownCategory> chosen = tv::chosenCategory(list);
        for (const char* statement : c.sql)
            f.db.Execute(statement);
        list.Requery();

        // When the chosen row is found, selectShownCategory returns true and makes it current.
        // Otherwise it returns false and leaves no current row.
        EXPECT_EQ(tv::selectShownCategory(list, chosen), c.selectedAfter != 0);
        EXPECT_EQ(list.HasCurrentRow(), c.selectedAfter != 0);
        if (c.selectedAfter != 0) {
            EXPECT_EQ(list.AbsolutePosition(), c.selectedAfter);
        }
        // Passing std::nullopt always returns false and clears the current row, so chosenCategory
        // then yields nothing.
        EXPECT_FALSE(tv::selectShownCategory(list, std::nullopt));
        EXPECT_FALSE(list.HasCurrentRow()) << "nothing chosen selects nothing";
        EXPECT_FALSE(tv::chosenCategory(list));
    }
}

} // namespace
