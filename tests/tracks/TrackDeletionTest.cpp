/*
 * Checks the track manager's delete of ticked tracks from the pilot's side: the question in the
 * window's language, a backup of the whole track file to track.bak before anything goes, and the
 * removal of each ticked track's list row and points together or not at all. The fixture's window,
 * clicks, preset answers and recorded messages drive each case, while listed and pointTracks read
 * the file back to show what really changed. The failures tested are a file replaced since it was
 * read, a backup that cannot be written and a refusing trigger; each must leave both tables, the
 * ticks and the old backup as they were. backupTrackDb is also checked alone, under a concurrent
 * write and for the mode of the file it leaves.
 */
#include "tracks/TrackFixture.h"

#include "core/Unprivileged.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "support/ReplacedFile.h"
#include "tracks/TrackBackup.h"
#include "tracks/TrackList.h"

#include "platform/AtomicFile.h"
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ios>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using trackstest::TrackManagerTest;

class TrackDeletion : public TrackManagerTest
{
protected:
    // Track numbers in the List table of `file`, a name inside the test folder, in ascending
    // order.
    std::vector<std::string> listed(const std::string& file = "track.tvd")
    {
        return fileColumn(R"(SELECT "Index" FROM "List" ORDER BY "Index")", file);
    }
    // The track number of every point, one entry per point, so the result shows both which tracks
    // still have points and how many.
    std::vector<std::string> pointTracks(const std::string& file = "track.tvd")
    {
        return fileColumn(R"(SELECT "Index" FROM "track" ORDER BY "Index", "Number")", file);
    }
    // Files in the program folder apart from the laid-out ones: left-over temporary files.
    std::vector<std::string> strayFiles()
    {
        std::vector<std::string> stray;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // A leading dot is how the temporary files of a save are named, so any such name left
            // over counts as stray.
            if (name.front() == '.')
                stray.push_back(name);
        }
        return stray;
    }

    // The file as each test starts: tracks 3, 5 and 7 with two, one and three points.
    const std::vector<std::string> all_ = {"3", "5", "7"};
    const std::vector<std::string> allPoints_ = {"3", "3", "5", "7", "7", "7"};
};

TEST_F(TrackDeletion, QuestionListsTheTickedNumbersInTheWindowsLanguage)
{
    struct Case
    {
        int language;
        std::vector<int> clicks;
        QString text;
        QString title;
    };
    // Numbers are joined with " | " in list order; with nothing ticked the text becomes a notice,
    // still asked with Yes and No.
    const Case cases[] = {
        {0, {0, 1}, "Track: | 3 | 5 |  werden gelöscht ! ", "Achtung"},
        {1, {0, 1}, "Track: | 3 | 5 |  will be deleted ! ", "Attention"},
        {0, {2}, "Track: | 7 |  werden gelöscht ! ", "Achtung"},
        {0, {}, "Es wurden keine Tracks ausgewählt", "Achtung"},
        {1, {}, "No tracks selected", "Attention"},
    };
    for (const Case& c : cases) {
        tv::Language = static_cast<int16_t>(c.language);
        // Each case starts from a fresh window, so it has the language just set and none of the
        // ticks from the case before.
        closeAllWindows();
        messages.clear();
        for (const int row : c.clicks)
            clickTrack(row);
        window().cmdDelete_Click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(messages[0].buttons, tv::MsgButtons::YesNo);
    }
}

TEST_F(TrackDeletion, NoChangesNothingAndThePointsCanStillBeExported)
{
    clickTrack(0);
    clickTrack(1);
    // The preset answer to the question; No must leave file, ticks and grid exactly as they were,
    // three rows being the points of tracks 3 and 5.
    answer = tv::MsgResult::No;
    window().cmdDelete_Click();

    EXPECT_EQ(listed(), all_);
    EXPECT_EQ(pointTracks(), allPoints_);
    EXPECT_FALSE(exists("track.bak"));
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(gridRows(), 3);

    // The save dialog's preset answer: the points read after No must still reach a GPX file.
    saveAs = QString::fromStdString((dir / "after-no.gpx").string());
    window().cmdTrack_Click();
    EXPECT_NE(file("after-no.gpx").find("<trkpt lat=\"47.5\" lon=\"9.25\">"), std::string::npos);
}

