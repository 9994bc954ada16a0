/*
 * Checks the track manager's two lists, its grid of points and its count label against a fixture
 * track file, in German (0) and English (1). Ticking a name reads the points of every ticked track
 * into the grid and sets the label; clicking a number only moves the name list. A missing or
 * broken file, a dropped table or a file held by another program each tell the pilot once and keep
 * what was shown. Further tests cover the grid's fit to its fonts, the point query's bound
 * numbers, real mouse events on the lists and painting the window.
 */
#include "tracks/TrackFixture.h"

#include "core/windows/frmSettings.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"
#include "tracks/TrackList.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>

#include <cstdlib>

#include <filesystem>

namespace {

using trackstest::TrackManagerTest;
using TrackList = TrackManagerTest;

TEST_F(TrackList, ListsShowNamesBesideTheirNumbersWithNothingTickedOrShown)
{
    // Each name sits at the row of its number, 3, 5 and 7; opening ticks nothing, so the grid is
    // empty and the label blank.
    EXPECT_EQ(names(), (QStringList{"08Dec26 - 14:05", "09Dec26 - 10:00", "10Dec26 - 09:30"}));
    EXPECT_EQ(numbers(), (QStringList{"3", "5", "7"}));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(countLabel(), "");
    EXPECT_EQ(window().windowTitle(), "Track Manager");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TrackList, CountLabelNamesThePointsOfTheTickedTracksInBothLanguages)
{
    struct Case
    {
        int language;
        std::vector<int> clicks; // list rows clicked in turn
        QString label;
    };
    // Rows 0 to 2 hold two, one and three points, so rows 0 and 2 give 5 and one point takes the
    // singular. Clicking a row twice unticks it and gives 0, in the plural.
    const Case cases[] = {
        {0, {1}, "1 Trackpunkt"},     {1, {1}, "1 trackpoint"},     {0, {0}, "2 Trackpunkte"},
        {1, {0}, "2 trackpoints"},    {0, {0, 2}, "5 Trackpunkte"}, {1, {0, 1, 2}, "6 trackpoints"},
        {0, {1, 1}, "0 Trackpunkte"}, {1, {1, 1}, "0 trackpoints"},
    };
    for (const Case& c : cases) {
        tv::Language = static_cast<int16_t>(c.language);
        closeAllWindows();
        for (const int row : c.clicks)
            clickTrack(row);
        EXPECT_EQ(countLabel(), c.label) << c.language << " " << c.clicks.size();
        // The label's first word must equal the grid's row count, so label and grid never
        // disagree.
        EXPECT_EQ(gridRows(), countLabel().section(' ', 0, 0).toInt());
    }
}

TEST_F(TrackList, TickedTracksShowTheirPointsByTrackThenPointNumber)
{
    // Ticked as 2 then 0, yet the grid orders by track number, then point number.
    clickTrack(2);
    clickTrack(0);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));
    ASSERT_EQ(gridRows(), 5);
    QStringList trackAndNumber;
    for (int r = 0; r < gridRows(); ++r)
        trackAndNumber << gridText(r, 0) + "/" + gridText(r, 1);
    EXPECT_EQ(trackAndNumber, (QStringList{"3/1", "3/2", "7/1", "7/2", "7/3"}));
    // Columns 2, 3, 5 and 6 of the first point: latitude, longitude, date and time; column 4, the
    // height, is checked in the next test.
    EXPECT_EQ(gridText(0, 2), "48.1235");
    EXPECT_EQ(gridText(0, 3), "8.");
    EXPECT_EQ(gridText(0, 5), "2026-12-08");
    EXPECT_EQ(gridText(0, 6), "14:05:33");

    // A second click on a track unticks it.
    clickTrack(0);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(gridRows(), 3);
}

TEST_F(TrackList, APointWithoutHeightShowsAnEmptyCell)
{
    clickTrack(1);
    ASSERT_EQ(gridRows(), 1);
    // Column 4, the height, stays blank for a point without one rather than showing 0.
    EXPECT_EQ(gridText(0, 4), "");
}

