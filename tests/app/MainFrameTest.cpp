/*
 * Tests the main frame through FrameFixture: how starting reports each data file that is missing,
 * damaged, held, read-only or outdated, the mode toolbar and the windows it brings forward, the
 * menus, and how the program ends. Each test lays out a program folder with layout or
 * layoutComplete, sets globals such as tv::Language or tv::UpdateAvailable, and only then fetches
 * the frame, which starts it. The assertions read what the fixture collected: message boxes in
 * messages, modal dialogs in dialogs, and the exit code in endedWith.
 */
#include "app/Main.h"
#include "calibration/frmCalibrate.h"
#include "core/CoreSettings.h"
#include "core/program/UpdateCheck.h"
#include "core/windows/frmAbout.h"
#include "core/windows/frmSettings.h"
#include "flight/frmGPSmain.h"
#include "flightplan/frmFlugPlan.h"
#include "planning/frmImport.h"
#include "planning/frmPlanung.h"
#include "platform/Connection.h"

#include "core/windows/FrameFixture.h"
#include "schema/Schema.h"
#include "support/HeldDataFile.h"
#include "support/LockWaits.h"
#include "support/PlainSqlite.h"
#include "support/ReadOnlyFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QThread>

using windowstest::FrameFixture;

namespace {

// The mode window in front in the main frame's MDI area, and whether it fills the area.
QWidget* frontWindow()
{
    // Null when there is no MDI area or no current subwindow.
    QMdiArea* area = tv::forms().mdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

bool frontIsMaximized()
{
    QMdiArea* area = tv::forms().mdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    // False, too, when there is no MDI area or no subwindow in front.
    return sub && sub->isMaximized();
}

void sql(const std::filesystem::path& file, const std::string& statement)
{
    // A connection of its own, so a file can be changed before the frame has opened it.
    tv::Connection c;
    c.Open(file.string());
    c.Execute(statement);
}

bool airspaceSwitchesHidden(tv::frmGPSmain& flight)
{
    // True only when all five of the flight window's airspace switches are hidden.
    return flight.cmdLR1->isHidden() && flight.cmdLR2->isHidden() && flight.cmdPR->isHidden() &&
           flight.picLR3->isHidden() && flight.picPR->isHidden();
}

} // namespace

// --- Opening the data files -----------------------------------------------------------------

class MainFrameStart : public FrameFixture
{
protected:
    // Fetching the frame through forms() is what starts it, so each test prepares its folder and
    // globals before calling this.
    tv::Main& start() { return tv::forms().get<tv::Main>(); }
};

TEST_F(MainFrameStart, CompleteFolderOpensEveryFileAndShowsTheFlightWindow)
{
    // The complete folder holds all four data files.
    layoutComplete();
    tv::Main& frame = start();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(endedWith);
    // Every one of the four connections is open.
    EXPECT_TRUE(tv::MainConnection && tv::TrackConnection && tv::AirspaceConnection &&
                tv::AirportConnection);
    EXPECT_TRUE(tv::AptDataAvailable);
    EXPECT_EQ(tv::AirspaceReleaseDate, *tv::parseIsoDate("2024-03-21"));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmGPSmain>());
    EXPECT_TRUE(frontIsMaximized());
    // A read airspace file leaves the flight window's airspace switches shown.
    EXPECT_FALSE(airspaceSwitchesHidden(*tv::forms().find<tv::frmGPSmain>()));
}

TEST_F(MainFrameStart, MissingMainDataFileTellsThePilotAndEndsAtOnce)
{
    layout();
    remove("data.tvd");
    tv::Main& frame = start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Die Datei - data.tvd - wurde nicht im Programmordner gefunden.");
    EXPECT_EQ(messages[0].title, "Datenfehler");
    EXPECT_EQ(messages[0].buttons, tv::MsgButtons::Ok);
    ASSERT_TRUE(endedWith);
    // Only a nonzero exit code is required, not a particular one.
    EXPECT_NE(*endedWith, 0);
    // Nothing else happens: no notice, no window, no version file.
    EXPECT_TRUE(dialogs.empty());
    // Only the frame was loaded, and no version file was written, so the start stops before either
    // of those steps.
    EXPECT_EQ(tv::forms().loadedNames(), QStringList{"Main"});
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(exists("version.crm"));
}