TEST_F(TrackDeletion, YesKeepsABackupOfEverythingAndDeletesTheTickedTracks)
{
    // An existing track.bak that is no database must be replaced whole, not opened or added to.
    writeFile("track.bak", "an old backup that is no database");
    clickTrack(0);
    clickTrack(1);
    answer = tv::MsgResult::Yes;
    window().cmdDelete_Click();

    // The backup opens as a database and holds all three tracks with all their points.
    tv::Connection backup;
    ASSERT_NO_THROW(backup.Open((dir / "track.bak").string()));
    EXPECT_EQ(listed("track.bak"), all_);
    EXPECT_EQ(pointTracks("track.bak"), allPoints_);

    // Tracks 3 and 5 were ticked, so only 7 and its three points remain.
    EXPECT_EQ(listed(), (std::vector<std::string>{"7"}));
    EXPECT_EQ(pointTracks(), (std::vector<std::string>{"7", "7", "7"}));

    // The lists show what is left, nothing ticked; the grid is empty with a count of 0.
    EXPECT_EQ(numbers(), QStringList{"7"});
    EXPECT_EQ(names(), QStringList{"10Dec26 - 09:30"});
    EXPECT_EQ(ticks(), std::vector<bool>{false});
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(countLabel(), "0 Trackpunkte");
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_EQ(messages.size(), 1u); // the question only

    // A click on the remaining track ticks it; its number is still 7.
    clickTrack(0);
    EXPECT_EQ(ticks(), std::vector<bool>{true});
    EXPECT_EQ(gridText(0, 0), "7");
}

// Another pilot's track.tvd numbers other flights 3, 5 and 7. The refused delete keeps the
// last good backup as it was: the file put in place is not copied over it.
TEST_F(TrackDeletion, ADeleteInATrackFileReplacedSinceItWasReadLosesNoFlight)
{
    const std::string lastGood = "the last good backup";
    writeFile("track.bak", lastGood);
    tvtest::TempDir other;
    // ours.tvd is the file the window will read; theirs.tvd has the same numbers and points under
    // other names, as another pilot's file would.
    fs::copy_file(dir / "track.tvd", other / "ours.tvd");
    {
        tvtest::TestDb theirs(dir / "track.tvd");
        theirs.exec(R"(UPDATE "List" SET "Name" = '01Jan27 - 08:00')");
    }
    fs::copy_file(dir / "track.tvd", other / "theirs.tvd");
    answer = tv::MsgResult::Yes;
    for (const auto how : {tvtest::Replacement::MovedIn, tvtest::Replacement::InPlace}) {
        SCOPED_TRACE(tvtest::describe(how));
        // Each round first puts ours back by a move, so the window reads the same file whatever
        // the round before left in place.
        tvtest::replaceFile(dir / "track.tvd", other / "ours.tvd", tvtest::Replacement::MovedIn);
        closeAllWindows();
        messages.clear();
        // The click reads the file in place; swapping it after the click and before the delete is
        // what the delete must notice.
        clickTrack(1);
        tvtest::replaceFile(dir / "track.tvd", other / "theirs.tvd", how);

        window().cmdDelete_Click();

        // theirs has the same numbers and points, so these show nothing was deleted from the file
        // that took ours' place.
        EXPECT_EQ(listed(), all_);
        EXPECT_EQ(pointTracks(), allPoints_);
        ASSERT_EQ(messages.size(), 2u) << "the question and the refusal";
        EXPECT_EQ(messages[1].text,
                  tv::deleteFailedMessage(0) + "\n\nDie Datei " +
                      QString::fromStdString((dir / "track.tvd").string()) +
                      " wurde seit dem Lesen von einem anderen Programm ersetzt oder geändert.");
        // After the refusal the lists show the file now in place, all three names being theirs.
        EXPECT_EQ(names(), QStringList(3, "01Jan27 - 08:00"));
        EXPECT_TRUE(file("track.bak") == lastGood) << "the last good backup was overwritten";
        EXPECT_TRUE(strayFiles().empty());
    }
}

