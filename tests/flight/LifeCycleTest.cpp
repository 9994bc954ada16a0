// Loading, activating and leaving the flight window, and its layer switches.

#include "FlightWindowFixture.h"

#include "core/windows/frmSettings.h"
#include "flight/FlightLayout.h"
#include "map/PictureBox.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>

#include <set>

namespace fwtest {
namespace {

using WindowStart = FlightWindowTest;

// On a first start with no files, the window writes seven off switches and a VOR file with no
// station, mode "Kurs" and course 0, and opens in Kurs mode with the German title.
TEST_F(WindowStart, FirstStartWritesTheSwitchAndInstrumentFiles)
{
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(file("Set.crm"),
              "#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n");
    EXPECT_EQ(file("VOR.crm"), "\"\"\r\n\"Kurs\"\r\n0\r\n");
    EXPECT_EQ(w.navigation().instrument().mode, tv::InstrumentMode::Kurs);
    EXPECT_EQ(w.windowTitle(), "Flug");
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowStart, StoredSwitchesSetTheirControls)
{
    // Lines one, three and five are set: the first hides cmdLR1, the third and fifth show picPR
    // and picWayInfo, the same lines the clicks on cmdPR and cmdWayInfo write further down.
    writeFile("Set.crm",
              "#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n");
    tv::frmGPSmain& w = openWindow();
    EXPECT_TRUE(w.cmdLR1->isHidden());
    EXPECT_FALSE(w.cmdLR2->isHidden());
    EXPECT_FALSE(w.picPR->isHidden());
    EXPECT_FALSE(w.picWayInfo->isHidden());
    EXPECT_TRUE(w.picShowRoute->isHidden());
}

TEST_F(WindowStart, NoAirportFileHidesTheAirportSwitches)
{
    // Without airport data all three airport controls stay hidden.
    tv::AptDataAvailable = false;
    tv::frmGPSmain& w = openWindow();
    EXPECT_TRUE(w.cmdAPT1->isHidden());
    EXPECT_TRUE(w.cmdAPT2->isHidden());
    EXPECT_TRUE(w.picAPT3->isHidden());
}

TEST_F(WindowStart, InstrumentStateComesFromItsFile)
{
    // VOR.crm holds station, mode and course in that order. The station and mode changed here are
    // written back on unload, and the course "270" is kept as it was read.
    writeFile("VOR.crm", "\"EDDS\"\r\n\"VOR\"\r\n\"270\"\r\n");
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.lblVOR1->text(), "EDDS");
    EXPECT_EQ(w.navigation().instrument().mode, tv::InstrumentMode::Vor);
    EXPECT_EQ(w.navigation().instrument().course, "270");
    w.navigation().chooseStation("EDDM");
    w.Kurskreisel_MouseDown(1, 0, 100, 100); // VOR -> HSI
    tv::forms().unload(&w);
    EXPECT_EQ(file("VOR.crm"), "\"EDDM\"\r\n\"HSI\"\r\n\"270\"\r\n");
}

TEST_F(WindowStart, WithoutChartsTheMapIsClearedAndTheComboEmpty)
{
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.cmbMaps->count(), 0);
    // 0xFFC0C0 is the colour probed at (10, 10) when no chart is drawn, both right after opening
    // and after a redraw.
    EXPECT_EQ(probe(10, 10), 0xFFC0C0); // the map's back colour
    w.UpdateMap();
    EXPECT_EQ(probe(10, 10), 0xFFC0C0) << "a redraw has no chart to show";
    // The remembered chart file is re-created as the program always did.
    EXPECT_EQ(file("kartendaten.crm"), "\"demo.bmp\"\r\n");
}

TEST_F(WindowStart, WithoutRoutesTheRouteBoxesAreEmpty)
{
    addStandardChart();
    // kartendaten.crm holds the chart name, then the route name. A route "Gone" that is not in the
    // table leaves both route boxes empty, and the route points set is open but has no points.
    writeFile("kartendaten.crm", "\"test.png\"\r\n\"Gone\"\r\n");
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.cmbRoute->count(), 0);
    EXPECT_EQ(w.tRoute->text(), "");
    EXPECT_TRUE(w.navigation().route().pointsOpen());
    EXPECT_FALSE(w.navigation().route().hasPoints());
}

