// A data file failing underneath an open connection: each fault is told as what it is, and the
// connection works again by itself once the fault ends, reopening the file where needed.

#include "DbFixture.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/PilotAction.h"
#include "platform/Recordset.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"
#include "support/ReadOnlyFolder.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

using tv::Connection;
using tv::DataFault;
using tv::DbError;
using tvtest::TempDir;

namespace {

struct Folder
{
    TempDir dir;
    std::filesystem::path path = dir / "data.tvd";
    Connection db;
    Folder()
    {
        tvtest::makeDatabase(path, "CREATE TABLE Waypoints (Name TEXT); "
                                   "INSERT INTO Waypoints VALUES ('Ulm');");
        db.Open(path.string());
    }
    std::string names()
    {
        std::string all;
        db.ForEachRow("SELECT Name FROM Waypoints ORDER BY rowid", {},
                      [&](const tv::QueryRow& row) { all += row.text(0) + ";"; });
        return all;
    }
    void add(const std::string& name)
    {
        db.Execute("INSERT INTO Waypoints VALUES (?)", {tv::Value(name)});
    }
};

DataFault faultOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        return e.fault();
    }
    return DataFault::None;
}

} // namespace

TEST(DataFileFailing, EachFaultIsToldAsWhatItIsAndTheNextActionAfterItWorks)
{
    struct Case
    {
        const char* label;
        // Starts the fault; the fault ends when the returned object is destroyed.
        std::function<std::shared_ptr<void>(Folder&)> fault;
        DataFault read;  // what a read says during the fault
        DataFault write; // what a write says
    };
    const auto renamed = [](Folder& f) {
        std::filesystem::rename(f.path, f.dir / "data.bak");
        return std::shared_ptr<void>(
            nullptr, [&f](void*) { std::filesystem::rename(f.dir / "data.bak", f.path); });
    };
    const Case cases[] = {
        {"held by another program",
         [](Folder& f) { return std::make_shared<tvtest::HeldDataFile>(f.path); },
         DataFault::Locked, DataFault::Locked},
        {"disk full", [](Folder& f) { return std::make_shared<tvtest::FullDisk>(f.db); },
         DataFault::None, DataFault::DiskFull},
        {"read-only folder",
         [](Folder& f) { return std::make_shared<tvtest::ReadOnlyFolder>(f.dir.path()); },
         DataFault::None, DataFault::NoPermission},
        {"renamed away", renamed, DataFault::Missing, DataFault::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder f;
        {
            const auto during = c.fault(f);
            EXPECT_EQ(faultOf([&] { f.names(); }), c.read);
            // A row larger than a page: the file must grow to take it.
            EXPECT_EQ(faultOf([&] { f.add(std::string(8000, 'A')); }), c.write);
        }
        f.add("Biberach");
        EXPECT_EQ(f.names(), "Ulm;Biberach;");
    }
}

TEST(DataFileFailing, AFileReplacedWhileOpenIsOpenedAgainAndChangesLandInIt)
{
    Folder f;
    std::filesystem::copy_file(f.path, f.dir / "backup.tvd");
    f.add("Aalen");
    // The backup is put back over the file the connection has open.
    std::filesystem::rename(f.dir / "backup.tvd", f.path);
    EXPECT_EQ(f.names(), "Ulm;");
    f.add("Biberach");
    EXPECT_EQ(tvtest::queryText(f.path, "SELECT group_concat(Name, ';') FROM Waypoints"),
              "Ulm;Biberach");
}

TEST(DataFileFailing, AWriteByKeyLandsOnlyOnTheRowThatWasReadAndShown)
{
    // Another pilot's file, with the same keys for other rows, takes the place of the one read:
    // moved in (a new file at the path) or copied over it in place (the same file).
    const auto movedIn = [](Folder& f, const std::filesystem::path& other) {
        std::filesystem::rename(other, f.path);
    };
    const auto copiedOver = [](Folder& f, const std::filesystem::path& other) {
        std::filesystem::copy_file(other, f.path,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    struct Writer
    {
        const char* label;
        std::function<void(Folder&, tv::Recordset& shown)> write;
    };
    const Writer writers[] = {
        {"recordset update",
         [](Folder&, tv::Recordset& rs) {
             rs.SetField("Name", tv::Value("Ulm-Donau"));
             rs.Update();
         }},
        {"recordset delete", [](Folder&, tv::Recordset& rs) { rs.Delete(); }},
        {"delete by key",
         [](Folder& f, tv::Recordset& rs) {
             Connection::Transaction tx(f.db);
             f.db.RequireRow(rs.RowAsRead());
             f.db.Execute("DELETE FROM Waypoints WHERE rowid = ?", {rs.Field("id")});
             tx.commit();
         }},
    };
    for (const auto& [how, replace] :
         {std::pair{"moved in", +movedIn}, std::pair{"copied over", +copiedOver}}) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(std::string(how) + ", " + w.label);
            Folder f;
            const std::filesystem::path other = f.dir / "other.tvd";
            tvtest::makeDatabase(other, "CREATE TABLE Waypoints (Name TEXT); "
                                        "INSERT INTO Waypoints VALUES ('Biberach');");
            tv::Recordset shown;
            shown.Open("SELECT rowid AS id, Name FROM Waypoints", f.db);
            replace(f, other);
            const auto refused = [&] {
                try {
                    w.write(f, shown);
                } catch (const DbError& e) {
                    EXPECT_EQ(e.file(), f.path.string());
                    return e.fault();
                }
                return DataFault::None;
            };
            EXPECT_EQ(refused(), DataFault::Changed);
            EXPECT_EQ(f.names(), "Biberach;");
        }
    }

    // The row shown is still there as read: the same writes go through, one after another.
    Folder f;
    tv::Recordset shown;
    shown.Open("SELECT rowid AS id, Name, 0.1 + 0.2 AS Sum FROM Waypoints", f.db);
    for (const char* name : {"Ulm-Donau", "Neu-Ulm"}) {
        shown.SetField("Name", tv::Value(name));
        shown.Update();
    }
    EXPECT_EQ(f.names(), "Neu-Ulm;");
    shown.Delete();
    EXPECT_EQ(f.names(), "");
}

TEST(DataFileFailing, ACommitIntoAFileRenamedAwayFailsAsMissingAndKeepsNothing)
{
    Folder f;
    {
        Connection::Transaction tx(f.db);
        f.add("Biberach");
        std::filesystem::rename(f.path, f.dir / "away.tvd");
        EXPECT_EQ(faultOf([&] { tx.commit(); }), DataFault::Missing);
    }
    std::filesystem::rename(f.dir / "away.tvd", f.path);
    EXPECT_EQ(f.names(), "Ulm;");
}

TEST(DataFileFailing, OneActionWaitsForAHeldFileOnceAndGoesOnAtOnceWhenItIsFree)
{
    Folder f;
    const auto twoReads = [&] {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(faultOf([&] { f.names(); }), DataFault::Locked);
    };
    tvtest::HeldDataFile held(f.path);
    const tvtest::LockWaits waits;
    twoReads(); // no action: each read waits
    EXPECT_EQ(waits.count(), 2);
    {
        const tv::PilotAction action;
        twoReads();
        EXPECT_EQ(waits.count(), 3);
        held.release();
        // Let go within the action: the next read tries once more and gets through.
        EXPECT_EQ(f.names(), "Ulm;");
    }
}

// A file system that keeps whole seconds (FAT, ext2/3 with small inodes, many shares): a file
// of the same size and change counter copied over in place within the same second keeps the
// stamp. Looked at within two seconds of its stamp, the stamp proves nothing: the connection
// reads the new file, and a write by the row read is refused instead of landing on stale pages.
TEST(DataFileFailing, AFileCopiedInPlaceUnderAWholeSecondStampIsSeen)
{
    Folder f;
    const std::filesystem::path other = f.dir / "other.tvd";
    tvtest::makeDatabase(other, "CREATE TABLE Waypoints (Name TEXT); "
                                "INSERT INTO Waypoints VALUES ('Ahr');");
    ASSERT_EQ(std::filesystem::file_size(other), std::filesystem::file_size(f.path));
    const auto second =
        std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now());
    std::filesystem::last_write_time(f.path, second);
    tv::Recordset shown;
    shown.Open("SELECT Name FROM Waypoints", f.db);
    std::filesystem::copy_file(other, f.path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(f.path, second);
    EXPECT_EQ(f.names(), "Ahr;");
    shown.SetField("Name", tv::Value("Ulm-Donau"));
    EXPECT_EQ(faultOf([&] { shown.Update(); }), DataFault::Changed);
    shown.CancelUpdate();
    EXPECT_EQ(f.names(), "Ahr;");
}

// A list knows who changed its table since it was read: this program (taken in, and a refusal
// never blames another program), another program, or nobody (the list's own writes included).
TEST(DataFileFailing, OwnChangesAreToldApartFromAnotherProgramsChanges)
{
    struct Case
    {
        const char* label;
        std::function<void(Folder&)> change;
        tv::Recordset::Change seen;
        bool refusedAsHere; // a write by the row read: refused, and told as this program's
    };
    const Case cases[] = {
        {"this program", [](Folder& f) { f.db.Execute("UPDATE Waypoints SET Name = 'Neu-Ulm'"); },
         tv::Recordset::Change::Here, true},
        {"another program",
         [](Folder& f) {
             Connection other;
             other.Open(f.path.string());
             other.Execute("UPDATE Waypoints SET Name = 'Neu-Ulm'");
         },
         tv::Recordset::Change::Outside, false},
        {"another table of this program",
         [](Folder& f) { f.db.Execute("INSERT INTO Other VALUES (1)"); },
         tv::Recordset::Change::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder f;
        f.db.Execute("CREATE TABLE Other (x)");
        tv::Recordset shown;
        shown.Open("SELECT rowid, Name FROM Waypoints", f.db);
        const tv::ShownRow row = shown.RowAsRead();
        f.db.ForEachRow("SELECT 1", {}, [](const tv::QueryRow&) {}); // the next action
        c.change(f);
        f.db.ForEachRow("SELECT 1", {}, [](const tv::QueryRow&) {});
        EXPECT_EQ(shown.ChangeSinceRead(), c.seen);
        if (c.seen == tv::Recordset::Change::None)
            continue;
        try {
            Connection::Transaction tx(f.db);
            f.db.RequireRow(row);
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.fault(), DataFault::Changed);
            EXPECT_EQ(e.changedHere(), c.refusedAsHere);
        }
    }

    // The list's own writes leave it knowing its table.
    Folder f;
    tv::Recordset shown;
    shown.Open("SELECT rowid, Name FROM Waypoints", f.db);
    shown.SetField("Name", tv::Value("Neu-Ulm"));
    shown.Update();
    EXPECT_EQ(shown.ChangeSinceRead(), tv::Recordset::Change::None);
}

namespace {

// Another program holds the file from now on and lets go after `ms` by itself (the flight
// window coming back while a backup tool holds data.tvd for a moment).
class HeldFor
{
public:
    HeldFor(const std::filesystem::path& file, int ms)
    {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot hold " + file.string());
        release_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        });
    }
    ~HeldFor()
    {
        release_.join();
        sqlite3_close(db_);
    }
    HeldFor(const HeldFor&) = delete;
    HeldFor& operator=(const HeldFor&) = delete;

private:
    sqlite3* db_ = nullptr;
    std::thread release_;
};

