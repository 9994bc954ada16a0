/*
 * Tests the flight window's course instrument in its three modes, Kurs, VOR and HSI. They cover
 * what the instrument draws, which VOR labels show for a mode and station, how clicks on the
 * instrument step the mode or open an entry, and how the course and VOR entries take keys. The
 * fixture stores three waypoints, refills the route sets and places the aircraft without a fix.
 * Each test picks mode, station and course through nav(), calls ShowInstrument, and reads pixel
 * colours back through at(). Boxes that came up are counted from the fixture's recorded messages.
 */
#include "InstrumentWindowFixture.h"

#include "flight/Instruments.h"
#include "map/DrawSurface.h"
#include "map/PictureBox.h"
#include "platform/Recordset.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>

#include <utility>

namespace {

// The KeyUp handlers take character codes: letters and digits are passed as their character ('0',
// 'E'), and these two values stand for the Enter and Escape keys.
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// Each test starts from a window with the three waypoints below already in the Waypoints table and
// the aircraft placed at 48.5 N, 9.0 E without a fix; tests that need a fix call setFix(true).
class CourseInstrument : public windowtest::FlightWindowTest
{
protected:
    void SetUp() override
    {
        FlightWindowTest::SetUp();
        // The lower-case "edny" and the apostrophe in "O'Brien Field" are what the search and
        // lookup tests below rely on.
        addWaypoint("EDDS", 48.4123, 9.1319);
        addWaypoint("O'Brien Field", 48.30, 10.0); // due east of the aircraft below
        addWaypoint("edny", 47.4018, 9.3041);
        // The route points set is open once the window has been activated.
        nav().refillRoutes(*tv::MainConnection);
        // No fix is set here, so tests that skip setFix(true) check what the instrument does
        // without one.
        nav().fixEvents().placeWithoutFix(48.5, 9.0);
    }

    void addWaypoint(const char* name, double lat, double lon)
    {
        tv::MainConnection->Execute(
            R"(INSERT INTO "Waypoints" ("Name", "Lat", "Long", "Kategorie") VALUES (?, ?, ?, ''))",
            {tv::Value(name), tv::Value(lat), tv::Value(lon)});
    }

    // Colour of one pixel of the instrument's drawing surface. The tests treat (100, 100) as the
    // card's centre: (150, 100) lies east of it, (100, 30) north, and (100, 8) is where the north
    // mark stands.
    int64_t at(double x, double y) { return w->Kurskreisel->surface().Point(x, y); }

    // A key typed into an entry box: the text changes, then the key comes up.
    void type(QLineEdit* box, const QString& text, int keyCode)
    {
        // The text is set before the handler runs, so the handler sees the box as it stands after
        // the key went in, just as on a real key release.
        box->setText(text);
        // Only two entries are typed into: any box other than tKurs goes to the VOR entry's
        // handler.
        if (box == w->tKurs)
            w->tKurs_KeyUp(keyCode, 0);
        else
            w->tVOR1_KeyUp(keyCode, 0);
    }

    int errorBoxes() const
    {
        QCoreApplication::processEvents(); // a box comes once the handler has returned
        // Only boxes whose text is exactly "Error" count; other messages recorded by the fixture
        // do not.
        int n = 0;
        for (const auto& m : messages)
            n += m.text == "Error";
        return n;
    }
};

} // namespace

// In Kurs mode an unknown station must neither be looked up (no error box) nor leave the VOR
// labels up, so lblVOR1 is shown by hand first to prove ShowInstrument hides it.
TEST_F(CourseInstrument, CourseModeHidesTheVorLabelsAndLooksNothingUp)
{
    setFix(true);
    nav().chooseInstrumentMode(tv::InstrumentMode::Kurs);
    nav().chooseStation("Nowhere");
    w->lblVOR1->show();
    track(0);
    w->ShowInstrument(0.0f);
    EXPECT_FALSE(shown(w->lblVOR1));
    EXPECT_FALSE(shown(w->lbldistVOR));
    EXPECT_EQ(errorBoxes(), 0);
    EXPECT_EQ(at(70, 92.5), tv::kInstrumentWhite);
}