TEST_F(WindowStart, RememberedRouteIsChosenAgain)
{
    addStandardChart();
    // The apostrophe in "Bravo's" checks that the remembered name is found again as written.
    for (const auto& [name, nummer] : {std::pair{"Alpha", 1}, std::pair{"Bravo's", 2}})
        tv::MainConnection->Execute("INSERT INTO Route (Name, Nummer) VALUES (?, ?)",
                                    {name, nummer});
    writeFile("kartendaten.crm", "\"test.png\"\r\n\"Bravo's\"\r\n");
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.cmbRoute->currentText(), "Bravo's");
    EXPECT_EQ(w.tRoute->text(), "Bravo's");
}

TEST_F(WindowStart, RememberedRouteSurvivesRepeatedStarts)
{
    addStandardChart();
    for (const auto& [name, nummer] : {std::pair{"Erste Route", 1}, std::pair{"Zweite Route", 2}})
        tv::MainConnection->Execute("INSERT INTO Route (Name, Nummer) VALUES (?, ?)",
                                    {name, nummer});
    writeFile("kartendaten.crm", "\"test.png\"\r\n\"Zweite Route\"\r\n");
    // Three rounds of open, deactivate and unload must each find the same route and leave the file
    // unchanged.
    for (int start = 1; start <= 3; ++start) {
        tv::frmGPSmain& w = openWindow();
        EXPECT_EQ(w.cmbRoute->currentText(), "Zweite Route") << "start " << start;
        w.Form_Deactivate();
        tv::forms().unload(&w);
        EXPECT_EQ(file("kartendaten.crm"), "\"test.png\"\r\n\"Zweite Route\"\r\n")
            << "start " << start;
    }
}

TEST_F(WindowStart, RememberedChartIsShownAgain)
{
    // alpha.png is added first, so a window that fell back to the first chart instead of the
    // remembered one would fail here.
    addChart("alpha.png", chartImage(300, 300), 48.00, 49.00, 9.00, 10.00);
    addStandardChart("zulu.png");
    writeFile("kartendaten.crm", "\"zulu.png\"\r\n\"\"\r\n");
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.cmbMaps->currentText(), "zulu.png");
    EXPECT_EQ(w.cmbMaps->count(), 2);
    EXPECT_EQ(w.mapView.imageWidthPx(), 500);
    EXPECT_EQ(probe(100, 100), chartColour(25, 25)); // four map pixels per chart pixel
}

TEST_F(WindowStart, EveryControlStandsAtItsDesignedPlace)
{
    // Checks both directions: every named widget, leaving out unnamed ones and Qt's own "qt_"
    // children, appears once and stands where its layout entry says; and every layout entry was
    // made once. flightControl may throw for a name it does not know, which the test reports as
    // "has no place".
    tv::frmGPSmain& w = window();
    std::set<QString> made;
    for (QWidget* control : w.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        EXPECT_TRUE(made.insert(name).second) << name.toStdString() << " twice";
        EXPECT_NO_THROW(EXPECT_EQ(control->geometry(), tv::flightControl(name).place))
            << name.toStdString() << " has no place";
    }
    for (const tv::FlightControl& c : tv::flightControls())
        EXPECT_EQ(made.count(c.name), 1u) << c.name.toStdString() << " was not made";
}

TEST_F(WindowStart, QnhOfAnotherDayComesFromTheSettingsWindow)
{
    // A QNH dated on another day is not kept: opening the window sets it back to 1013 and shows
    // that value.
    tv::QNHDate = tv::Date{std::chrono::year{2001}, std::chrono::month{1}, std::chrono::day{1}};
    tv::QNH = 999;
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(tv::QNH, 1013);
    EXPECT_EQ(w.lblQNH->text(), "QNH 1013");
}

TEST_F(WindowStart, MissingPortFileIsRepairedAndThePortKeepsItsNumber)
{
    // The missing port file is recreated with port 1 and 4800 baud. The GPS button still tries
    // port 0, and after a file that cannot be read the port read before, 7, stays.
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(file("data.crm"), "\"1\"\r\n\"4800\"\r\n");
    // The GPS button tries the port and names it in the status line.
    const auto portTried = [&] {
        w.cmdGPS_Click();
        return w.lblStatus->text();
    };
    EXPECT_EQ(portTried(), "COM 0 existiert nicht") << "the previous port, not the file's 1";

    writeFile("data.crm", "\"7\"\r\n\"9600\"\r\n");
    w.LoadSavedCom();
    EXPECT_EQ(portTried(), "COM 7 existiert nicht");
    writeFile("data.crm", "garbage");
    w.LoadSavedCom();
    EXPECT_EQ(portTried(), "COM 7 existiert nicht");
}

