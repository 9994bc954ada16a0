// Bytes that another tool stored (a BLOB) in a row of a data file: the row as read is the row
// as the file holds it, so a write by that row goes through, and is refused only when the row
// changed since.

#include "DbFixture.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/RowsetXml.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using tv::Connection;
using tv::DataFault;
using tv::DbError;
using tv::Recordset;
using tv::Value;

namespace {

// Notiz of row 1: bytes that are no text; row 2: bytes that read as "Ulm"; row 3: no bytes;
// row 4: Null.
constexpr const char* kRows = R"sql(
CREATE TABLE Waypoints (PointID INTEGER PRIMARY KEY, Name TEXT, Lat DOUBLE, Notiz TEXT);
INSERT INTO Waypoints VALUES (1, 'Aalen', 48.5, x'00FF4142'), (2, 'Biberach', 48.1, x'556C6D'),
    (3, 'Calw', 48.7, x''), (4, 'Dachau', 48.2, NULL);
)sql";

struct File
{
    tvtest::TempDir dir;
    std::filesystem::path path = dir / "data.tvd";
    Connection db;
    File()
    {
        tvtest::makeDatabase(path, kRows);
        db.Open(path.string());
    }
    std::string query(const std::string& sql) { return tvtest::queryText(path, sql); }
    void byAnotherTool(const std::string& sql) { tvtest::makeDatabase(path, sql); }
};

// The row as the pilot was shown it, from what a Recordset read.
tv::ShownRow shownFrom(const Recordset& rs)
{
    return {"Waypoints",
            {{"PointID", rs.Field("PointID")},
             {"Name", rs.Field("Name")},
             {"Lat", rs.Field("Lat")},
             {"Notiz", rs.Field("Notiz")}}};
}

// The same, from the row of a query.
tv::ShownRow shownFrom(Connection& db, int pointId)
{
    tv::ShownRow row{"Waypoints", {}};
    db.ForEachRow("SELECT PointID, Name, Lat, Notiz FROM Waypoints WHERE PointID = ?",
                  {Value(pointId)}, [&](const tv::QueryRow& r) {
                      for (int c = 0; c < r.columnCount(); ++c)
                          row.columns.emplace_back(std::array{"PointID", "Name", "Lat", "Notiz"}[c],
                                                   r.value(c));
                  });
    return row;
}

struct Writer
{
    const char* label;
    // `shown`: the set the row was read into; `queried`: the same row as a query read it.
    std::function<void(File&, Recordset& shown, const tv::ShownRow& queried)> write;
    const char* after; // Name, or "gone", of the row in the file after the write
};

const Writer kWriters[] = {
    {"recordset update",
     [](File&, Recordset& rs, const tv::ShownRow&) {
         rs.SetField("Name", Value("Neu"));
         rs.Update();
     },
     "Neu"},
    {"recordset delete", [](File&, Recordset& rs, const tv::ShownRow&) { rs.Delete(); }, "gone"},
    {"delete by the recordset's row",
     [](File& f, Recordset& rs, const tv::ShownRow&) {
         Connection::Transaction tx(f.db);
         f.db.RequireRow(shownFrom(rs));
         f.db.Execute("DELETE FROM Waypoints WHERE PointID = ?", {rs.Field("PointID")});
         tx.commit();
     },
     "gone"},
    {"rename by the query's row",
     [](File& f, Recordset&, const tv::ShownRow& queried) {
         Connection::Transaction tx(f.db);
         f.db.RequireRow(queried);
         f.db.Execute("UPDATE Waypoints SET Name = 'Neu' WHERE PointID = ?",
                      {queried.columns.front().second});
         tx.commit();
     },
     "Neu"},
};

// Row `pointId` as a Recordset and as a query read it.
struct Read
{
    Recordset rs;
    tv::ShownRow queried;
    Read(File& f, int pointId) : queried(shownFrom(f.db, pointId))
    {
        rs.Open("SELECT PointID, Name, Lat, Notiz FROM Waypoints WHERE PointID = ?", f.db,
                {Value(pointId)});
    }
};

} // namespace