TEST_F(TrackList, GridCaptionsFollowTheLanguageWithTheirLeadingBlanks)
{
    const auto captions = [this] {
        QStringList c;
        const auto* m = window().gridTracks->model();
        for (int i = 0; i < m->columnCount(); ++i)
            c << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return c;
    };
    tv::Language = 0;
    // The leading blanks belong to the captions and must be kept exactly.
    EXPECT_EQ(captions(), (QStringList{"Track", "PositionNr", " Breitengrad", " Längengrad",
                                       "       Höhe", "        Datum", "          Zeit"}));
    EXPECT_EQ(window().cmdDelete->text(), "Ausgewählte Tracks löschen");
    // A fresh window after the language change builds the English captions.
    closeAllWindows();
    tv::Language = 1;
    EXPECT_EQ(captions(), (QStringList{"Track", "PositionNr", "  Latitude", "  Longitude",
                                       "     Altitude", "         Date", "         Time"}));
    EXPECT_EQ(window().cmdDelete->text(), "Delete selected tracks");
    EXPECT_EQ(window().lblTracks->text(), "Selected tracks");
}

// Points as the recorder writes them (degrees from minutes, metres from feet) read in the grid
// as the export writes them, and every caption and value fits its column, in both languages.
TEST_F(TrackList, PointsReadWholeInSevenColumnsThatFitTheGrid)
{
    trackstest::addRecordedTrack(dir / "track.tvd");
    // Row 2 has southern and western values and a negative height, row 3 has no height, and in row
    // 4 text that is no number appears as it stands.
    const QStringList expected[] = {
        {"12345", "1", "48.1173", "9.3667", "1067", "2026-12-12", "11:00:00"},
        {"12345", "2", "-33.8568", "-151.2153", "-3", "2026-12-12", "11:00:10"},
        {"12345", "3", "47.0001", "9.", "", "2026-12-12", "11:00:20"},
        {"12345", "4", "kaputt", "0.", "hoch", "2026-12-12", "11:00:30"},
    };
    for (const int language : {0, 1}) {
        tv::Language = static_cast<int16_t>(language);
        closeAllWindows();
        // Shown so header and viewport have real sizes for the width checks below.
        window().show();
        // Row 3 is the recorded track, listed after the fixture's three.
        clickTrack(3);
        ASSERT_EQ(gridRows(), 4);
        for (int r = 0; r < 4; ++r) {
            QStringList row;
            for (int c = 0; c < 7; ++c)
                row << gridText(r, c);
            EXPECT_EQ(row, expected[r]) << language;
        }
        QTableView* grid = window().gridTracks;
        EXPECT_FALSE(grid->verticalHeader()->isVisible());
        const QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics cells(grid->font());
        const QFontMetrics heads(header->font());
        // A caption's words stand inside its section's margins; its leading blanks may not.
        const int headMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
        int total = 0;
        for (int c = 0; c < 7; ++c) {
            total += header->sectionSize(c);
            const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
            // Captions are measured trimmed: only their words must fit inside the two header
            // margins.
            EXPECT_LE(heads.horizontalAdvance(caption.trimmed()) + headMargin,
                      header->sectionSize(c))
                << language << " " << caption.toStdString();
            // Each cell's text must be strictly narrower than its column, so none is cut off.
            for (int r = 0; r < 4; ++r)
                EXPECT_LT(cells.horizontalAdvance(gridText(r, c)), header->sectionSize(c))
                    << language << " " << gridText(r, c).toStdString();
        }
        // All seven columns together fit the visible area of the grid.
        EXPECT_LE(total, grid->viewport()->width()) << language;
    }
}

TEST_F(TrackList, ClickingANumberMovesTheNameListButTicksNothing)
{
    clickTrack(0);
    // Setting the number list's row and calling its mouse-down handler stands for a click on
    // number 7.
    window().listIndex->setCurrentRow(2);
    window().listIndex_MouseDown();
    EXPECT_EQ(window().listTrack->currentRow(), 2);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(gridRows(), 2);
}