TEST_F(MainFrameStart, MissingMainDataFileMessageInEnglish)
{
    layout();
    remove("data.tvd");
    // 1 selects English for every text of the run.
    tv::Language = 1;
    start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "File - data.tvd - was not found.");
    EXPECT_EQ(messages[0].title, "Data error");
    EXPECT_TRUE(endedWith);
}

TEST_F(MainFrameStart, DamagedMainDataFileCountsAsMissing)
{
    layout();
    // A file that is no database is reported with the same single message and end as a missing
    // one.
    writeFile("data.tvd", "this is no database");
    start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(endedWith);
}

TEST_F(MainFrameStart, AMainDataFileHeldOrReadOnlyAtStartSaysSoAndNamesTheFile)
{
    namespace fs = std::filesystem;
    // The full path of the file as the messages name it.
    const QString file = QString::fromStdString((dir / "data.tvd").string());
    {
        // Held by another program: the program cannot open it and says why, then ends.
        layoutComplete();
        // The file is held only until this block's closing brace.
        const tvtest::HeldDataFile held(dir / "data.tvd");
        start();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Die Datei - data.tvd - konnte nicht geöffnet "
                                                   "werden.\n\nDie Datei ") +
                                        file + " wird von einem anderen Programm gesperrt.");
        EXPECT_TRUE(endedWith);
    }
    // Read-only for the user (who is not root; a test run as root is another user here, and a
    // test run as its owner takes the owner's right to write away): the data show, the pilot is
    // told once, and once the file may be written a change is stored without a restart.
    TearDown();
    SetUp();
    messages.clear();
    endedWith.reset();
    layoutComplete();
    // Everything else stays writable, so only data.tvd is read-only.
    fs::permissions(dir.path(), fs::perms::all);
    for (const char* name : {"track.tvd", "Luftraum.tvd", "tvdata.tvd"})
        fs::permissions(dir / name, fs::perms::all);
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // When run as root, root keeps the owner's write right and the test itself runs as another
    // user below, who has only the read right.
    fs::permissions(dir / "data.tvd",
                    readOnly | (::geteuid() == 0 ? fs::perms::owner_write : fs::perms::none));
    // Without a switch to another user the read-only case cannot be shown.
    tvtest::Unprivileged user;
    if (!user.active())
        GTEST_SKIP() << "cannot run as another user here";
    tv::Language = 1;
    start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file " + file +
                                    " or its folder is read-only (no permission).\n\nIts data "
                                    "are shown, but no change can be stored until the file may "
                                    "be written again.");
    // Unlike a held file, a read-only one does not end the program.
    EXPECT_FALSE(endedWith);
    user.end();
    fs::permissions(dir / "data.tvd", readOnly | fs::perms::owner_write);
    // The connection opened at the start writes once the file may be written again, without being
    // reopened.
    EXPECT_NO_THROW(tv::MainConnection->Execute("DELETE FROM Waypoints"));
}

TEST_F(MainFrameStart, MissingTrackFileShowsItsNoticeAndSwitchesTheLoggerOff)
{
    layoutComplete();
    remove("track.tvd");
    // Logger settings switched on before the start, so the test sees the start switch them off.
    tv::TrackLoggerOn = true;
    tv::TrackInterval = 10000;
    tv::TrackAutoOn = true;
    start();
    ASSERT_EQ(dialogNames(), QStringList{"frmInfo1"});
    EXPECT_EQ(dialogs[0].firstLine,
              "Die Datei track.tvd wurde nicht im Tramvik Verzeichnis gefunden");
    EXPECT_FALSE(tv::TrackLoggerOn);
    EXPECT_EQ(tv::TrackInterval, 0);
    EXPECT_FALSE(tv::TrackAutoOn);
    EXPECT_EQ(tv::TrackConnection, nullptr);
    // Only the track frame of the settings window hides; the airspace frame stays.
    EXPECT_TRUE(tv::forms().get<tv::frmSettings>().Frame4->isHidden());
    EXPECT_FALSE(tv::forms().get<tv::frmSettings>().frmLuftraum->isHidden());
    EXPECT_FALSE(endedWith);
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmGPSmain>());
}

