// The database side of Recordset changes: INSERT, UPDATE and DELETE on the set's base table,
// every value a bound parameter, every identifier quoted.
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Log.h"
#include "platform/Recordset.h"
#include "platform/SqlStatement.h"

#include <sqlite3.h>

namespace tv {

sqlite3* Recordset::database() const
{
    if (!connection_ || connection_->db == nullptr)
        throw DbError("connection is not open");
    if (table_.empty())
        throw DbError("this recordset cannot be changed");
    return connection_->current();
}

// A condition naming the table row behind set row `row` as it was read: its rowid (when not
// known, the first table row whose columns hold exactly the original values gives it, and is
// remembered) and every original value, texts byte for byte (not the case-blind collation, so
// "ABC" never stands for "abc"). A row that another program changed since, or that took the
// rowid in a file put in place of the one read, meets no such condition: a write by it
// changes nothing, and the caller refuses it as Changed.
std::string Recordset::keyCondition(std::size_t row, std::vector<Value>& params)
{
    sqlite3* db = database();
    std::string values;
    std::vector<Value> original;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (fields_[f].baseColumn.empty())
            continue;
        values += " AND " + detail::quoteIdentifier(fields_[f].baseColumn) + " IS ? COLLATE BINARY";
        original.push_back(cell(row, static_cast<int>(f)));
    }
    detail::RowMeta& meta = store_.meta(row);
    if (!meta.hasRowid) {
        detail::Statement find(db,
                               "SELECT rowid FROM " + table_ + " WHERE 1" + values + " LIMIT 1");
        find.bind(original);
        if (!find.step())
            throw rowChanged();
        meta.rowid = find.column(0).toInt();
        meta.hasRowid = true;
    }
    params.emplace_back(meta.rowid);
    params.insert(params.end(), original.begin(), original.end());
    return "rowid = ?" + values;
}

DbError Recordset::rowChanged() const
{
    const std::string& file = connection_->path;
    DbError changed("the row read is no longer in " + table_ + " of " + file + " as it was read",
                    SQLITE_ABORT, DataFault::Changed, file);
    if (connection_->changedOnlyHere(baseTable_, readAt_))
        changed.markChangedHere();
    return changed;
}

bool Recordset::knowsItsTable() const
{
    return !connection_->changedOutsideSince(readAt_) &&
           !connection_->changedHereSince(baseTable_, readAt_);
}

void Recordset::wroteItsTable(bool knew)
{
    if (knew)
        readAt_ = connection_->readClock();
    connection_->noteWriteDone();
}

ShownRow Recordset::RowAsRead() const
{
    requireCurrent();
    if (table_.empty())
        throw DbError("this recordset cannot be changed");
    if (edit_ == EditState::Add)
        throw DbError("the row being added was not read");
    const std::size_t row = currentRow();
    ShownRow shown{baseTable_, {}, readAt_};
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (!fields_[f].baseColumn.empty())
            shown.columns.emplace_back(fields_[f].baseColumn, cell(row, static_cast<int>(f)));
    }
    return shown;
}

Recordset::Change Recordset::ChangeSinceRead() const
{
    if (state_ != kStateOpen || !connection_)
        return Change::None;
    if (connection_->changedOutsideSince(readAt_))
        return Change::Outside;
    return connection_->changedHereSince(baseTable_, readAt_) ? Change::Here : Change::None;
}

void Recordset::insertRow()
{
    sqlite3* db = database();
    std::string columns;
    std::string marks;
    std::vector<Value> params;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (changed_[f] == 0 || fields_[f].baseColumn.empty())
            continue;
        if (!params.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += detail::quoteIdentifier(fields_[f].baseColumn);
        marks += "?";
        params.push_back(buffer_[f]);
    }
    // Fields not assigned take the table's defaults, as with ADO.
    const std::string sql =
        params.empty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                       : "INSERT INTO " + table_ + " (" + columns + ") VALUES (" + marks + ")";
    const bool knew = knowsItsTable();
    detail::Statement insert(db, sql);
    insert.bind(params);
    insert.step();
    wroteItsTable(knew);
    const std::int64_t rowid = connection_->lastInsertId();

    // Read the stored row back: the autonumber and the defaults become visible in the set.
    // The row is stored by now, so a failure here keeps the values as given instead of
    // failing the Update (which would store the row a second time when repeated).
    std::vector<Value> values = buffer_;
    try {
        std::string select;
        for (const FieldInfo& fi : fields_) {
            if (!fi.baseColumn.empty())
                select += (select.empty() ? "" : ", ") + detail::quoteIdentifier(fi.baseColumn);
        }
        detail::Statement reread(db, "SELECT " + select + " FROM " + table_ + " WHERE rowid = ?");
        reread.bind({Value(rowid)});
        if (reread.step()) {
            int column = 0;
            for (std::size_t f = 0; f < fields_.size(); ++f) {
                if (!fields_[f].baseColumn.empty())
                    values[f] = reread.column(column++);
            }
        }
    } catch (const DbError& e) {
        logIgnoredFault(e, "the row is stored; the set keeps its values as given");
    }
    std::move(values.begin(), values.end(), store_.appendRow());
    detail::RowMeta& meta = store_.meta(store_.rowCount() - 1);
    meta.rowid = rowid;
    meta.hasRowid = true;
}

void Recordset::updateRow()
{
    sqlite3* db = database();
    const std::size_t row = currentRow();
    std::string sets;
    std::vector<Value> params;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (changed_[f] == 0 || fields_[f].baseColumn.empty())
            continue;
        sets +=
            (sets.empty() ? "" : ", ") + detail::quoteIdentifier(fields_[f].baseColumn) + " = ?";
        params.push_back(buffer_[f]);
    }
    if (sets.empty())
        return;
    const std::string where = keyCondition(row, params);
    const bool knew = knowsItsTable();
    detail::Statement update(db, "UPDATE " + table_ + " SET " + sets + " WHERE " + where);
    update.bind(params);
    update.step();
    if (sqlite3_changes(db) == 0)
        throw rowChanged();
    wroteItsTable(knew);
    // The set holds what the file holds now (the column's type may have turned a value), so
    // that the next write by this row compares with it.
    try {
        std::string select;
        std::vector<std::size_t> changedFields;
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            if (changed_[f] != 0 && !fields_[f].baseColumn.empty()) {
                select +=
                    (select.empty() ? "" : ", ") + detail::quoteIdentifier(fields_[f].baseColumn);
                changedFields.push_back(f);
            }
        }
        detail::Statement reread(db, "SELECT " + select + " FROM " + table_ + " WHERE rowid = ?");
        reread.bind({Value(store_.meta(row).rowid)});
        if (reread.step()) {
            for (std::size_t i = 0; i < changedFields.size(); ++i)
                buffer_[changedFields[i]] = reread.column(static_cast<int>(i));
        }
    } catch (const DbError& e) {
        logIgnoredFault(e, "the row is stored; the set keeps its values as given");
    }
}

void Recordset::deleteRow(std::size_t row)
{
    sqlite3* db = database();
    std::vector<Value> params;
    const std::string where = keyCondition(row, params);
    const bool knew = knowsItsTable();
    detail::Statement del(db, "DELETE FROM " + table_ + " WHERE " + where);
    del.bind(params);
    del.step();
    if (sqlite3_changes(db) == 0)
        throw rowChanged();
    wroteItsTable(knew);
}

} // namespace tv