TEST_F(TrackList, AnEmptyTrackFileGivesEmptyListsAndClicksDoNothing)
{
    {
        tvtest::TestDb db(dir / "track.tvd");
        // Both tables emptied, the file itself still a valid database.
        db.exec(R"(DELETE FROM "track"; DELETE FROM "List")");
    }
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(numbers().isEmpty());
    // A mouse-up on the empty name list must tick nothing and tell nothing.
    window().listTrack_MouseUp();
    EXPECT_EQ(countLabel(), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TrackList, AMissingOrBrokenTrackFileShowsAMessageAndNoTracks)
{
    for (const char* content : {"", "no database at all"}) {
        closeAllWindows();
        messages.clear();
        // The file is removed each round and only the second writes content back, so the first
        // round opens a missing file.
        std::filesystem::remove(dir / "track.tvd");
        if (*content != 0)
            writeFile("track.tvd", content);
        tv::Language = 1;
        EXPECT_TRUE(names().isEmpty());
        ASSERT_EQ(messages.size(), 1u);
        // Missing and broken files are told with the same first part, naming the file.
        EXPECT_TRUE(messages[0].text.startsWith(tv::trackFileFailedMessage(1) + "\n\nThe file "));

        // Nothing to show, delete or export, and nothing breaks.
        answer = tv::MsgResult::Yes;
        window().cmdDelete_Click();
        window().cmdTrack_Click();
        EXPECT_FALSE(exists("track.bak"));
        EXPECT_TRUE(saveRequests.empty());
    }
}

TEST_F(TrackList, AFailingPointQueryKeepsThePointsAndTicksShownBefore)
{
    clickTrack(0);
    ASSERT_EQ(gridRows(), 2);
    {
        tvtest::TestDb db(dir / "track.tvd");
        // Dropping the points table makes the next point query fail while the List table still
        // reads.
        db.exec(R"(DROP TABLE "track")");
    }
    tv::Language = 0;
    clickTrack(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(tv::pointsFailedMessage(0) + "\n\nDie Datei "));
    // The label still counts the two points of track 3 shown before the failure.
    EXPECT_EQ(countLabel(), "2 Trackpunkte");
    window().cmdWpt_Click();
    EXPECT_EQ(messages.size(), 2u) << "the export reads the points again and says why it cannot";
    EXPECT_TRUE(saveRequests.empty());
}

TEST_F(TrackList, AHeldTrackFileIsToldForEachActionAndTheNextOneWorks)
{
    const QString file = QString::fromStdString((dir / "track.tvd").string());
    tv::Language = 0;
    answer = tv::MsgResult::Yes; // the delete question comes before the failure
    saveAs = QString::fromStdString((dir / "Track3.gpx").string());
    clickTrack(0);
    {
        // While the file is held, the tick, the export and the delete each fail on their own and
        // each tells why.
        tvtest::HeldDataFile held(dir / "track.tvd");
        clickTrack(2);
        window().cmdTrack_Click();
        window().cmdDelete_Click();
    }
    ASSERT_EQ(messages.size(), 4u) << "points, Track File, the delete question and its failure";
    EXPECT_EQ(messages[0].text, tv::pointsFailedMessage(0) + "\n\nDie Datei " + file +
                                    " wird von einem anderen Programm gesperrt.");
    // The refused tick on track 7 leaves ticks and grid with track 3's two points.
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(gridRows(), 2);
    clickTrack(2); // the file is free again
    window().cmdTrack_Click();
    window().cmdDelete_Click();
    EXPECT_EQ(saveRequests.size(), 1u) << "no save dialog while the file was held";
    EXPECT_TRUE(exists("Track3.gpx"));
    // Tracks 3 and 7 were ticked and are gone, leaving 5.
    EXPECT_EQ(names(), (QStringList{"09Dec26 - 10:00"}));
    EXPECT_EQ(messages.size(), 5u) << "only the delete question once the file is free";
}

// The pilot opens the track manager from the settings window while another program holds
// track.tvd: the file is waited for once and the pilot is told once, with the file and why.
// With the file free again, the next opening lists the tracks.
TEST_F(TrackList, OpenedUnderAHeldTrackFileItWaitsOnceAndTellsOnce)
{
    openMainConnection();
    linkPortsToNowhere();
    // Opening from the settings window goes through the dialog registry, so the track window is
    // registered under its form name.
    tv::forms().registerDialog(QStringLiteral("frmTrack"),
                               []() -> tv::DialogForm& { return tv::forms().get<tv::frmTrack>(); });
    QStringList shown;
    // In place of a modal run, the hook records what the name list holds as the window opens, then
    // returns at once.
    tv::forms().setModalHook([&](tv::DialogForm& d) {
        shown = texts(dynamic_cast<tv::frmTrack&>(d).listTrack);
        return 0;
    });
    tv::Language = 0;
    tv::frmSettings& settings = tv::forms().get<tv::frmSettings>();
    {
        tvtest::HeldDataFile held(dir / "track.tvd");
        // Made after HeldDataFile, as its own header requires, so a statement waits a few
        // milliseconds and the wait is counted.
        tvtest::LockWaits waits;
        settings.cmdTrack->click();
        // Exactly one statement waited for the file during the opening.
        EXPECT_EQ(waits.count(), 1);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, tv::trackFileFailedMessage(0) + "\n\nDie Datei " +
                                    QString::fromStdString((dir / "track.tvd").string()) +
                                    " wird von einem anderen Programm gesperrt.");
    // The window opened with an empty name list.
    EXPECT_TRUE(shown.isEmpty());

    // With the file free, the same button lists all three tracks and adds no message.
    settings.cmdTrack->click();
    EXPECT_EQ(shown, (QStringList{"08Dec26 - 14:05", "09Dec26 - 10:00", "10Dec26 - 09:30"}));
    EXPECT_EQ(messages.size(), 1u);
}

// The point query takes track numbers as bound values: however many tracks are ticked, the
// text itself never carries one.
TEST(TrackPointQuery, TrackNumbersAreBoundNeverPasted)
{
    // No ticked tracks give no parameters at all.
    const tv::BoundSql none = tv::pointQuery({});
    EXPECT_TRUE(none.params.empty());
    const tv::BoundSql three = tv::pointQuery({3, 5, 70001});
    EXPECT_EQ(three.params, (std::vector<tv::Value>{3, 5, 70001}));
    // The number must not appear in the text; the IN list holds three placeholders instead.
    EXPECT_EQ(three.sql.find("70001"), std::string::npos);
    EXPECT_NE(three.sql.find(R"("Index" IN (?, ?, ?))"), std::string::npos);
}

} // namespace