TEST_F(MainFrameStart, MissingAirspaceFileShowsItsNoticeAndHidesTheAirspaceControls)
{
    layout(); // no Luftraum.tvd
    start();
    ASSERT_EQ(dialogNames(), QStringList{"frmInfo3"});
    EXPECT_EQ(dialogs[0].firstLine,
              "Die Datei Luftraum.tvd wurde nicht im Tramvik Verzeichnis gefunden");
    // An airspace file that was never opened has its own release value, distinct from the outdated
    // case.
    EXPECT_EQ(tv::AirspaceReleaseDate, tv::kAirspaceNotOpened);
    EXPECT_TRUE(tv::forms().get<tv::frmSettings>().frmLuftraum->isHidden());
    EXPECT_FALSE(tv::forms().get<tv::frmSettings>().Frame4->isHidden());
    EXPECT_TRUE(airspaceSwitchesHidden(*tv::forms().find<tv::frmGPSmain>()));
    // A missing airspace file does not stop the track file from opening.
    EXPECT_TRUE(tv::TrackConnection != nullptr);
}

TEST_F(MainFrameStart, AirspaceFileBuiltWithPlainSqliteIsRead)
{
    layout(); // no Luftraum.tvd: the data provider's file is put in its place
    // The airspace file is built with plain SQLite from the schema's creation SQL and one release
    // row.
    tvtest::buildWithPlainSqlite(dir / "Luftraum.tvd",
                                 tv::schema::creationSql(tv::schema::DataFile::Airspace),
                                 {"INSERT INTO RELEASE (Datum) VALUES ('2024-05-02')"});
    start();
    // No notice: such a file counts as current.
    EXPECT_TRUE(dialogNames().isEmpty());
    EXPECT_TRUE(tv::AirspaceConnection);
    EXPECT_EQ(tv::AirspaceReleaseDate, *tv::parseIsoDate("2024-05-02"));
    EXPECT_FALSE(airspaceSwitchesHidden(*tv::forms().find<tv::frmGPSmain>()));
}

TEST_F(MainFrameStart, AirspaceFileWithoutReleaseDateCountsAsOutdated)
{
    tv::schema::LayoutOptions options;
    options.airspace = tv::schema::AirspaceFile::WithoutRelease;
    // An airspace file without a release row.
    layout(options);
    start();
    ASSERT_EQ(dialogNames(), QStringList{"frmInfo3"});
    EXPECT_EQ(dialogs[0].firstLine, "Es existiert eine aktuellere Luftraum.tvd Datei");
    // Treated like a missing file for the controls, with its own notice text and release value.
    EXPECT_EQ(tv::AirspaceReleaseDate, tv::kAirspaceNoDate);
    EXPECT_TRUE(airspaceSwitchesHidden(*tv::forms().find<tv::frmGPSmain>()));
}

TEST_F(MainFrameStart, OutdatedAirspaceFileInEnglishSaysNotFound)
{
    tv::schema::LayoutOptions options;
    options.airspace = tv::schema::AirspaceFile::WithoutRelease;
    layout(options);
    tv::Language = 1;
    start();
    ASSERT_EQ(dialogs.size(), 1u);
    // In English the outdated file is reported with the not-found text.
    EXPECT_EQ(dialogs[0].firstLine, "File Luftraum.tvd was not found in the tramvik directory");
}

TEST_F(MainFrameStart, AirspaceFileWithoutReleaseTableCountsAsOutdated)
{
    layoutComplete();
    // A file without the RELEASE table at all gets the same outdated notice.
    sql(dir / "Luftraum.tvd", "DROP TABLE RELEASE");
    start();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].firstLine, "Es existiert eine aktuellere Luftraum.tvd Datei");
}