TEST_F(CourseInstrument, VorModeShowsDistanceAndPointsAtTheStation)
{
    setFix(true);
    nav().chooseInstrumentMode(tv::InstrumentMode::Vor);
    nav().chooseStation("O'Brien Field");
    track(0);
    // The argument goes with the track set just before it: track(120) is paired with -120.0f
    // further down.
    w->ShowInstrument(-0.0f);
    EXPECT_TRUE(shown(w->lblVOR1));
    EXPECT_TRUE(shown(w->lbldistVOR));
    EXPECT_EQ(w->lbldistVOR->text(), "40"); // one degree of longitude at 48.5 N
    // The station lies due east, so the bearing should be 90; the one-degree margin on each side
    // allows for rounding.
    EXPECT_GT(nav().instrument().vorBearing, 89.0);
    EXPECT_LT(nav().instrument().vorBearing, 91.0);
    // With track 0, a cyan pixel 50 to the right of the centre is the needle pointing east at the
    // station.
    EXPECT_EQ(at(150, 100), tv::kInstrumentCyan);
    EXPECT_EQ(errorBoxes(), 0);
}

// Four cases, two modes times an empty and an unknown station name, each must draw no needle in
// either the cyan or the red colour.
TEST_F(CourseInstrument, WithoutAStationVorAndHsiDrawNoNeedle)
{
    setFix(true);
    track(0);
    for (const tv::InstrumentMode mode : {tv::InstrumentMode::Vor, tv::InstrumentMode::Hsi}) {
        for (const char* station : {"", "Nowhere"}) {
            nav().chooseInstrumentMode(mode);
            nav().chooseStation(station);
            w->ShowInstrument(-0.0f);
            // Where a needle to true north would lie, head and tail.
            for (const auto& [x, y] : {std::pair{100.0, 50.0}, std::pair{100.0, 150.0}}) {
                const int64_t colour = at(x, y);
                EXPECT_NE(colour, tv::kInstrumentCyan)
                    << static_cast<int>(mode) << " '" << station << "'";
                EXPECT_NE(colour, tv::kInstrumentRed)
                    << static_cast<int>(mode) << " '" << station << "'";
            }
        }
    }
    // A station found again draws its needle.
    nav().chooseInstrumentMode(tv::InstrumentMode::Vor);
    // Choosing a known station again must bring the needle back, so the earlier cases did not
    // leave the instrument unable to draw.
    nav().chooseStation("O'Brien Field");
    w->ShowInstrument(-0.0f);
    EXPECT_EQ(at(150, 100), tv::kInstrumentCyan);
}

// Ten redraws with the same unknown station must raise a single error box, not one per redraw, and
// that box offers only OK.
TEST_F(CourseInstrument, UnknownVorIsReportedOnceAcrossManyTrackReports)
{
    setFix(true);
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    nav().chooseStation("Nowhere");
    track(120);
    for (int i = 0; i < 10; ++i)
        w->ShowInstrument(-120.0f);
    EXPECT_EQ(errorBoxes(), 1);
    EXPECT_EQ(messages.at(0).buttons, tv::MsgButtons::Ok);
}

// Button 1 of the mouse handler is the left click. Each click steps Kurs to VOR to HSI and back to
// Kurs and redraws at once, although no fix and no track were set.
TEST_F(CourseInstrument, LeftClickStepsTheModeAndRedrawsWithoutTrack)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Kurs);
    w->Kurskreisel_MouseDown(1, 0, 50, 50);
    EXPECT_EQ(nav().instrument().mode, tv::InstrumentMode::Vor);
    EXPECT_TRUE(shown(w->lblVOR1));
    EXPECT_NE(at(150, 100), tv::kInstrumentRed) << "no station chosen: no needle";
    w->Kurskreisel_MouseDown(1, 0, 50, 50);
    EXPECT_EQ(nav().instrument().mode, tv::InstrumentMode::Hsi);
    w->Kurskreisel_MouseDown(1, 0, 50, 50);
    EXPECT_EQ(nav().instrument().mode, tv::InstrumentMode::Kurs);
    EXPECT_FALSE(shown(w->lblVOR1));
}

