// Bytes that another tool stored (a BLOB) in a row of a data file: a write by the row as read
// goes through, and is refused only when the row changed since the read.

#include "DbFixture.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <gtest/gtest.h>

#include <functional>

using tv::Connection;
using tv::Recordset;
using tv::Value;

// Each of four writes runs on each of four rows, in a fresh database per write and pass. In the
// first pass every write must go through; in the second, another tool changes every row after the
// read, so every write must fail with Changed.
TEST(WriteByTheRowAsRead, RowsHoldingBytesOrNullAreWrittenUnlessTheyChangedSinceTheRead)
{
    // Notiz: bytes that are no text, bytes that read as "Ulm", no bytes, Null.
    const auto shownFromQuery = [](Connection& db, const Value& pointId) {
        tv::ShownRow row{"Waypoints", {}};
        db.ForEachRow(
            "SELECT Name, Notiz FROM Waypoints WHERE PointID = ?", {pointId},
            [&](const tv::QueryRow& r) {
                // PointID goes first because byKey binds columns.front() as the key of its
                // statement.
                row.columns = {{"PointID", pointId}, {"Name", r.value(0)}, {"Notiz", r.value(1)}};
            });
        return row;
    };
    using Write = std::function<void(Connection&, Recordset&, const tv::ShownRow&)>;
    // RequireRow runs inside the transaction, before the write; when it refuses, the DbError
    // leaves before Execute and commit.
    const auto byKey = [](Connection& db, const tv::ShownRow& row, const char* sql) {
        Connection::Transaction tx(db);
        db.RequireRow(row);
        db.Execute(sql, {row.columns.front().second});
        tx.commit();
    };
    const std::pair<const char*, Write> writes[] = {
        {"recordset update",
         [](Connection&, Recordset& rs, const tv::ShownRow&) {
             rs.SetField("Name", Value("Neu"));
             rs.Update();
         }},
        {"recordset delete", [](Connection&, Recordset& rs, const tv::ShownRow&) { rs.Delete(); }},
        {"delete by the recordset's row",
         [&](Connection& db, Recordset& rs, const tv::ShownRow&) {
             // The row is rebuilt from the recordset's fields 0 to 2, which follow the order of
             // its SELECT.
             byKey(db,
                   {"Waypoints",
                    {{"PointID", rs.Field(0)}, {"Name", rs.Field(1)}, {"Notiz", rs.Field(2)}}},
                   "DELETE FROM Waypoints WHERE PointID = ?");
         }},
        {"rename by the query's row",
         [&](Connection& db, Recordset&, const tv::ShownRow& queried) {
             byKey(db, queried, "UPDATE Waypoints SET Name = 'Neu' WHERE PointID = ?");
         }},
    };
    for (const bool changed : {false, true}) {
        for (const auto& [label, write] : writes) {
            tvtest::TempDir dir;
            tvtest::makeDatabase(dir / "data.tvd", R"sql(
                CREATE TABLE Waypoints (PointID INTEGER PRIMARY KEY, Name TEXT, Notiz TEXT);
                INSERT INTO Waypoints VALUES (1, 'A', x'00FF41'), (2, 'B', x'556C6D'),
                    (3, 'C', x''), (4, 'D', NULL);)sql");
            Connection db;
            db.Open((dir / "data.tvd").string());
            // Each row is opened as its own list and also queried apart, both before the change,
            // so both hold the row as read.
            Recordset rows[4];
            tv::ShownRow queried[4];
            for (int i = 0; i < 4; ++i) {
                rows[i].Open("SELECT PointID, Name, Notiz FROM Waypoints WHERE PointID = ?", db,
                             {Value(i + 1)});
                queried[i] = shownFromQuery(db, Value(i + 1));
            }
            // Another tool: other bytes, the same bytes as text, bytes where none were, no
            // bytes where Null was.
            if (changed)
                tvtest::makeDatabase(dir / "data.tvd", R"sql(
                    UPDATE Waypoints SET Notiz = x'00FF42' WHERE PointID = 1;
                    UPDATE Waypoints SET Notiz = CAST(Notiz AS TEXT) WHERE PointID = 2;
                    UPDATE Waypoints SET Notiz = x'00' WHERE PointID = 3;
                    UPDATE Waypoints SET Notiz = x'' WHERE PointID = 4;)sql");
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(std::string(label) + ", row " + std::to_string(i + 1) +
                             (changed ? ", changed" : ""));
                tv::DataFault fault = tv::DataFault::None;
                try {
                    // A refusal arrives as DbError, and its fault is compared with what the pass
                    // expects.
                    write(db, rows[i], queried[i]);
                } catch (const tv::DbError& e) {
                    fault = e.fault();
                }
                EXPECT_EQ(fault, changed ? tv::DataFault::Changed : tv::DataFault::None);
            }
            // Written rows are renamed or gone, and the bytes of the renamed ones stay.
            const bool deletes = std::string(label).find("delete") != std::string::npos;
            // quote shows text in single quotes, bytes as X'..' and Null as NULL. After a change,
            // names and values stay as the other tool left them; without one, the renamed rows
            // keep their original values.
            EXPECT_EQ(tvtest::queryText(dir / "data.tvd",
                                        "SELECT group_concat(Name || quote(Notiz), ' ') "
                                        "FROM Waypoints"),
                      changed   ? "AX'00FF42' B'Ulm' CX'00' DX''"
                      : deletes ? ""
                                : "NeuX'00FF41' NeuX'556C6D' NeuX'' NeuNULL")
                << label;
        }
    }
}