TEST_F(MainFrameStart, ReleaseDateThatIsNoDateCountsAsOutdated)
{
    layoutComplete();
    sql(dir / "Luftraum.tvd", "UPDATE RELEASE SET Datum = 'Frühjahr'");
    start();
    ASSERT_EQ(dialogNames(), QStringList{"frmInfo3"});
    // Text that is no date gives the no-date value, as a missing row does.
    EXPECT_EQ(tv::AirspaceReleaseDate, tv::kAirspaceNoDate);
}

TEST_F(MainFrameStart, ReleaseDateWithTimeOfDayIsRead)
{
    layoutComplete();
    // A date with a time of day is read as its date part alone.
    sql(dir / "Luftraum.tvd", "UPDATE RELEASE SET Datum = '2023-11-02T00:00:00'");
    start();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(tv::AirspaceReleaseDate, *tv::parseIsoDate("2023-11-02"));
}

TEST_F(MainFrameStart, BothNoticesInOneStartTrackFirst)
{
    layout();
    remove("track.tvd");
    start();
    // Both notices come, the track file's first.
    EXPECT_EQ(dialogNames(), (QStringList{"frmInfo1", "frmInfo3"}));
    EXPECT_TRUE(tv::forms().get<tv::frmSettings>().Frame4->isHidden());
    EXPECT_TRUE(tv::forms().get<tv::frmSettings>().frmLuftraum->isHidden());
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmGPSmain>());
    EXPECT_FALSE(endedWith);
}

TEST_F(MainFrameStart, MissingAirportFileIsSilent)
{
    tv::schema::LayoutOptions options;
    // An airspace file with a release row but, unlike the complete layout, no airport file.
    options.airspace = tv::schema::AirspaceFile::WithRelease;
    layout(options);
    start();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(tv::AptDataAvailable);
    // A missing airport file is not reported; the airport data are only marked unavailable.
    EXPECT_EQ(tv::AirportConnection, nullptr);
}

TEST_F(MainFrameStart, AirportFileThatDoesNotOpenIsSilentlyNotAvailable)
{
    layoutComplete();
    // A damaged airport file is handled like a missing one; the other files still open.
    writeFile("tvdata.tvd", "damaged");
    start();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(tv::AptDataAvailable);
    EXPECT_EQ(tv::AirportConnection, nullptr);
    EXPECT_TRUE(tv::MainConnection != nullptr);
}

TEST_F(MainFrameStart, WritesTheVersionFile)
{
    layoutComplete();
    start();
    // The version text in double quotes, ended with CR LF.
    EXPECT_EQ(file("version.crm"), "\"" + tv::localVersionText().toStdString() + "\"\r\n");
}

TEST_F(MainFrameStart, UpdateItemOfferedOnlyWhenAnUpdateWasFound)
{
    layoutComplete();
    tv::UpdateAvailable = false;
    // The update item is hidden when no update was found.
    EXPECT_FALSE(start().mnuUpdate->isVisible());
}

TEST_F(MainFrameStart, UpdateItemInEnglishWhenAnUpdateWasFound)
{
    layoutComplete();
    tv::UpdateAvailable = true;
    tv::Language = 1;
    tv::Main& frame = start();
    EXPECT_TRUE(frame.mnuUpdate->isVisible());
    EXPECT_EQ(frame.mnuUpdate->text(), "Update available");
}

TEST_F(MainFrameStart, RouteMenusOnlyWhilePlanWindowIsInFront)
{
    layoutComplete();
    tv::Main& frame = start();
    EXPECT_FALSE(frame.mnuExport->isVisible());
    EXPECT_FALSE(frame.mnuImport->isVisible());
    EXPECT_FALSE(frame.mnuLuftEin->isVisible());
    EXPECT_TRUE(frame.mnuabout->isVisible());
    // Button 3 brings the plan window forward; button 1 goes back to flight.
    frame.clickToolButton(3);
    EXPECT_TRUE(frame.mnuExport->isVisible());
    EXPECT_TRUE(frame.mnuImport->isVisible());
    // The export, import and airspace-settings items show only while the plan window is in front;
    // the about item shows in every mode.
    EXPECT_TRUE(frame.mnuLuftEin->isVisible());
    frame.clickToolButton(1);
    EXPECT_FALSE(frame.mnuExport->isVisible());
    EXPECT_FALSE(frame.mnuLuftEin->isVisible());
}