TEST_F(WindowStart, SmallWindowKeepsItsLayoutAndTheNextResizeIsLaidOut)
{
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.picMap->width(), 1000);
    EXPECT_EQ(w.picMap->height(), 707);
    EXPECT_EQ(w.cmdGPS->pos(), QPoint(1192, 712));
    EXPECT_EQ(w.SlideMap->pos(), QPoint(450, 715));

    // The map takes the window size less 280 across and 53 down: 900 x 500 gives 620 x 447, too
    // small to lay out, while 1380 x 860 gives 1100 x 807.
    w.resize(900, 500); // map area 620 x 447: too small
    w.Form_Resize();
    EXPECT_EQ(w.picMap->width(), 1000);
    w.resize(1380, 860); // the small size left nothing behind: this one is laid out
    w.Form_Resize();
    EXPECT_EQ(w.picMap->width(), 1100);
    EXPECT_EQ(w.picMap->height(), 807);

    // With dontResize set, one Form_Resize call is skipped and the map keeps 1100; the next call
    // lays out 1480 x 960 as 1200 x 907, and the drawing surface follows the new width.
    w.dontResize = true; // another window comes to the front
    w.resize(1480, 960);
    w.Form_Resize();
    EXPECT_EQ(w.picMap->width(), 1100);
    w.Form_Resize();
    EXPECT_EQ(w.picMap->width(), 1200);
    EXPECT_EQ(w.picMap->height(), 907);
    EXPECT_EQ(w.mapSurface().widthPx(), 1200);
}

using LayerSwitches = FlightWindowTest;

// The airspace switch goes through three steps: on, then with altitudes, then off, when both
// buttons show again.
TEST_F(LayerSwitches, AirspaceSwitchCyclesOffOnWithAltitudesOff)
{
    tv::frmGPSmain& w = openWindow();
    w.cmdLR1_Click(); // airspaces
    EXPECT_TRUE(w.cmdLR1->isHidden());
    EXPECT_FALSE(w.cmdLR2->isHidden());
    w.cmdLR2_Click(); // with altitudes
    EXPECT_TRUE(w.cmdLR2->isHidden());
    EXPECT_FALSE(w.picLR3->isHidden());
    w.picLR3_Click(); // off
    EXPECT_FALSE(w.cmdLR1->isHidden());
    EXPECT_FALSE(w.cmdLR2->isHidden());
}

// Without AptDataAvailable these buttons would stay hidden and the clicks could not be checked.
TEST_F(LayerSwitches, AirportSwitchCyclesThroughTwoSteps)
{
    tv::AptDataAvailable = true; // the airport switches show only with the airport file
    tv::frmGPSmain& w = openWindow();
    w.cmdAPT1_Click(); // step 1
    EXPECT_TRUE(w.cmdAPT1->isHidden());
    EXPECT_FALSE(w.cmdAPT2->isHidden());
    w.cmdAPT2_Click(); // step 2
    EXPECT_TRUE(w.cmdAPT2->isHidden());
    EXPECT_FALSE(w.picAPT3->isHidden());
    w.picAPT3_Click(); // off
    EXPECT_FALSE(w.cmdAPT1->isHidden());
    EXPECT_FALSE(w.cmdAPT2->isHidden());
}

// Opening the settings strip, toggling traffic circuits and waypoint info, and closing it writes
// Set.crm with lines three and five set.
TEST_F(LayerSwitches, ClosingTheSettingsStripSavesTheSwitches)
{
    tv::frmGPSmain& w = openWindow();
    w.cmdSet_Click();
    EXPECT_FALSE(w.frmSet->isHidden());
    w.cmdPR_Click();
    w.cmdWayInfo_Click();
    w.picSet_Click();
    EXPECT_TRUE(w.frmSet->isHidden());
    EXPECT_EQ(file("Set.crm"),
              "#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n");
}