// Button 2 is the right click. In Kurs mode it opens neither entry, in VOR mode the station entry,
// and in HSI mode the course entry, labelled "Course" and emptied even though "123" stood in it.
TEST_F(CourseInstrument, RightClickOpensTheEntryOfTheMode)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Kurs);
    w->Kurskreisel_MouseDown(2, 0, 50, 50);
    EXPECT_FALSE(shown(w->frmVOR));
    EXPECT_FALSE(shown(w->frmKurs));

    nav().chooseInstrumentMode(tv::InstrumentMode::Vor);
    w->Kurskreisel_MouseDown(2, 0, 50, 50);
    EXPECT_TRUE(shown(w->frmVOR));

    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    w->tKurs->setText("123");
    w->Kurskreisel_MouseDown(2, 0, 50, 50);
    EXPECT_TRUE(shown(w->frmKurs));
    EXPECT_EQ(w->Label3->text(), "Course");
    EXPECT_EQ(w->tKurs->text(), "");
}

// The course entry empties itself on a fourth character or a value above 360 and stays open; a
// valid "36" is kept, and Escape empties and closes it.
TEST_F(CourseInstrument, CourseEntryRefusesLongAndOutOfRangeValues)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    w->frmKurs->show();
    type(w->tKurs, "0900", '0');
    EXPECT_EQ(w->tKurs->text(), "") << "a fourth character empties the box";
    EXPECT_TRUE(shown(w->frmKurs));
    type(w->tKurs, "400", '0');
    EXPECT_EQ(w->tKurs->text(), "");
    type(w->tKurs, "36", '6');
    EXPECT_EQ(w->tKurs->text(), "36");
    type(w->tKurs, "36", kEscape);
    EXPECT_EQ(w->tKurs->text(), "");
    EXPECT_FALSE(shown(w->frmKurs));
}

// The release of the Enter that closes a message must not take the course; only a press and
// release both made in the entry do.
TEST_F(CourseInstrument, OnlyAnEnterPressedInTheEntryTakesTheCourse)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    w->show();
    w->activateWindow();
    w->frmKurs->show();
    w->tKurs->setFocus();
    QApplication::processEvents();
    w->tKurs->setText("45");
    {
        // A message comes up while the entry is open; the pilot closes it with Enter, whose
        // release then reaches the entry.
        tvtest::EnterClosesMessages closer(messages);
        tv::MsgBox("Kein Signal an COM 1", QString());
        QApplication::processEvents();
        // The closer is destroyed at the end of this block, so the later Enter presses reach the
        // entry and not a box.
        tvtest::releaseKey(w, Qt::Key_Return);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(shown(w->frmKurs));
    EXPECT_NE(nav().instrument().course, "45");

    tvtest::pressKey(w, Qt::Key_Return);
    tvtest::releaseKey(w, Qt::Key_Return);
    EXPECT_FALSE(shown(w->frmKurs));
    EXPECT_EQ(nav().instrument().course, "45");
}

// Without a fix, Enter in the course entry still closes it and draws the arrow at once, with the
// card standing north up.
TEST_F(CourseInstrument, EnteredCourseIsDrawnAtOnceWithoutFix)
{
    setFix(false);
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    w->frmKurs->show();
    type(w->tKurs, "45", kEnter);
    EXPECT_FALSE(shown(w->frmKurs));
    EXPECT_EQ(nav().instrument().course, "45");
    // The arrow's head half at 45 degrees, on the card standing north up.
    EXPECT_EQ(at(100 + 70 * 0.70710678, 100 - 70 * 0.70710678), tv::kInstrumentYellow);
    EXPECT_EQ(at(100, 8), tv::kCompassNorthColor);
}

// 360 itself is accepted, while 360.5 and text that is not a number hide the arrow, tested at the
// pixel 70 above the centre.
TEST_F(CourseInstrument, CourseAboveThreeSixtyOrNotANumberHidesTheArrow)
{
    setFix(true);
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    track(0);
    nav().chooseCourse("360.5");
    w->ShowInstrument(0.0f);
    EXPECT_NE(at(100, 30), tv::kInstrumentYellow);
    nav().chooseCourse("abc");
    w->ShowInstrument(0.0f);
    EXPECT_NE(at(100, 30), tv::kInstrumentYellow);
    nav().chooseCourse("360");
    w->ShowInstrument(0.0f);
    EXPECT_EQ(at(100, 30), tv::kInstrumentYellow);
}