// --- Mode toolbar ---------------------------------------------------------------------------

class ModeToolbar : public FrameFixture
{
protected:
    tv::Main& frame()
    {
        // Each test of this fixture gets a started frame on the complete folder.
        layoutComplete();
        return tv::forms().get<tv::Main>();
    }
};

TEST_F(ModeToolbar, GermanCaptionsOnTheOddButtons)
{
    tv::Main& m = frame();
    EXPECT_EQ(m.toolButtonCaption(1), "Flug");
    EXPECT_EQ(m.toolButtonCaption(3), "Planung");
    EXPECT_EQ(m.toolButtonCaption(5), "Einstellungen");
    EXPECT_EQ(m.toolButtonCaption(7), "Kartendaten");
    EXPECT_EQ(m.toolButtonCaption(9), "Flugplan");
    // Only the odd buttons carry captions; button 2 has none.
    EXPECT_EQ(m.toolButtonCaption(2), "");
    EXPECT_EQ(m.mnuExport->text(), "Strecke exportieren");
    EXPECT_EQ(m.mnuImport->text(), "Strecke importieren");
    EXPECT_EQ(m.mnuLuftEin->text(), "Luftraum Einstellungen");
    EXPECT_EQ(m.mnuabout->text(), "About");
}

TEST_F(ModeToolbar, EnglishCaptionsKeepTheBlanksOfMapData)
{
    tv::Language = 1;
    tv::Main& m = frame();
    EXPECT_EQ(m.toolButtonCaption(1), "Flight");
    EXPECT_EQ(m.toolButtonCaption(3), "Plan Mode");
    EXPECT_EQ(m.toolButtonCaption(5), "Settings");
    // The English map-data caption keeps its padding blanks.
    EXPECT_EQ(m.toolButtonCaption(7), "  Map  Data  ");
    EXPECT_EQ(m.toolButtonCaption(9), "Flightplan");
    EXPECT_EQ(m.mnuExport->text(), "Export Route");
    EXPECT_EQ(m.mnuImport->text(), "Import Route");
    // The airspace-settings item reads the same in both languages.
    EXPECT_EQ(m.mnuLuftEin->text(), "Luftraum Einstellungen");
}

TEST_F(ModeToolbar, EachButtonBringsItsWindowToTheFrontMaximised)
{
    tv::Main& m = frame();
    const struct
    {
        int button;
        QString window;
    } modes[] = {{3, "frmPlanung"},
                 {5, "frmSettings"},
                 {7, "frmCalibrate"},
                 {9, "frmFlugPlan"},
                 {1, "frmGPSmain"}};
    for (const auto& mode : modes) {
        m.clickToolButton(mode.button);
        auto* front = dynamic_cast<tv::FormEvents*>(frontWindow());
        ASSERT_NE(front, nullptr) << mode.button;
        EXPECT_EQ(front->formName(), mode.window);
        // The window in front is both the right one and maximized after every click.
        EXPECT_TRUE(frontIsMaximized()) << mode.button;
    }
}

TEST_F(ModeToolbar, FlightWindowToldNotToResizeBeforeAnotherModeShows)
{
    tv::Main& m = frame();
    // What the flight window's flag says the first time another mode window is shown (the
    // flight window itself clears the flag again when it handles the resize that follows).
    struct ShowWatch : QObject
    {
        QStringList shown;
        QStringList shownWithFlag;
        // Records each other mode window's first Show and whether the flight window's dontResize
        // was set at that moment; returning false lets every event go on.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* form = dynamic_cast<tv::FormEvents*>(watched);
            if (event->type() == QEvent::Show && form && form->formName() != "frmGPSmain" &&
                !shown.contains(form->formName())) {
                shown << form->formName();
                if (tv::frmGPSmain* flight = tv::forms().find<tv::frmGPSmain>())
                    shownWithFlag << form->formName() + (flight->dontResize ? "+" : "-");
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    for (int button : {3, 5, 7, 9}) {
        // Cleared before each click, so each "+" shows that this click set the flag again.
        tv::forms().find<tv::frmGPSmain>()->dontResize = false;
        m.clickToolButton(button);
    }
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shownWithFlag,
              (QStringList{"frmPlanung+", "frmSettings+", "frmCalibrate+", "frmFlugPlan+"}));
}

TEST_F(ModeToolbar, AfterSwitchingToEnglishButtonsStillFindTheirWindows)
{
    tv::Main& m = frame();
    tv::Language = 1;
    // Switching the language alone is not enough here; SetModeCaptions applies the new captions,
    // the update item's included.
    m.SetModeCaptions();
    EXPECT_EQ(m.toolButtonCaption(7), "  Map  Data  ");
    EXPECT_EQ(m.mnuUpdate->text(), "Update available");
    // After the switch the English captions still reach their windows.
    m.clickToolButton(7);
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmCalibrate>());
    m.clickToolButton(9);
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmFlugPlan>());
}