TEST_F(TrackDeletion, YesWithNothingTickedStillMakesTheBackupAndDeletesNothing)
{
    answer = tv::MsgResult::Yes;
    window().cmdDelete_Click();
    EXPECT_EQ(listed("track.bak"), all_);
    EXPECT_EQ(listed(), all_);
    EXPECT_EQ(pointTracks(), allPoints_);
    EXPECT_EQ(countLabel(), "0 Trackpunkte");
}

TEST_F(TrackDeletion, NewTracksNeverTakeTheNumberOfADeletedOne)
{
    clickTrack(2);
    answer = tv::MsgResult::Yes;
    window().cmdDelete_Click();
    tvtest::TestDb db(dir / "track.tvd");
    db.exec(R"(INSERT INTO "List" ("Name") VALUES ('11Dec26 - 08:00'))");
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "5", "8"}));
}

// The backup cannot be written: the message names track.bak and why, in the window's language,
// and nothing is deleted.
TEST_F(TrackDeletion, AnUnwritableBackupIsToldWithItsReasonAndDeletesNothing)
{
    const std::string bak = (dir / "track.bak").string();
    struct Case
    {
        const char* what;
        std::function<void()> fail; // called in the scope of the delete
        int language;
        std::string reason;
    };
    // The second case makes the read-only guard inside fail(), and it must live through the
    // delete, so it is held out here and reset after each delete.
    std::optional<tvtest::ReadOnlyFolder> readOnly;
    // The folder case must stay last: the directory it makes remains for the rest of the test and
    // would break any case after it.
    const Case cases[] = {
        {"disk full", [] { tv::failTemporaryFilesForTesting(ENOSPC); }, 0,
         "Der Datenträger der Datei " + bak + " ist voll."},
        {"read-only folder", [&] { readOnly.emplace(dir.path()); }, 1,
         "The file " + bak + " or its folder is read-only (no permission)."},
        {"a folder named track.bak: no file can be renamed over it",
         [&] { fs::create_directories(dir / "track.bak" / "inside"); }, 1,
         "The file " + bak + " reported an error."},
    };
    for (const Case& c : cases) {
        tv::Language = static_cast<int16_t>(c.language);
        closeAllWindows();
        messages.clear();
        clickTrack(0);
        answer = tv::MsgResult::Yes;
        // The failure is set up after the tick, so only the backup meets it, not the reading of
        // the points.
        c.fail();
        window().cmdDelete_Click();
        // Both kinds of failure are undone before the checks, which read the folder and the file.
        tv::failTemporaryFilesForTesting(0);
        readOnly.reset();

        ASSERT_EQ(messages.size(), 2u) << c.what;
        EXPECT_EQ(messages[1].text,
                  tv::backupFailedMessage(c.language) + "\n\n" + QString::fromStdString(c.reason));
        EXPECT_EQ(listed(), all_) << c.what;
        EXPECT_EQ(pointTracks(), allPoints_) << c.what;
        // The tick survives the failed delete, so the pilot can try again at once.
        EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false})) << c.what;
        EXPECT_TRUE(strayFiles().empty()) << c.what;
    }
}

TEST_F(TrackDeletion, AFailureInTheSecondDeleteRollsBothBack)
{
    {
        tvtest::TestDb db(dir / "track.tvd");
        // The trigger refuses the List row of track 5 only, so deleting the rows fails with track
        // 3 ticked beside it, and the points of both tracks must come back with the rows.
        db.exec(R"(CREATE TRIGGER "keep5" BEFORE DELETE ON "List" WHEN OLD."Index" = 5
                   BEGIN SELECT RAISE(ABORT, 'track 5 is kept'); END)");
    }
    tv::Language = 0;
    clickTrack(0);
    clickTrack(1);
    answer = tv::MsgResult::Yes;
    window().cmdDelete_Click();

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.startsWith(tv::deleteFailedMessage(0) + "\n\nDie Datei "));
    EXPECT_EQ(listed(), all_);
    EXPECT_EQ(pointTracks(), allPoints_);
    EXPECT_EQ(numbers(), (QStringList{"3", "5", "7"}));
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, false})) << "as the points still shown";
}

