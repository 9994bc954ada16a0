#pragma once

// The waypoint categories: an ordered list of names in the table Kategorie of data.tvd. A
// waypoint names its category in Waypoints.Kategorie (no key between the two), so renaming and
// deleting a category carry the change into the waypoints. Names compare ignoring case (the
// column collation), as the duplicate check of adding always has.
//
// The settings window lists the rows ordered by Nummer (kCategoryListSql); Nummer is 1..n after
// every operation. A new row goes by its place in that list; a rename or delete goes to the row
// the pilot was shown (its rowid and name) and is refused as DataFault::Changed when the file no
// longer holds it, so a file replaced or changed since the list was read never loses another
// category. Each operation runs in one transaction and throws DbError when the database
// refuses it; the list is then as it was before.

#include "platform/Connection.h"
#include "platform/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Recordset;

// The SELECT the settings window lists the categories with (every field and the rowid);
// positions below refer to its order.
extern const char* const kCategoryListSql;

// A category as the list showed it: the key of a rename or delete. The name as read: a row
// another tool left without a name (Null) can be renamed and deleted like any other.
struct ShownCategory
{
    std::int64_t rowid = 0;
    Value name;
    ShownRow row; // the whole row as read (Recordset::RowAsRead)
};
// The current row of a set opened with kCategoryListSql. Throws DbError without a current row.
ShownCategory shownCategory(const Recordset& list);
// The current row of such a set; nothing when no row is current (none chosen).
std::optional<ShownCategory> chosenCategory(const Recordset& list);
// Makes the category `chosen` the current row of `list` (a set opened with kCategoryListSql,
// read again since) while the list still holds it as shown: the same key and the same name
// (Null as Null, text byte for byte), at whatever place. Otherwise, and for no `chosen`, no row
// is current: a list read again never selects a row for the pilot. True when found.
bool selectShownCategory(Recordset& list, const std::optional<ShownCategory>& chosen);

struct CategoryRow
{
    std::string name;
    double number = 0.0;
};

enum class CategoryStatus {
    Done,
    EmptyName, // refused: no name given
    TooLong,   // refused: longer than the data file holds (core/NameLength.h)
    Duplicate, // refused: another category has that name already (any letter case)
};

struct CategoryOutcome
{
    CategoryStatus status = CategoryStatus::Done;
    // Done: the 1-based place of the row to select afterwards; 0 when the list is now empty.
    long position = 0;
};

// The list in order.
std::vector<CategoryRow> listCategories(Connection& db);

// Adds `name` directly below the row at `selectedPosition` (1-based; a place past the end adds
// it at the end), or first for 0 (the list was shown empty: nothing the pilot never saw is
// passed over); an empty name, one too long and one taken are refused. Result position: the
// new row's place.
CategoryOutcome addCategory(Connection& db, std::string_view name, long selectedPosition);

// Renames the row shown and every waypoint of its old name. An empty name, one too long and a
// name another row already has are refused (the row's own name in other letter case is fine).
// Result position: the row's place.
CategoryOutcome renameCategory(Connection& db, const ShownCategory& shown,
                               std::string_view newName);

// Deletes the row shown; its waypoints get the empty category "" (not Null). Result position:
// the row that took the deleted one's place, the new last row when the last one was deleted, 0
// when the list is empty now.
CategoryOutcome deleteCategory(Connection& db, const ShownCategory& shown);

} // namespace tv