TEST_F(ModeToolbar, CaptionOfTheOtherLanguageDoesNothing)
{
    tv::Main& m = frame();
    // A German frame gets English captions; the unpadded Map Data caption must not match either.
    m.toolMain_ButtonClick(QStringLiteral("Plan Mode"));
    m.toolMain_ButtonClick(QStringLiteral("Map Data"));
    EXPECT_EQ(tv::forms().find<tv::frmPlanung>(), nullptr);
    EXPECT_EQ(tv::forms().find<tv::frmCalibrate>(), nullptr);
    // Neither window was loaded and the flight window stays in front.
    EXPECT_EQ(frontWindow(), tv::forms().find<tv::frmGPSmain>());
}

TEST_F(ModeToolbar, ModeWindowsStayLoadedWhenAnotherModeIsChosen)
{
    tv::Main& m = frame();
    m.clickToolButton(3);
    tv::frmPlanung* plan = tv::forms().find<tv::frmPlanung>();
    // A state set on the plan window that a reload would lose.
    plan->setAirspaceChoice(tv::PlanAirspaceChoice::atAltitude(4500));
    m.clickToolButton(1);
    m.clickToolButton(3);
    // The same object comes back with its state, so switching modes only brings windows forward.
    EXPECT_EQ(tv::forms().find<tv::frmPlanung>(), plan);
    EXPECT_EQ(plan->airspaceChoice(), tv::PlanAirspaceChoice::atAltitude(4500));
}

TEST_F(ModeToolbar, AChartActivatedInMapDataReachesTheFlightWindowWhichKeepsItsChart)
{
    layoutComplete();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Two charts in Karten whose sizes match the widths of their Maps rows: m.bmp at 400 and b.bmp
    // at 300.
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "Karten" / "m.bmp").string()), "BMP"));
    ASSERT_TRUE(image.scaled(300, 240).save(
        QString::fromStdString((dir / "Karten" / "b.bmp").string()), "BMP"));
    // m.bmp is the active chart; b.bmp is added inactive.
    sql(dir / "data.tvd", "INSERT INTO Maps (Name, Unten, Oben, Links, Rechts, Breite, \"Höhe\", "
                          "Active) VALUES ('m.bmp', 47, 48, 9, 10, 400, 300, 1), "
                          "('b.bmp', 47, 48, 9, 10, 300, 240, 0)");
    tv::Main& m = tv::forms().get<tv::Main>();
    tv::frmGPSmain& flight = *tv::forms().find<tv::frmGPSmain>();
    ASSERT_EQ(flight.cmbMaps->currentText(), "m.bmp");

    m.clickToolButton(7);
    tv::frmCalibrate& charts = *tv::forms().find<tv::frmCalibrate>();
    // Activating b.bmp in the map-data window.
    charts.listKarten->item(0)->setCheckState(Qt::Checked); // b.bmp
    ASSERT_EQ(charts.gridMaps->model()->rowCount(), 2);

    m.clickToolButton(1);
    EXPECT_EQ(flight.cmbMaps->findText("b.bmp"), 0);
    // The flight window lists the new chart first but keeps showing the chart it had.
    EXPECT_EQ(flight.cmbMaps->currentText(), "m.bmp");
    EXPECT_EQ(flight.mapView.imageWidthPx(), 400);
    // Choosing b.bmp then loads it, as its 300 px width shows.
    flight.cmbMaps->setEditText("b.bmp"); // the new chart is one the window can show
    EXPECT_EQ(flight.mapView.imageWidthPx(), 300);
}