// The backup taken while the recorder's own connection has the file open with a write under
// way, and a backup into a folder the program may not write to.
TEST(TrackBackup, CopyIsConsistentWhileAnotherConnectionWrites)
{
    tvtest::TempDir dir;
    tv::schema::layoutProgramFolder(dir.path());
    trackstest::fillThreeTracks(dir / "track.tvd");
    tv::Connection manager, recorder;
    manager.Open((dir / "track.tvd").string());
    recorder.Open((dir / "track.tvd").string());
    // The open transaction keeps an uncommitted row on the second connection while the backup
    // reads through the first.
    recorder.Execute(R"(BEGIN)");
    recorder.Execute(R"(INSERT INTO "List" ("Name") VALUES ('not yet committed'))");
    // The copy holds what was committed, not half of a write.
    tv::backupTrackDb(manager, dir / "track.bak");
    // Only the three committed tracks may be in the copy.
    EXPECT_EQ(tvtest::TestDb(dir / "track.bak").column(R"(SELECT count(*) FROM "List")"),
              std::vector<std::string>{"3"});
    recorder.Execute(R"(COMMIT)");

    // The second backup replaces the first and now holds the committed fourth track.
    tv::backupTrackDb(manager, dir / "track.bak");
    EXPECT_EQ(tvtest::TestDb(dir / "track.bak").column(R"(SELECT count(*) FROM "List")"),
              std::vector<std::string>{"4"});
}

// track.bak gets its mode as every file the program saves: a new one 0666 less the umask, a
// replaced one keeps what the pilot gave it.
TEST(TrackBackup, ANewBackupFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    struct Case
    {
        mode_t umask;
        std::optional<fs::perms> before; // mode of an existing track.bak
        fs::perms after;
    };
    using P = fs::perms;
    // New files get 0666 less the umask: 022 gives 0644, 077 gives 0600, 002 gives 0664. Existing
    // ones keep their mode even where the umask would clear a bit, as 077 against others_read.
    const Case cases[] = {
        {022, std::nullopt, P::owner_read | P::owner_write | P::group_read | P::others_read},
        {077, std::nullopt, P::owner_read | P::owner_write},
        {002, std::nullopt,
         P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read},
        {022, P::owner_read | P::owner_write | P::group_read | P::group_write,
         P::owner_read | P::owner_write | P::group_read | P::group_write},
        {077, P::owner_read | P::owner_write | P::others_read,
         P::owner_read | P::owner_write | P::others_read},
    };
    for (const Case& c : cases) {
        tvtest::TempDir dir;
        tv::schema::layoutProgramFolder(dir.path());
        if (c.before) {
            tvtest::writeFile(dir / "track.bak", "previous backup");
            fs::permissions(dir / "track.bak", *c.before);
        }
        tv::Connection manager;
        manager.Open((dir / "track.tvd").string());
        // The process mask is changed only around the backup and put back right after, so each
        // case starts from the mask the process had.
        const mode_t saved = ::umask(c.umask);
        tv::backupTrackDb(manager, dir / "track.bak");
        ::umask(saved);
        EXPECT_EQ(fs::status(dir / "track.bak").permissions(), c.after)
            << std::oct << "umask " << c.umask;
    }
}

TEST(TrackBackup, AFolderThatCannotBeWrittenKeepsTheOldBackup)
{
    tvtest::TempDir dir;
    tv::schema::layoutProgramFolder(dir.path());
    trackstest::fillThreeTracks(dir / "track.tvd");
    tvtest::writeFile(dir / "track.bak", "previous backup");
    // The lambda runs with the right to write the folder dropped and reports whether the backup
    // went through; a DbError counts as failing.
    const coretest::Outcome outcome = coretest::runWithReadOnlyFolder(dir.path(), [&] {
        try {
            tv::Connection c;
            c.Open((dir / "track.tvd").string());
            tv::backupTrackDb(c, dir / "track.bak");
            return true;
        } catch (const tv::DbError&) {
            return false;
        }
    });
    // Where the right cannot be dropped, a refusal cannot be told from success, so the test is
    // skipped.
    if (outcome == coretest::Outcome::CannotTest)
        GTEST_SKIP() << "cannot drop the right to write here";
    EXPECT_EQ(outcome, coretest::Outcome::Failed);
    // The refused backup leaves the previous file byte for byte.
    EXPECT_EQ(tvtest::readFile(dir / "track.bak"), "previous backup");
}

} // namespace