TEST(WriteByTheRowAsRead, RowsHoldingBytesOrNullAreChangedAndDeletedAndTheBytesStay)
{
    for (const Writer& w : kWriters) {
        File f;
        for (int pointId = 1; pointId <= 4; ++pointId) {
            SCOPED_TRACE(std::string(w.label) + ", row " + std::to_string(pointId));
            const std::string where = " FROM Waypoints WHERE PointID = " + std::to_string(pointId);
            const std::string bytesBefore = f.query("SELECT quote(Notiz)" + where);
            Read read(f, pointId);
            EXPECT_NO_THROW(w.write(f, read.rs, read.queried));
            if (std::string(w.after) == "gone") {
                EXPECT_EQ(f.query("SELECT count(*)" + where), "0");
            } else {
                EXPECT_EQ(f.query("SELECT Name" + where), w.after);
                EXPECT_EQ(f.query("SELECT quote(Notiz)" + where), bytesBefore);
            }
        }
    }
}

TEST(WriteByTheRowAsRead, ARowWhoseBytesChangedSinceTheReadIsRefused)
{
    // Row by row, as another tool changes them after the read.
    const char* const changes[] = {
        "UPDATE Waypoints SET Notiz = x'00FF4143' WHERE PointID = 1;",         // other bytes
        "UPDATE Waypoints SET Notiz = CAST(Notiz AS TEXT) WHERE PointID = 2;", // same, as text
        "UPDATE Waypoints SET Notiz = x'00' WHERE PointID = 3;", // bytes where there were none
        "UPDATE Waypoints SET Notiz = x'' WHERE PointID = 4;",   // no bytes where Null was
    };
    for (const Writer& w : kWriters) {
        File f;
        std::vector<std::unique_ptr<Read>> reads;
        for (int pointId = 1; pointId <= 4; ++pointId)
            reads.push_back(std::make_unique<Read>(f, pointId));
        for (const char* change : changes)
            f.byAnotherTool(change);
        for (int pointId = 1; pointId <= 4; ++pointId) {
            SCOPED_TRACE(std::string(w.label) + ", " + changes[pointId - 1]);
            Read& read = *reads[static_cast<size_t>(pointId - 1)];
            DataFault fault = DataFault::None;
            try {
                w.write(f, read.rs, read.queried);
            } catch (const DbError& e) {
                fault = e.fault();
            }
            EXPECT_EQ(fault, DataFault::Changed);
        }
        EXPECT_EQ(f.query("SELECT count(*) FROM Waypoints WHERE Name = 'Neu'"), "0");
        EXPECT_EQ(f.query("SELECT count(*) FROM Waypoints"), "4");
    }
}

TEST(WriteByTheRowAsRead, AFileOfBytesIsSavedAsTheirTextOrRefusedAndTheOldFileKept)
{
    File f;
    Recordset rs;
    rs.Open("SELECT Name, Notiz FROM Waypoints WHERE PointID IN (2, 3, 4) ORDER BY PointID", f.db);
    const std::filesystem::path saved = f.dir / "saved.tvr";
    rs.Save(saved);
    Recordset back;
    back.OpenFile(saved);
    std::string notes;
    for (; !back.Eof(); back.MoveNext())
        notes +=
            back.Field("Notiz").toString() + "|" + (back.Field("Notiz").isNull() ? "N" : "") + ";";
    EXPECT_EQ(notes, "Ulm|;|;|N;");

    // Bytes that are no text: refused, the file saved before stays as it was.
    Recordset all;
    all.Open("SELECT Name, Notiz FROM Waypoints", f.db);
    EXPECT_THROW(all.Save(saved), DbError);
    back.OpenFile(saved);
    EXPECT_EQ(back.RecordCount(), 3);
}