// --- Menus ----------------------------------------------------------------------------------

class MainMenus : public FrameFixture
{
protected:
    tv::Main& frame()
    {
        layoutComplete();
        return tv::forms().get<tv::Main>();
    }
};

TEST_F(MainMenus, AboutExportAndAirspaceDialogOpenModally)
{
    tv::Main& m = frame();
    m.clickToolButton(3);
    m.mnuabout->trigger();
    m.mnuExport->trigger();
    // The three dialogs open in the order they were triggered.
    m.mnuLuftEin->trigger();
    EXPECT_EQ(dialogNames(), (QStringList{"frmAbout", "frmExport", "frmLuftraumSettings"}));
    // Modal dialogs are gone when they close.
    flushDeletes();
    EXPECT_EQ(tv::forms().find<tv::frmAbout>(), nullptr);
}

TEST_F(MainMenus, ImportRunsWithoutShowingTheImportWindow)
{
    tv::Main& m = frame();
    m.clickToolButton(3);
    int asked = 0; // the file dialog is the import's first step; the pilot cancels it
    // Returning an empty path stands for a cancelled file dialog.
    tv::frmImport::setFileChooserForTesting([&](const tv::RouteFileDialogText&) {
        ++asked;
        return QString();
    });
    m.mnuImport->trigger();
    // Reset so later tests get the real file dialog.
    tv::frmImport::setFileChooserForTesting(nullptr);
    EXPECT_EQ(asked, 1);
    // The import window itself never shows as a dialog.
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(MainMenus, MissingUpdateProgramIsReportedAndTheProgramGoesOn)
{
    tv::Main& m = frame();
    // The complete folder has no update program.
    m.mnuUpdate_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Die Datei - Update.exe - wurde nicht im Programmverzeichnis gefunden !");
    EXPECT_EQ(messages[0].title, "Datei fehlt");
    EXPECT_FALSE(endedWith);
    // The program goes on after the message.
    EXPECT_TRUE(m.isVisible());
}

TEST_F(MainMenus, MissingUpdateProgramInEnglish)
{
    tv::Language = 1;
    tv::Main& m = frame();
    m.mnuUpdate_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "File - Update.exe - was not found - please check that file exists !");
    EXPECT_EQ(messages[0].title, "file missing");
}

TEST_F(MainMenus, UpdateStartsTheUpdateProgramAndEndsWithoutUnloading)
{
    tv::Main& m = frame();
    // A script that leaves the file update-ran next to itself when it runs.
    writeFile("update.exe", "#!/bin/sh\ntouch \"$(dirname \"$0\")/update-ran\"\n");
    std::filesystem::permissions(dir / "update.exe", std::filesystem::perms::owner_all);
    m.mnuUpdate_Click();
    EXPECT_TRUE(messages.empty());
    // Ending with 0 right after starting the update program.
    EXPECT_EQ(endedWith, 0);
    // The update program runs on its own, so the test polls for up to 100 × 20 ms = 2 s.
    for (int i = 0; i < 100 && !exists("update-ran"); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(exists("update-ran"));
    // The windows were not unloaded on this path.
    EXPECT_TRUE(tv::forms().loadedNames().contains("frmGPSmain"));
}

// --- Ending the program ---------------------------------------------------------------------

class ProgramEnd : public FrameFixture
{
protected:
    tv::Main& frame()
    {
        layoutComplete();
        return tv::forms().get<tv::Main>();
    }
};

TEST_F(ProgramEnd, UnloadAllFormsExceptOneKeepsItAndUnloadsTheRestInCreationOrder)
{
    tv::Main& m = frame();
    // Modes loaded in the order 9, 3, 7, to check that unloading follows creation order rather
    // than button order.
    m.clickToolButton(9);
    m.clickToolButton(3);
    m.clickToolButton(7);
    const QStringList before = tv::forms().loadedNames();
    // The mode windows in the order they were first shown (others they load may sit between).
    EXPECT_LT(before.indexOf("Main"), before.indexOf("frmGPSmain"));
    EXPECT_LT(before.indexOf("frmGPSmain"), before.indexOf("frmFlugPlan"));
    EXPECT_LT(before.indexOf("frmFlugPlan"), before.indexOf("frmPlanung"));
    EXPECT_LT(before.indexOf("frmPlanung"), before.indexOf("frmCalibrate"));
    QStringList order;
    // Each loaded form except Main records its name when destroyed.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* form = dynamic_cast<tv::FormEvents*>(w);
        if (form && form->formName() != "Main" && before.contains(form->formName()))
            QObject::connect(w, &QObject::destroyed,
                             [&order, name = form->formName()] { order << name; });
    }
    // Main is kept and the rest are unloaded.
    m.UnloadAllForms(QStringLiteral("Main"));
    // Deferred deletes are run so the destroyed signals fire.
    flushDeletes();
    QStringList expected = before;
    expected.removeAll("Main");
    // Destruction order equals load order with Main left out.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(tv::forms().loadedNames(), QStringList{"Main"});
}