namespace {

using TrackWindow = trackstest::TrackManagerTest;

// A real click (press and release of the mouse) on a name ticks it; a click on a number only
// moves the name list.
TEST_F(TrackWindow, MouseClicksOnTheListsTickAndFollow)
{
    // Sends a press or a release to the list's viewport, where a list widget takes its mouse
    // events, at the centre of the row in viewport coordinates.
    const auto click = [](QListWidget* list, int row, QEvent::Type type) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &e);
    };
    // Shown so the item rectangles have real positions.
    window().show();
    click(window().listTrack, 1, QEvent::MouseButtonPress);
    click(window().listTrack, 1, QEvent::MouseButtonRelease);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(countLabel(), "1 Trackpunkt");

    // A click on number 7 moves the name list to row 2 and leaves the tick on row 1 alone.
    click(window().listIndex, 2, QEvent::MouseButtonPress);
    click(window().listIndex, 2, QEvent::MouseButtonRelease);
    EXPECT_EQ(window().listTrack->currentRow(), 2);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
}

// The window drawn as the pilot sees it, points shown: nothing may break while painting.
// TRAMVIK_TRACKS_SHOT=<folder> keeps the pictures (tracks-de.png, tracks-en.png).
TEST_F(TrackWindow, PaintsWithPointsShown)
{
    trackstest::addRecordedTrack(dir / "track.tvd");
    for (const int language : {0, 1}) {
        tv::Language = static_cast<int16_t>(language);
        closeAllWindows();
        clickTrack(0);
        clickTrack(2);
        clickTrack(3);
        // Three tracks are ticked first so the grid is painted full; grab() paints the window into
        // an image of the window's size.
        const QImage shot = window().grab().toImage();
        EXPECT_EQ(shot.size(), window().size());
        // The pictures are kept only when the variable names a folder, one per language.
        if (const char* out = std::getenv("TRAMVIK_TRACKS_SHOT"))
            shot.save(QString::fromLocal8Bit(out) + (language == 0
                                                         ? QStringLiteral("/tracks-de.png")
                                                         : QStringLiteral("/tracks-en.png")));
    }
}

} // namespace
