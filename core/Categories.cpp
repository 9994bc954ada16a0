#include "core/Categories.h"

#include "core/NameLength.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <algorithm>
#include <cstdint>

namespace tv {

// rowid breaks ties of Nummer, which only damaged data can have, so that a place in the list
// means the same row to the window and to the operations.
const char* const kCategoryListSql =
    "SELECT rowid, * FROM Kategorie ORDER BY Nummer ASC, rowid ASC";

namespace {

struct Keyed
{
    std::int64_t rowid = 0;
    std::string name;
};

std::vector<Keyed> keyedList(Connection& db)
{
    Recordset rs;
    rs.Open("SELECT rowid AS rid, Kategorie FROM Kategorie ORDER BY Nummer ASC, rowid ASC", db);
    std::vector<Keyed> rows;
    rows.reserve(static_cast<std::size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(Keyed{rs.Field("rid").toInt(), rs.Field("Kategorie").toString()});
    return rows;
}

// Nummer 1..n in the current order.
void renumber(Connection& db)
{
    const std::vector<Keyed> rows = keyedList(db);
    for (std::size_t i = 0; i < rows.size(); ++i)
        db.Execute("UPDATE Kategorie SET Nummer = ? WHERE rowid = ?",
                   {static_cast<double>(i + 1), rows[i].rowid});
}

// Another row than `except` carries `name` (ignoring case, by the column's collation).
bool nameTaken(Connection& db, std::string_view name, std::int64_t except)
{
    Recordset rs;
    rs.Open("SELECT rowid FROM Kategorie WHERE Kategorie = ? AND rowid <> ?", db,
            {std::string(name), except});
    return rs.RecordCount() > 0;
}

// The place of the row shown in the list as it is now. Throws DbError (DataFault::Changed) unless
// the file still holds that row, with its name as shown.
std::size_t requireShown(Connection& db, const std::vector<Keyed>& rows, const ShownCategory& shown)
{
    db.RequireRow(shown.row);
    std::size_t at = 0;
    while (at < rows.size() && rows[at].rowid != shown.rowid)
        ++at;
    return at;
}

// What is wrong with a new name before the list is looked at.
CategoryStatus nameFault(std::string_view name)
{
    if (name.empty())
        return CategoryStatus::EmptyName;
    if (!nameFits(name))
        return CategoryStatus::TooLong;
    return CategoryStatus::Done;
}

} // namespace

ShownCategory shownCategory(const Recordset& list)
{
    return {list.Field("rowid").toInt(), list.Field("Kategorie"), list.RowAsRead()};
}

std::optional<ShownCategory> chosenCategory(const Recordset& list)
{
    if (!list.HasCurrentRow())
        return std::nullopt;
    return shownCategory(list);
}

bool selectShownCategory(Recordset& list, const std::optional<ShownCategory>& chosen)
{
    std::vector<std::pair<std::string, Value>> shown;
    if (chosen)
        shown = {{"rowid", Value(chosen->rowid)}, {"Kategorie", chosen->name}};
    return list.SeekAsShown(shown);
}

std::vector<CategoryRow> listCategories(Connection& db)
{
    Recordset rs;
    rs.Open(kCategoryListSql, db);
    std::vector<CategoryRow> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(
            CategoryRow{rs.Field("Kategorie").toString(), rs.Field("Nummer").toDouble()});
    return rows;
}

CategoryOutcome addCategory(Connection& db, std::string_view name, long selectedPosition)
{
    if (const CategoryStatus fault = nameFault(name); fault != CategoryStatus::Done)
        return {fault, 0};
    Connection::Transaction tx(db);
    if (nameTaken(db, name, -1))
        return {CategoryStatus::Duplicate, 0};
    // Numbers 1..n first, so that "below the selected row" holds even for damaged numbers.
    renumber(db);
    const long count = static_cast<long>(keyedList(db).size());
    const long below = selectedPosition < 1 ? 0 : std::min(selectedPosition, count);
    // Between the selected row and the next (before the first) until the renumbering.
    const double number = static_cast<double>(below) + 0.3;
    db.Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES (?, ?)",
               {std::string(name), number});
    renumber(db);
    tx.commit();
    return {CategoryStatus::Done, below + 1};
}

CategoryOutcome renameCategory(Connection& db, const ShownCategory& shown, std::string_view newName)
{
    if (const CategoryStatus fault = nameFault(newName); fault != CategoryStatus::Done)
        return {fault, 0};
    Connection::Transaction tx(db);
    const std::vector<Keyed> rows = keyedList(db);
    const long position = static_cast<long>(requireShown(db, rows, shown)) + 1;
    if (nameTaken(db, newName, shown.rowid))
        return {CategoryStatus::Duplicate, 0};
    // A category without a name (Null) names no waypoint: "=" matches none.
    db.Execute("UPDATE Waypoints SET Kategorie = ? WHERE Kategorie = ?",
               {std::string(newName), shown.name});
    db.Execute("UPDATE Kategorie SET Kategorie = ? WHERE rowid = ?",
               {std::string(newName), shown.rowid});
    tx.commit();
    return {CategoryStatus::Done, position};
}

CategoryOutcome deleteCategory(Connection& db, const ShownCategory& shown)
{
    Connection::Transaction tx(db);
    const std::vector<Keyed> rows = keyedList(db);
    const long position = static_cast<long>(requireShown(db, rows, shown)) + 1;
    // A second row of the same name (only older data can have one) keeps its waypoints.
    if (!shown.name.isNull() && !nameTaken(db, shown.name.toString(), shown.rowid))
        db.Execute("UPDATE Waypoints SET Kategorie = '' WHERE Kategorie = ?", {shown.name});
    db.Execute("DELETE FROM Kategorie WHERE rowid = ?", {shown.rowid});
    renumber(db);
    tx.commit();
    const long remaining = static_cast<long>(rows.size()) - 1;
    return {CategoryStatus::Done, std::min(position, remaining)};
}

} // namespace tv