// Counts the statements that begin to wait; gives the wait back as it was.
struct WaitCount
{
    int waits = 0;
    int waitMs = Connection::BusyWaitMs();
    WaitCount()
    {
        tv::setLockWaitNotifier([this] { ++waits; });
    }
    ~WaitCount()
    {
        tv::setLockWaitNotifier({});
        Connection::SetBusyWaitMs(waitMs);
    }
};

} // namespace

TEST(DataFileFailing, OnlyAWholeWaitInVainSparesTheRestOfTheActionItsWait)
{
    const struct
    {
        const char* label;
        bool shortTry;
        int waitMs;         // of the first read, which finds the file held
        bool nextReadWaits; // a full read after it in the same action
    } cases[] = {
        {"a short try (the moving map's redraw)", true, 2000, true},
        {"a read that did not wait", false, 0, true},
        {"a whole wait that ran out", false, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Folder f;
        WaitCount count;
        const HeldFor held(f.path, 200);
        {
            const tv::PilotAction action;
            Connection::SetBusyWaitMs(c.waitMs);
            {
                std::optional<Connection::ShortWait> quick;
                if (c.shortTry)
                    quick.emplace(f.db);
                EXPECT_EQ(faultOf([&] { f.names(); }), DataFault::Locked);
            }
            Connection::SetBusyWaitMs(2000);
            const int before = count.waits;
            // Waits until the lock ends, or fails at once.
            EXPECT_EQ(faultOf([&] { f.names(); }),
                      c.nextReadWaits ? DataFault::None : DataFault::Locked);
            EXPECT_EQ(count.waits, before + (c.nextReadWaits ? 1 : 0));
        }
        // The next action waits again (until the lock ends, where it has not yet).
        const tv::PilotAction next;
        EXPECT_EQ(f.names(), "Ulm;");
    }
}

// A message box that a handler opens runs an event loop of its own: a handler in it is an
// action of its own and waits for the file again; the handler that opened the box goes on as
// the action it was and does not wait again.
TEST(DataFileFailing, AMessageBoxNeitherEndsTheActionThatOpenedItNorSharesIt)
{
    int argc = 1;
    char name[] = "test_platform";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    // As the program's start does (core/forms/BusyCursor.cpp).
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { tv::PilotAction::loopIdle(); });
    Folder f;
    tvtest::HeldDataFile held(f.path);
    const tvtest::LockWaits waits;
    const auto read = [&] { return faultOf([&] { f.names(); }); };
    const auto box = [](const std::function<void()>& clickInIt) {
        QEventLoop loop;
        QTimer::singleShot(20, [&] {
            const tv::PilotAction click;
            clickInIt();
            loop.quit();
        });
        loop.exec();
    };
    const tv::PilotAction action;
    EXPECT_EQ(read(), DataFault::Locked);
    EXPECT_EQ(waits.count(), 1);
    box([] {}); // the pilot reads the message and clicks OK
    EXPECT_EQ(read(), DataFault::Locked);
    EXPECT_EQ(waits.count(), 1);
    box([&] { EXPECT_EQ(read(), DataFault::Locked); }); // a button in the box reads the file
    EXPECT_EQ(waits.count(), 2);
    EXPECT_EQ(read(), DataFault::Locked);
    EXPECT_EQ(waits.count(), 2);
}