TEST_F(ProgramEnd, ClosingTheFrameUnloadsEveryWindowEndsOtherCopiesAndEnds)
{
    tv::Main& m = frame();
    m.clickToolButton(3);
    // Another copy of the program of this user.
    tvtest::TempDir other;
    const auto exe = other / tv::programExecutableName();
    // A process carrying the program's executable name, as another copy of the program would.
    std::filesystem::copy_file(TVTEST_SLEEP_BINARY, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    QProcess copy;
    // It would sleep 30 s if nothing ended it.
    copy.start(QString::fromStdString(exe.string()), {QStringLiteral("30")});
    ASSERT_TRUE(copy.waitForStarted());

    m.close();
    EXPECT_TRUE(tv::forms().loadedNames().isEmpty());
    EXPECT_EQ(endedWith, 0);
    // Finishing within 5 s means closing the frame ended it.
    EXPECT_TRUE(copy.waitForFinished(5000));
    // Our own process is still here to tell.
}

TEST_F(ProgramEnd, TerminationRequestClosesTheFrameTheSameWay)
{
    frame();
    // A termination request closes the frame like closing it by hand: nothing stays loaded, exit
    // code 0.
    tv::Main::TerminationRequested();
    EXPECT_TRUE(tv::forms().loadedNames().isEmpty());
    EXPECT_EQ(endedWith, 0);
}

TEST_F(ProgramEnd, TerminationRequestBeforeTheFrameExistsEndsTheProgram)
{
    // With no frame yet the request still ends the program with 0.
    tv::Main::TerminationRequested();
    EXPECT_EQ(endedWith, 0);
}

// From the flight window to the plan window while another program holds data.tvd: the switch
// waits for the file once and tells one message, the plan window's; let go, the plan window's
// next action shows the routes.
TEST_F(ModeToolbar, ASwitchUnderALockWaitsAndTellsOnceAndTheNextActionReads)
{
    tv::Main& m = frame();
    // A route stored through the frame's own connection before the lock.
    tv::MainConnection->Execute("INSERT INTO Route (Name, Nummer) VALUES ('Alpen', 1)");
    {
        tvtest::HeldDataFile held(dir / "data.tvd");
        // Counts the waits for the locked file during the switch.
        tvtest::LockWaits waits;
        m.clickToolButton(3);
        // One wait and one message, the plan window's, for the whole switch.
        EXPECT_EQ(waits.count(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith("Die Strecken konnten nicht gelesen werden."));
    }
    tv::frmPlanung& plan = *tv::forms().find<tv::frmPlanung>();
    // Any next plan action reads again once the file is free.
    plan.cmdDeleteWaypoint->click();
    EXPECT_EQ(plan.gridRoute->model()->index(0, 1).data().toString().trimmed(), "Alpen");
    // The successful read adds no further message.
    EXPECT_EQ(messages.size(), 1u);
}