// Even a valid course of 0 draws no arrow while the course entry stands open.
TEST_F(CourseInstrument, ArrowIsNotDrawnWhileTheCourseEntryIsOpen)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    track(0);
    nav().chooseCourse("0");
    w->frmKurs->show();
    w->ShowInstrument(0.0f);
    EXPECT_NE(at(100, 30), tv::kInstrumentYellow);
}

// Each key shows the best match in lblResult; Enter takes that match as the station, closes the
// entry and empties the typed text.
TEST_F(CourseInstrument, TypingSearchesTheWaypointsAndEnterTakesTheMatch)
{
    nav().chooseInstrumentMode(tv::InstrumentMode::Vor);
    w->frmVOR->show();
    type(w->tVOR1, "E", 'E');
    EXPECT_EQ(w->lblResult->text(), "EDDS");
    type(w->tVOR1, "EDE", 'E');
    EXPECT_EQ(w->lblResult->text(), "edny");
    type(w->tVOR1, "EDE", kEnter);
    EXPECT_EQ(w->lblVOR1->text(), "edny");
    EXPECT_FALSE(shown(w->frmVOR));
    EXPECT_EQ(w->tVOR1->text(), "");
}

// The apostrophe must work both in the typed search and in the station lookup made when the
// instrument is drawn, which raises no error box here.
TEST_F(CourseInstrument, VorNameWithApostropheCanBeTypedAndFlown)
{
    setFix(true);
    w->frmVOR->show();
    type(w->tVOR1, "O'", kEnter);
    EXPECT_EQ(w->lblVOR1->text(), "O'Brien Field");
    nav().chooseInstrumentMode(tv::InstrumentMode::Vor);
    track(0);
    w->ShowInstrument(0.0f);
    EXPECT_EQ(errorBoxes(), 0);
    EXPECT_EQ(w->lbldistVOR->text(), "40");
}

// Enter with text that matches nothing, or with no text, keeps the station chosen before and still
// closes the entry.
TEST_F(CourseInstrument, EnterWithoutMatchOrTextKeepsTheChosenVor)
{
    nav().chooseStation("EDDS");
    w->frmVOR->show();
    type(w->tVOR1, "ZZZ", kEnter);
    EXPECT_EQ(nav().instrument().vorName, "EDDS");
    EXPECT_EQ(w->lblResult->text(), "");
    EXPECT_FALSE(shown(w->frmVOR));
    w->frmVOR->show();
    type(w->tVOR1, "", kEnter);
    EXPECT_EQ(nav().instrument().vorName, "EDDS");
    EXPECT_FALSE(shown(w->frmVOR));
}

TEST_F(CourseInstrument, NoWaypointTableDoesNotStopTheInstrument)
{
    // Without the Waypoints table the station lookup fails, yet the instrument still draws the
    // course arrow.
    tv::MainConnection->Execute(R"(DROP TABLE "Waypoints")");
    setFix(true);
    nav().chooseInstrumentMode(tv::InstrumentMode::Hsi);
    nav().chooseStation("EDDS");
    track(0);
    nav().chooseCourse("0");
    EXPECT_NO_THROW(w->ShowInstrument(0.0f));
    EXPECT_EQ(at(100, 30), tv::kInstrumentYellow);
    // A letter typed into the VOR entry finds nothing; the entry stays open as it is.
    w->show();
    w->activateWindow();
    w->frmVOR->show();
    w->tVOR1->setFocus();
    QApplication::processEvents();
    w->tVOR1->setText("E");
    // Real key events through the focused entry are used here, not type(), so the keystroke takes
    // the window's own key path.
    tvtest::pressKey(w, Qt::Key_E);
    tvtest::releaseKey(w, Qt::Key_E);
    EXPECT_TRUE(shown(w->frmVOR));
    EXPECT_EQ(w->tVOR1->text(), "E");
    EXPECT_EQ(w->lblResult->text(), "");
}