// The QNH box follows the airspace switch only: with traffic circuits on and airspaces off it is
// hidden again.
TEST_F(LayerSwitches, AirspaceLayerShowsTheQnhBox)
{
    addStandardChart();
    tv::frmGPSmain& w = openWindow();
    EXPECT_TRUE(w.frmQNH->isHidden());
    w.cmdLR1_Click();
    EXPECT_FALSE(w.frmQNH->isHidden());
    w.picLR3_Click();
    w.cmdPR_Click(); // traffic circuits alone still run the layer, without the QNH box
    EXPECT_TRUE(w.frmQNH->isHidden());
}

// With no route loaded the point filter is not switched on.
TEST_F(LayerSwitches, PointFilterNeedsARoute)
{
    tv::frmGPSmain& w = openWindow();
    w.cmdShowPoints_Click();
    EXPECT_TRUE(w.picShowPoints->isHidden());
}

// All three unit switches start set and each click flips one. units is a reference, so it shows
// the state after the later click.
TEST_F(LayerSwitches, UnitLabelsToggle)
{
    tv::frmGPSmain& w = openWindow();
    w.lblSpeed_Click();
    w.lblAlt_Click();
    w.lblTime_Click();
    const tv::UnitSwitches& units = w.navigation().units();
    EXPECT_FALSE(units.speedKts);
    EXPECT_FALSE(units.altFeet);
    EXPECT_FALSE(units.showEte);
    w.lblSpeed_Click();
    EXPECT_TRUE(units.speedKts);
}

// Language 1 gives English texts after SetToolTips. Controls that have no English text keep the
// German one.
TEST_F(LayerSwitches, ToolTipsFollowTheLanguage)
{
    tv::frmGPSmain& w = openWindow();
    EXPECT_EQ(w.cmdKartezentrieren->toolTip(), " Karte zentrieren an/aus ");
    EXPECT_EQ(w.cmdLR1->toolTip(), " Luftraum an/mit Höhe/aus ");
    tv::Language = 1;
    w.SetToolTips();
    EXPECT_EQ(w.windowTitle(), "Flight");
    EXPECT_EQ(w.cmdKartezentrieren->toolTip(), " Center Map on/off ");
    EXPECT_EQ(w.PicMapScroll->toolTip(), " Automatic map switching on/off ");
    // Not set in English: the German text stays.
    EXPECT_EQ(w.cmdLR1->toolTip(), " Luftraum an/mit Höhe/aus ");
}

// A window that cannot save as it is left, and says so in a box.
class WindowThatTellsOnLeaving : public tv::MdiForm
{
public:
    // A form that shows a box whenever it is deactivated, so leaving it puts a box in the way.
    QString formName() const override { return QStringLiteral("WindowThatTellsOnLeaving"); }
    void Form_Deactivate() override { tv::MsgBox(QStringLiteral("Nicht gespeichert")); }
};

using WindowSwitch = FlightWindowTest;

// Back to the flight window from a window whose box waits for the pilot: the flight window is
// not shown behind the box (its reception starts with its activation, so its instruments would
// stand still there as if live); it comes up once the box is closed.
TEST_F(WindowSwitch, TheFlightWindowIsShownOnlyAfterTheBoxesOfTheWindowLeft)
{
    addStandardChart();
    QMdiArea area;
    area.resize(1280, 800);
    tv::forms().setMdiArea(&area);
    tv::frmGPSmain& w = window();
    tv::forms().showMaximized(w);
    auto& other = tv::forms().get<WindowThatTellsOnLeaving>();
    tv::forms().showMaximized(other);
    messages.clear();
    QWidget* onTop = nullptr;
    // The hook notes which subwindow is on top at the moment the box appears, so the order of box
    // and switch can be checked.
    tv::setMsgBoxHook([&](const tv::MsgRecord& m) {
        messages.push_back(m);
        onTop = area.subWindowList(QMdiArea::StackingOrder).last()->widget();
        return tv::MsgResult::Ok;
    });
    tv::forms().showMaximized(w);
    ASSERT_EQ(messageTexts(), std::vector<QString>{"Nicht gespeichert"});
    // While the box is up the other window must still be on top; only after it is closed does the
    // flight window become active and come to the front.
    EXPECT_EQ(onTop, &other) << "the flight window came up behind the box";
    EXPECT_EQ(area.activeSubWindow()->widget(), &w);
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last()->widget(), &w);
    closeAllWindows(); // before the area that holds them goes
    tv::forms().setMdiArea(nullptr);
}

} // namespace
} // namespace fwtest
