/*
 * Drives the settings window, frmSettings, through the SettingsWindowTest fixture. Tests set
 * widget values, then call Form_Activate or Form_Deactivate or click buttons. They check the
 * program-wide tv:: globals, the .crm files in the temporary program folder, the category grid's
 * model, and the message boxes and dialogs gathered in messages and dialogs. Category changes go
 * through the program's main connection, so rows written with the fixture helpers show up in the
 * window. Failing saves come from folders made read-only, data.tvd held by another handle, or the
 * file replaced under the window. Many checks depend on reading after Form_Activate and saving on
 * Form_Deactivate.
 */
#include "WindowFixture.h"
#include "app/Main.h"
#include "core/CategoryFixture.h"
#include "core/CoreSettings.h"
#include "core/Dates.h"
#include "planning/frmManager.h"
#include "schema/TestDb.h"
#include "support/Dates.h"
#include "support/HeldDataFile.h"
#include "support/Keyboard.h"
#include "support/LockWaits.h"
#include "support/ReadOnlyFolder.h"
#include "support/ReplacedFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <chrono>

namespace {

using settingstest::SettingsWindowTest;

std::string todayLine()
{
    // The second line LR.crm must hold: today's date in ISO form between # marks, ending in CRLF
    // like every .crm line checked here.
    return "#" + tv::formatIsoDate(tv::today()) + "#\r\n";
}

void doubleClick(QWidget* w)
{
    // Sends a left-button double click at (5, 5) straight to the widget, with the same local and
    // window position.
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void pressEnter(QWidget* w)
{
    // Sends both halves of the keystroke, press and then release, as a real Return key arrives.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// ----------------------------------------------------------------------------------------------
// QNH

using QnhOnLeaving = SettingsWindowTest;

TEST_F(QnhOnLeaving, ValuesInsideTheRangeAreTakenAndSavedWithToday)
{
    // 951 and 1049 are the outermost accepted values. Each one is taken, stamped with today's date
    // and written to LR.crm as value line plus date line.
    for (const char* text : {"951", "1049", "1020"}) {
        window().tQNH->setText(text);
        window().Form_Deactivate();
        EXPECT_EQ(tv::QNH, std::stoi(text));
        EXPECT_EQ(tv::QNHDate, tv::today());
        EXPECT_EQ(window().tQNH->text(), text);
        EXPECT_EQ(file("LR.crm"), std::string(text) + "\r\n" + todayLine());
    }
}

TEST_F(QnhOnLeaving, LimitsTextAndAnEmptyBoxGiveStandardPressure)
{
    const tv::Date earlier = tvtest::day(2020, 5, 1);
    // 950 and 1050 lie outside the range, and text or an empty box has no number. All four become
    // 1013 in the global and the box. LR.crm still gets today's date while QNHDate keeps the
    // earlier day.
    for (const char* text : {"950", "1050", "abc", ""}) {
        tv::QNH = 1000;
        tv::QNHDate = earlier;
        window().tQNH->setText(text);
        window().Form_Deactivate();
        EXPECT_EQ(tv::QNH, 1013) << text;
        EXPECT_EQ(window().tQNH->text(), "1013") << text;
        EXPECT_EQ(tv::QNHDate, earlier) << "the day of a refused value is not taken";
        EXPECT_EQ(file("LR.crm"), "1013\r\n" + todayLine());
    }
}

TEST_F(QnhOnLeaving, ActivationShowsTodaysQnhButStandardPressureOnALaterDay)
{
    tv::QNH = 1022;
    tv::QNHDate = tv::today();
    // A QNH is shown only while QNHDate is today. On any other day the box shows 1013 whatever
    // tv::QNH holds.
    window().Form_Activate();
    EXPECT_EQ(window().tQNH->text(), "1022");

    tv::QNHDate = tvtest::day(2020, 5, 1);
    window().Form_Activate();
    EXPECT_EQ(window().tQNH->text(), "1013");
}

TEST_F(QnhOnLeaving, DoubleClickEmptiesTheBox)
{
    window().tQNH->setText("1020");
    doubleClick(window().tQNH);
    EXPECT_EQ(window().tQNH->text(), "");
}

// ----------------------------------------------------------------------------------------------
// Track logger

using TrackLoggerSettings = SettingsWindowTest;

TEST_F(TrackLoggerSettings, IntervalAboveAMinuteBecomesSixtySeconds)
{
    window().chkTrack->setChecked(true);
    // 90 seconds is above a minute, so it is cut to 60, shown as "60" and kept as 60000 ms.
    // track.crm lines are: logger on, the quoted interval, automatic logging.
    window().cmbTrack->setCurrentText("90");
    window().Form_Deactivate();
    EXPECT_EQ(window().cmbTrack->currentText(), "60");
    EXPECT_EQ(tv::TrackInterval, 60000);
    EXPECT_EQ(file("track.crm"), "1\r\n\"60\"\r\n0\r\n");
}

TEST_F(TrackLoggerSettings, FifteenSecondsGiveFifteenThousandMilliseconds)
{
    window().chkTrack->setChecked(true);
    window().chkAutoOn->setChecked(true);
    window().cmbTrack->setCurrentText("15");
    window().Form_Deactivate();
    EXPECT_EQ(tv::TrackInterval, 15000);
    EXPECT_EQ(file("track.crm"), "1\r\n\"15\"\r\n1\r\n");
}

TEST_F(TrackLoggerSettings, WithTheLoggerOffFractionsAreSecondsAndNoNumberIsZero)
{
    struct Case
    {
        const char* typed;
        int32_t intervalMs;
        const char* stored;
    };
    // With the logger off, "2.5" gives 2500 ms and keeps its fraction. Text or an empty box gives
    // 0. None of these shows a message.
    for (const Case& c : {Case{"2.5", 2500, "2.5"}, Case{"abc", 0, "0"}, Case{"", 0, "0"}}) {
        tv::TrackInterval = 10000;
        window().cmbTrack->setCurrentText(c.typed);
        window().Form_Deactivate();
        EXPECT_EQ(window().cmbTrack->currentText(), c.stored);
        EXPECT_EQ(tv::TrackInterval, c.intervalMs) << c.typed;
        EXPECT_EQ(file("track.crm"), "0\r\n\"" + std::string(c.stored) + "\"\r\n0\r\n");
    }
    EXPECT_TRUE(messages.empty());
}

// The pilot ticks the logger and automatic logging, types an interval, goes to the flight
// window, and later starts the program again.
TEST_F(TrackLoggerSettings, TypedIntervalReadsAsItsLeadingNumberAndNoTimeKeepsTheLoggerRunning)
{
    struct Case
    {
        const char* typed;
        int32_t inUseMs; // before the window was left
        int32_t intervalMs;
        const char* stored;
        bool told;
    };
    // "12x" reads as its leading 12. A zero, text or empty box keeps the interval in use, 15000 ms
    // shown as "15", and tells the pilot. With nothing in use, 0, the fallback is 10 s.
    const Case cases[] = {
        {"12x", 15000, 12000, "12", false}, {"abc", 15000, 15000, "15", true},
        {"0", 15000, 15000, "15", true},    {"", 15000, 15000, "15", true},
        {"0", 0, 10000, "10", true}, // first start: no interval in use yet
    };
    for (const Case& c : cases) {
        messages.clear();
        tv::TrackInterval = c.inUseMs;
        window().chkTrack->setChecked(true);
        window().chkAutoOn->setChecked(true);
        window().cmbTrack->setCurrentText(c.typed);
        window().Form_Deactivate();
        EXPECT_EQ(window().cmbTrack->currentText(), c.stored) << c.typed;
        EXPECT_EQ(tv::TrackInterval, c.intervalMs) << c.typed;
        EXPECT_EQ(file("track.crm"), "1\r\n\"" + std::string(c.stored) + "\"\r\n1\r\n");
        ASSERT_EQ(messages.size(), c.told ? 1u : 0u) << c.typed;
        if (c.told) {
            EXPECT_TRUE(messages[0].text.contains("bleibt bei " + QString(c.stored) + " s"))
                << messages[0].text.toStdString();
        }

        // Clearing the globals and loading again checks that the stored file gives the same
        // interval at the next start.
        tv::TrackLoggerOn = tv::TrackAutoOn = false;
        tv::TrackInterval = 0;
        EXPECT_TRUE(tv::LoadTrackSettings()) << c.typed; // the next start
        EXPECT_TRUE(tv::TrackLoggerOn && tv::TrackAutoOn) << c.typed;
        EXPECT_EQ(tv::TrackInterval, c.intervalMs) << c.typed;
    }
}

TEST_F(TrackLoggerSettings, LeavingTheWindowOnFirstStartKeepsTheIntervalOfTheFile)
{
    std::filesystem::remove(dir / "track.crm");
    // After removing track.crm, the load writes 0, 0, 0. Visiting and leaving the window must keep
    // the interval at 0.
    tv::LoadTrackSettings(); // no track.crm yet: written with 0, 0, 0
    window().Form_Activate();
    window().Form_Deactivate();
    EXPECT_EQ(file("track.crm"), "0\r\n\"0\"\r\n0\r\n") << "no \"10\" the pilot never chose";
    EXPECT_EQ(tv::TrackInterval, 0);
}

TEST_F(TrackLoggerSettings, AutomaticLoggingIsStoredOnlyWithTheLoggerOn)
{
    window().chkTrack->setChecked(true);
    window().chkAutoOn->setChecked(true);
    // Unticking the logger clears TrackLoggerOn at once and disables both controls. Automatic
    // logging is then stored as 0 even though its box stays ticked.
    window().chkTrack->setChecked(false);
    EXPECT_FALSE(tv::TrackLoggerOn);
    EXPECT_FALSE(window().cmbTrack->isEnabled());
    EXPECT_FALSE(window().chkAutoOn->isEnabled());
    window().Form_Deactivate();
    EXPECT_EQ(file("track.crm"), "0\r\n\"10\"\r\n0\r\n");
}

TEST_F(TrackLoggerSettings, WithoutATrackFileLeavingWritesNoFileAndKeepsTheInterval)
{
    std::filesystem::remove(dir / "track.crm");
    tv::TrackInterval = 7000;
    // With TrackFileMissing set, leaving writes no file, and the typed 90 is not applied over the
    // 7000 ms in use.
    tv::TrackFileMissing = true;
    window().cmbTrack->setCurrentText("90");
    window().Form_Activate();
    window().Form_Deactivate();
    EXPECT_FALSE(exists("track.crm"));
    EXPECT_EQ(tv::TrackInterval, 7000);
}

TEST_F(TrackLoggerSettings, ActivationShowsTheStoredSettingsAndAppliesThem)
{
    // The file reads logger on, interval 15, automatic on. Activation must tick the boxes, enable
    // the interval and set both globals.
    tvtest::writeFile(dir / "track.crm", "1\r\n\"15\"\r\n1\r\n");
    window().Form_Activate();
    EXPECT_TRUE(window().chkTrack->isChecked());
    EXPECT_EQ(window().cmbTrack->currentText(), "15");
    EXPECT_TRUE(window().chkAutoOn->isChecked());
    EXPECT_TRUE(window().cmbTrack->isEnabled());
    EXPECT_TRUE(tv::TrackLoggerOn);
    EXPECT_TRUE(tv::TrackAutoOn);
}

TEST_F(TrackLoggerSettings, UnreadableFilesSelectTheFirstPortAndRecreateTheTrackFile)
{
    // Ports 2 and 4 exist, data.crm is unreadable and track.crm is cut short. The lowest port, 2,
    // is chosen, and the baud rate falls back to 4800 whatever the box held. Only track.crm is
    // rewritten with defaults, with 10 unquoted.
    port(2, "/dev/null");
    port(4, "/dev/null");
    tvtest::writeFile(dir / "data.crm", "garbage");
    tvtest::writeFile(dir / "track.crm", "1\r\n");
    window().cmbBaud->setCurrentIndex(3);
    window().Form_Activate();
    EXPECT_EQ(window().cmbCom->currentText(), "2");
    EXPECT_EQ(window().cmbBaud->currentText(), "4800");
    EXPECT_EQ(window().SelectedBaud, "4800");
    EXPECT_EQ(file("track.crm"), "0\r\n10\r\n0\r\n");
    EXPECT_EQ(file("data.crm"), "garbage") << "the settings window does not repair data.crm";
    EXPECT_FALSE(window().chkTrack->isChecked());
    window().Form_Deactivate(); // still usable
    EXPECT_EQ(tv::QNH, 1013);
}

// ----------------------------------------------------------------------------------------------
// Port list

using PortList = SettingsWindowTest;

TEST_F(PortList, ListsThePortsThatExistInAscendingOrder)
{
    // Ports are added out of order. The box sorts them as numbers, so 12 comes after 3.
    port(3, "/dev/null");
    port(1, "/dev/null");
    port(12, "/dev/null");
    window().Form_Activate();
    ASSERT_EQ(window().cmbCom->count(), 3);
    EXPECT_EQ(window().cmbCom->itemText(0), "1");
    EXPECT_EQ(window().cmbCom->itemText(1), "3");
    EXPECT_EQ(window().cmbCom->itemText(2), "12");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PortList, ShowsTheSavedPortAndBaudRate)
{
    port(1, "/dev/null");
    port(3, "/dev/null");
    tvtest::writeFile(dir / "data.crm", "\"3\"\r\n\"9600\"\r\n");
    window().Form_Activate();
    EXPECT_EQ(window().cmbCom->currentText(), "3");
    EXPECT_EQ(window().cmbBaud->currentText(), "9600");
    EXPECT_EQ(window().SelectedBaud, "9600");
}

TEST_F(PortList, NoPortGivesTheMessageOnEveryActivation)
{
    // No port exists, so each activation shows the message again. Its language follows
    // tv::Language at that moment.
    window().Form_Activate();
    window().Form_Activate();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Es wurde kein COM Port gefunden");
    EXPECT_EQ(messages[0].title, "Keine COM Anschlüsse vorhanden");
    tv::Language = 1;
    window().Form_Activate();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, "No COM was found");
    EXPECT_EQ(messages[2].title, "No COM Port available");
}

TEST_F(PortList, TestButtonDoesNothingWithoutPorts)
{
    window().Form_Activate();
    const QString before = window().lblStatus->text();
    // Without ports the test button leaves the status text alone and leaves no override cursor.
    window().cmdCheck->click();
    EXPECT_EQ(window().lblStatus->text(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ----------------------------------------------------------------------------------------------
// Language and aircraft symbol

using LanguageSwitch = SettingsWindowTest;

TEST_F(LanguageSwitch, EnglishRecaptionsTheWindowAndIsSaved)
{
    // The click sets Language 1, writes lang.crm and recaptions the buttons, the title and the
    // grid headers. Frame4's title stays as it is.
    window().OptEng->click();
    EXPECT_EQ(tv::Language, 1);
    EXPECT_EQ(file("lang.crm"), "1\r\n");
    EXPECT_EQ(window().cmdCheck->text(), " Check GPS Connection ");
    EXPECT_EQ(window().chkAutoOn->text(), "automatically log at speed > 30 kts");
    EXPECT_EQ(window().windowTitle(), "Settings");
    EXPECT_EQ(window().gridKategorie->model()->headerData(1, Qt::Horizontal), "Category");
    EXPECT_EQ(window().gridKategorie->model()->headerData(0, Qt::Horizontal), "  Nr.");
    EXPECT_EQ(window().Frame4->title(), "TRACK Logger") << "not translated";

    window().OptGer->click();
    EXPECT_EQ(tv::Language, 0);
    EXPECT_EQ(file("lang.crm"), "0\r\n");
    EXPECT_EQ(window().cmdDelete->text(), " Kategorie löschen ");
}

TEST_F(LanguageSwitch, ChangesTheMainToolbarAtOnceAndItsButtonsStillWork)
{
    tv::schema::LayoutOptions airspace; // no notice dialogs at start
    airspace.airspace = tv::schema::AirspaceFile::WithRelease;
    // The folder is laid out again over the fixture's own, with an airspace file, before the main
    // window is created.
    tv::schema::layoutProgramFolder(dir.path(), airspace);
    tv::Main& frame = tv::forms().get<tv::Main>();
    tv::frmSettings& settings = window();
    settings.OptEng->click();
    EXPECT_EQ(frame.toolButtonCaption(1), "Flight");
    EXPECT_EQ(frame.toolButtonCaption(3), "Plan Mode");
    EXPECT_EQ(frame.toolButtonCaption(5), "Settings");
    EXPECT_EQ(frame.toolButtonCaption(7), "  Map  Data  ");
    EXPECT_EQ(frame.toolButtonCaption(9), "Flightplan");
    EXPECT_EQ(frame.mnuExport->text(), "Export Route");
    EXPECT_EQ(frame.mnuImport->text(), "Import Route");
    EXPECT_EQ(frame.mnuUpdate->text(), "Update available");

    // After the recaption, tool button 5 still brings the settings window forward in the MDI area.
    frame.clickToolButton(5);
    ASSERT_NE(frame.mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(frame.mdiArea->activeSubWindow()->widget(), &settings);

    settings.OptGer->click();
    EXPECT_EQ(frame.toolButtonCaption(7), "Kartendaten");
    EXPECT_EQ(frame.mnuExport->text(), "Strecke exportieren");
}

TEST_F(LanguageSwitch, ActivationSelectsTheButtonsOfTheCurrentChoices)
{
    // Language 2 checks the English button and not the German one. PlaneSymbol 2 checks Option2.
    tv::Language = 2;
    tv::PlaneSymbol = 2;
    window().Form_Activate();
    EXPECT_TRUE(window().OptEng->isChecked());
    EXPECT_FALSE(window().OptGer->isChecked());
    EXPECT_TRUE(window().Option2->isChecked());
    EXPECT_FALSE(window().Option1->isChecked());
}

using AircraftSymbol = SettingsWindowTest;

TEST_F(AircraftSymbol, ClickingASymbolAppliesAndSavesIt)
{
    // Each click applies the symbol at once and writes its number to symbol.crm.
    window().Option2->click();
    EXPECT_EQ(tv::PlaneSymbol, 2);
    EXPECT_EQ(file("symbol.crm"), "2\r\n");
    window().Option1->click();
    EXPECT_EQ(tv::PlaneSymbol, 1);
    EXPECT_EQ(file("symbol.crm"), "1\r\n");
}

TEST_F(AircraftSymbol, PicturesShowTheDotAndTheOutlineWithAFix)
{
    const QImage dot = window().Picture1->pixmap().toImage();
    const QImage outline = window().Picture2->pixmap().toImage();
    // Symbol 1: the fix-coloured dot in the ring, the white track line ahead of it.
    EXPECT_EQ(dot.pixelColor(24, 31), QColor(0, 255, 0));
    EXPECT_EQ(dot.pixelColor(24, 19), QColor(255, 255, 255));
    // Symbol 2: fix-coloured fuselage and wings, nothing far off to the side.
    EXPECT_EQ(outline.pixelColor(24, 25), QColor(0, 255, 0));
    EXPECT_EQ(outline.pixelColor(36, 17), QColor(0, 255, 0));
    // The two images agree at (4, 40), so the outline draws nothing there that the dot picture
    // lacks.
    EXPECT_EQ(outline.pixelColor(4, 40), dot.pixelColor(4, 40));
}

// ----------------------------------------------------------------------------------------------
// Dialogs

using SettingsDialogs = SettingsWindowTest;

TEST_F(SettingsDialogs, ManagerAndTrackButtonsOpenTheirDialogs)
{
    // Dialogs are recorded by class name in the order they were opened.
    window().cmdManager->click();
    window().cmdTrack->click();
    EXPECT_EQ(dialogs, (std::vector<QString>{"frmManager", "frmTrack"}));
}

TEST_F(SettingsDialogs, AirportImportOpensOnlyWithTheAirportFile)
{
    tv::AptDataAvailable = true;
    // AptDataAvailable decides whether the import dialog opens. Without it, a message with an
    // empty title names the program folder, and no dialog is added.
    window().cmdGetWaypoint->click();
    EXPECT_EQ(dialogs, (std::vector<QString>{"frmGetWaypoints"}));

    tv::AptDataAvailable = false;
    window().cmdGetWaypoint->click();
    EXPECT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Datei tvdata.tvd wurde nicht im Verzeichnis: " +
                                    QString::fromStdString(dir.path().string()) +
                                    " gefunden. Bitte Datei aus Tramvik APT in das Tramvik GPS "
                                    "Verzeichnis kopieren.");
    EXPECT_EQ(messages[0].title, "");
}

// ----------------------------------------------------------------------------------------------
// Waypoint categories through the window (the operations themselves: CategoriesTest.cpp)

class CategoryGrid : public SettingsWindowTest
{
protected:
    // The connection the window itself uses, so rows written here show in the grid on the next
    // read.
    tv::Connection& db() { return *tv::MainConnection; }
    // What the grid shows: "Nr. Name" per row.
    std::vector<QString> shown()
    {
        // Builds one "Nr. Name" string per model row from columns 0 and 1.
        QAbstractItemModel* m = window().gridKategorie->model();
        std::vector<QString> rows;
        for (int r = 0; r < m->rowCount(); ++r)
            rows.push_back(m->index(r, 0).data().toString() + " " +
                           m->index(r, 1).data().toString());
        return rows;
    }
    void clickRow(int row)
    {
        QTableView* g = window().gridKategorie;
        // Setting the current index on the name column acts like a pilot's click: it copies the
        // row's name into tKategorie.
        g->setCurrentIndex(g->model()->index(row, 1));
    }
    using Shown = std::vector<QString>;
};

TEST_F(CategoryGrid, ClickingARowPutsItsNameIntoTheTextBox)
{
    settingstest::addCategories(db(), {"A", "B", "C"});
    // After loading, the first row is current, but the box stays empty until the current row
    // changes.
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B", "3 C"}));
    EXPECT_EQ(window().selectedCategory(), "A");
    EXPECT_EQ(window().tKategorie->text(), "") << "selecting by code copies nothing";
    clickRow(1);
    EXPECT_EQ(window().selectedCategory(), "B");
    EXPECT_EQ(window().tKategorie->text(), "B");
    doubleClick(window().tKategorie);
    EXPECT_EQ(window().tKategorie->text(), "");
}

TEST_F(CategoryGrid, EnterAddsTheTextBelowTheSelectedRowAndSelectsIt)
{
    settingstest::addCategories(db(), {"A", "B", "C"});
    clickRow(1);
    window().tKategorie->setText("Pilot's");
    pressEnter(window().tKategorie);
    // With "B" (row 2) selected, Enter adds "Pilot's" at 3 and moves "C" to 4. The new row is
    // selected, the box keeps the text, and no message appears.
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B", "3 Pilot's", "4 C"}));
    EXPECT_EQ(window().selectedCategory(), "Pilot's");
    EXPECT_EQ(window().tKategorie->text(), "Pilot's");
    EXPECT_TRUE(messages.empty());
}

TEST_F(CategoryGrid, AMessageClosedWithEnterDoesNotOpenAgain)
{
    settingstest::addCategories(db(), {"A"});
    window().tKategorie->setFocus();
    // "" is empty and "a" duplicates "A", so both adds are refused with one message.
    // EnterClosesMessages closes that box with Return, and the key's release then reaches
    // tKategorie. It must not add a second time.
    for (const char* name : {"", "a"}) {
        messages.clear();
        window().tKategorie->setText(name);
        {
            tvtest::EnterClosesMessages closer(messages);
            pressEnter(window().tKategorie); // adds: refused, Enter closes the message
            tvtest::releaseKey(window().tKategorie, Qt::Key_Return);
        }
        EXPECT_EQ(messages.size(), 1u) << "no second add for '" << name << "'";
    }
    window().tKategorie->setText("B");
    pressEnter(window().tKategorie);
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"})) << "a fresh Enter in the box still adds";
}

TEST_F(CategoryGrid, RefusedNamesGiveTheirMessagesInTheWindowsLanguage)
{
    settingstest::addCategories(db(), {"A", "B"});
    window().tKategorie->setText("a");
    window().cmdAdd->click();
    window().tKategorie->setText("");
    window().cmdAdd->click();
    clickRow(1);
    window().tKategorie->setText("A");
    window().cmdChange->click(); // rename refuses like add
    tv::Language = 1;
    window().tKategorie->setText("");
    window().cmdChange->click();
    ASSERT_EQ(messages.size(), 4u);
    const QString duplicate = "Die Kategorie existiert schon. Bitte einen anderen Namen vergeben.";
    EXPECT_EQ(messages[0].text, duplicate);
    EXPECT_EQ(messages[0].title, "Datenfehler");
    EXPECT_EQ(messages[1].text, "Bitte Name für die Kategorie eingeben");
    EXPECT_EQ(messages[2].text, duplicate);
    EXPECT_EQ(messages[3].text, "Please enter a category name");
    EXPECT_EQ(messages[3].title, "Data error");
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));
}

TEST_F(CategoryGrid, NamesLongerThanTheDataFileHoldsAreRefusedAndNeverCut)
{
    settingstest::addCategories(db(), {"A"});
    // 300 characters (in English) and 256 are each refused once by add and once by rename, giving
    // four messages. 255 is accepted: row 0 becomes 255 r's and 255 n's is added below it.
    for (const int length : {300, 256, 255}) {
        tv::Language = length == 300 ? 1 : 0;
        window().tKategorie->setText(QString(length, u'n'));
        window().cmdAdd->click();
        clickRow(0);
        window().tKategorie->setText(QString(length, u'r'));
        window().cmdChange->click();
    }
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1].text, "The category name is too long (at most 255 characters).");
    EXPECT_EQ(messages[2].text, "Der Name der Kategorie ist zu lang (höchstens 255 Zeichen).");
    EXPECT_EQ(shown(), (Shown{"1 " + QString(255, u'r'), "2 " + QString(255, u'n')}));
}

TEST_F(CategoryGrid, RenameAndDeleteWorkOnTheSelectedRowAndItsWaypoints)
{
    settingstest::addCategories(db(), {"A", "B", "C"});
    settingstest::addWaypoint(db(), "EDDM", "B");
    clickRow(1);
    window().tKategorie->setText("Y");
    window().cmdChange->click();
    EXPECT_EQ(shown(), (Shown{"1 A", "2 Y", "3 C"}));
    EXPECT_EQ(window().selectedCategory(), "Y");
    EXPECT_EQ(settingstest::categoryOf(db(), "EDDM"), "Y");

    // Deleting "Y" at 2 selects "C", the next row. Deleting "C", now the last row, moves the
    // selection back to "A".
    window().cmdDelete->click();
    EXPECT_EQ(shown(), (Shown{"1 A", "2 C"}));
    EXPECT_EQ(window().selectedCategory(), "C");
    EXPECT_EQ(settingstest::categoryOf(db(), "EDDM"), "");
    window().cmdDelete->click(); // the last row
    EXPECT_EQ(window().selectedCategory(), "A");

    // A click on the number column's header leaves the one remaining row as it was.
    window().gridKategorie->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(shown(), (Shown{"1 A"}));
}

TEST_F(CategoryGrid, ButtonsOnAnEmptyListSayThatNoCategoryIsSelected)
{
    window().tKategorie->setText("Y");
    // On an empty list both the change and the delete show a message. The second says that no
    // category is selected.
    window().cmdChange->click();
    window().cmdDelete->click();
    EXPECT_TRUE(shown().empty());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "Es ist keine Kategorie ausgewählt.");
}

// Another pilot's data.tvd: "Seen" holds the row number and place of our "Orte".
TEST_F(CategoryGrid, ARenameOrDeleteInADataFileReplacedSinceItWasReadChangesNoRowOfTheNewFile)
{
    // ours.tvd holds Orte, Flugplätze, and theirs.tvd holds Seen, Orte with Bodensee in Seen. For
    // each way of replacing the file and each button, the pilot chooses "Orte" in ours, and then
    // theirs takes its place. In theirs, "Seen" sits at Orte's former row 1.
    tvtest::TempDir other;
    settingstest::addCategories(db(), {"Orte", "Flugplätze"});
    std::filesystem::copy_file(dir / "data.tvd", other / "ours.tvd");
    db().Execute("DELETE FROM Kategorie");
    settingstest::addCategories(db(), {"Seen", "Orte"});
    settingstest::addWaypoint(db(), "Bodensee", "Seen");
    std::filesystem::copy_file(dir / "data.tvd", other / "theirs.tvd");
    for (const auto how : {tvtest::Replacement::MovedIn, tvtest::Replacement::InPlace})
        for (QPushButton* tv::frmSettings::*button :
             {&tv::frmSettings::cmdDelete, &tv::frmSettings::cmdChange}) {
            SCOPED_TRACE(tvtest::describe(how));
            tvtest::replaceFile(dir / "data.tvd", other / "ours.tvd", tvtest::Replacement::MovedIn);
            closeAllWindows();
            messages.clear();
            // Row 0 is already current after the window opens. Clicking row 1 first makes the
            // click on row 0 a real change, so "Orte" is chosen.
            clickRow(1);
            clickRow(0);
            window().tKategorie->setText("Städte");
            tvtest::replaceFile(dir / "data.tvd", other / "theirs.tvd", how);

            (window().*button)->click();

            // The click must notice the replaced file. It leaves theirs untouched, shows one
            // message, and lists the new file's rows.
            EXPECT_EQ(settingstest::categoryRows(db()),
                      (settingstest::Rows{{1, "Seen"}, {2, "Orte"}}));
            EXPECT_EQ(settingstest::categoryOf(db(), "Bodensee"), "Seen");
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.endsWith(
                "data.tvd wurde seit dem Lesen von einem anderen Programm ersetzt oder geändert."));
            EXPECT_EQ(shown(), (Shown{"1 Seen", "2 Orte"}));
        }
}

TEST_F(CategoryGrid, ACategoryAddedToAListShownEmptyGoesFirst)
{
    settingstest::addCategories(db(), {"A", "B"});
    {
        // While the file is held, activation cannot read the list. The new name then goes first,
        // with no row selected, and the stored rows follow as 2 and 3.
        tvtest::HeldDataFile held(dir / "data.tvd");
        window().Form_Activate(); // the list cannot be read and stays empty
    }
    ASSERT_TRUE(shown().empty());
    window().tKategorie->setText("Neu");
    pressEnter(window().tKategorie);
    EXPECT_EQ(shown(), (Shown{"1 Neu", "2 A", "3 B"}));
}

// Opened while another program held data.tvd, the list stayed empty. Once the file is free, the
// first click reads it, and no row is selected until the pilot chooses one: deleting asks
// nothing, so a row selected for him would be gone with its waypoints' category.
TEST_F(CategoryGrid, AListFilledAfterALockHasNoRowSelectedUntilThePilotChoosesOne)
{
    // Port 1 exists, so activation adds no port message.
    port(1, "/dev/null");
    settingstest::addCategories(db(), {"Flugplätze", "Orte"});
    settingstest::addWaypoint(db(), "EDDF", "Flugplätze");
    {
        tvtest::HeldDataFile held(dir / "data.tvd");
        window().Form_Activate();
    }
    ASSERT_TRUE(shown().empty());
    window().tKategorie->setText("Seen");
    QFocusEvent keyboardFocus(QEvent::FocusIn, Qt::TabFocusReason);
    // The first click reads the now free file, but no row becomes selected, and neither do the
    // later clicks or tabbing into the grid. This gives four messages: the failed read, then one
    // for each click.
    for (QPushButton* button : {window().cmdChange, window().cmdDelete, window().cmdDelete}) {
        button->click();
        QApplication::sendEvent(window().gridKategorie, &keyboardFocus); // tabbing in picks none
    }
    EXPECT_EQ(shown(), (Shown{"1 Flugplätze", "2 Orte"}));
    EXPECT_EQ(window().selectedCategory(), "");
    EXPECT_TRUE(window().gridKategorie->selectionModel()->selectedRows().empty());
    EXPECT_EQ(settingstest::categoryOf(db(), "EDDF"), "Flugplätze");
    EXPECT_EQ(window().tKategorie->text(), "Seen") << "what the pilot typed stays";
    ASSERT_EQ(messages.size(), 4u); // could not be read, then one for each click
    for (std::size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].text, "Es ist keine Kategorie ausgewählt.");

    // A real click chooses "Orte", and the rename to "Seen" then works without a message.
    clickRow(1);
    window().tKategorie->setText("Seen");
    window().cmdChange->click();
    EXPECT_EQ(shown(), (Shown{"1 Flugplätze", "2 Seen"}));
    EXPECT_EQ(messages.size(), 4u);
}

// Another window (the waypoint category manager, the plan window) changed the categories
// through the program's own connection after the pilot chose "Orte" and typed "Städte": it
// added "Alpen" first, or renamed "Orte" to "Seen".
TEST_F(CategoryGrid, AChangeFromAnotherWindowIsReadBeforeTheNextChangeAndOnComingBack)
{
    port(1, "/dev/null");
    // If "Alpen" was added first, "Orte" moves to 3 but is still found by name, so the rename
    // yields "Städte" at 3. If "Orte" was renamed to "Seen", the choice is dropped and the change
    // says that no category is selected.
    const struct
    {
        bool chosenRenamed;
        Shown listed;
        Shown after; // "Kategorie ändern"
    } cases[] = {
        {false, {"1 Alpen", "2 Flugplätze", "3 Orte"}, {"1 Alpen", "2 Flugplätze", "3 Städte"}},
        {true, {"1 Flugplätze", "2 Seen"}, {"1 Flugplätze", "2 Seen"}},
    };
    for (const bool comingBack : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.chosenRenamed ? "renamed" : "added") +
                         (comingBack ? ", coming back" : ""));
            closeAllWindows();
            messages.clear();
            db().Execute("DELETE FROM Kategorie");
            settingstest::addCategories(db(), {"Flugplätze", "Orte"});
            clickRow(1);
            window().tKategorie->setText("Städte");
            tv::Recordset list;
            list.Open(tv::kCategoryListSql, db());
            list.SetAbsolutePosition(2);
            if (c.chosenRenamed)
                tv::renameCategory(db(), tv::shownCategory(list), "Seen");
            else
                tv::addCategory(db(), "Alpen", 0);
            if (comingBack) {
                // Coming back rereads the list, and it keeps the choice only while "Orte" is still
                // listed.
                window().Form_Activate();
                EXPECT_EQ(shown(), c.listed);
                EXPECT_EQ(window().selectedCategory(), c.chosenRenamed ? "" : "Orte");
            }

            window().cmdChange->click();

            EXPECT_EQ(shown(), c.after);
            EXPECT_EQ(window().selectedCategory(), c.chosenRenamed ? "" : "Städte");
            EXPECT_EQ(window().tKategorie->text(), "Städte");
            ASSERT_EQ(messages.size(), c.chosenRenamed ? 1u : 0u);
            if (c.chosenRenamed) {
                EXPECT_EQ(messages[0].text, "Es ist keine Kategorie ausgewählt.");
            }
        }
}

TEST_F(CategoryGrid, ACategoryWithoutANameIsRenamedAndDeletedLikeAnyOther)
{
    port(1, "/dev/null");
    settingstest::addCategories(db(), {"A"});
    db().Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES (NULL, 2)");
    // The row with a Null name puts empty text into the box, and it can still be renamed to "B".
    clickRow(1);
    EXPECT_EQ(window().tKategorie->text(), "");
    window().tKategorie->setText("B");
    window().cmdChange->click();
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));

    db().Execute("INSERT INTO Kategorie (Kategorie, Nummer) VALUES (NULL, 3)");
    // The new unnamed row is listed as "3 " and "B" stays selected. Deleting that unnamed row then
    // works with no message.
    window().Form_Activate(); // coming back reads what another window added
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B", "3 "}));
    EXPECT_EQ(window().selectedCategory(), "B");
    clickRow(2);
    window().cmdDelete->click();
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
}

// ----------------------------------------------------------------------------------------------
// Saves that fail: a program folder that may not be written

class FailedSaves : public CategoryGrid
{
protected:
    void SetUp() override
    {
        // Runs the grid setup first, then adds a port.
        CategoryGrid::SetUp();
        port(1, "/dev/null"); // no "no COM port" message on activation
    }
    // The full path as the messages print it.
    QString pathOf(const char* name) const { return QString::fromStdString((dir / name).string()); }
    // How many messages name the file.
    int messagesNaming(const char* name) const
    {
        int n = 0;
        for (const tv::MsgRecord& m : messages)
            n += m.text.contains(pathOf(name)) ? 1 : 0;
        return n;
    }
};

TEST_F(FailedSaves, LanguageAndSymbolClicksSayTheFileWasNotSavedOncePerSession)
{
    // Both files exist before the folder turns read-only. Each click still applies its choice, but
    // only the first failure per file is told: the symbol once, in German, and the language once,
    // in English because OptEng had already set 1. The Option1 click tells nothing.
    writeFile("lang.crm", "0\r\n");
    writeFile("symbol.crm", "1\r\n");
    window().Form_Activate();
    {
        tvtest::ReadOnlyFolder readOnly(dir.path());
        window().Option2->click();
        window().OptEng->click();
        window().Option1->click(); // the same file again: no second message
    }
    EXPECT_EQ(tv::Language, 1) << "the choice still applies until the program ends";
    EXPECT_EQ(file("lang.crm"), "0\r\n");
    EXPECT_EQ(file("symbol.crm"), "1\r\n");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Die Änderung konnte nicht in der Datei " + pathOf("symbol.crm") +
                                    " gespeichert werden. Sie gilt nur bis zum Programmende.\n\n"
                                    "Die Datei " +
                                    pathOf("symbol.crm") +
                                    " oder ihr Ordner ist schreibgeschützt (keine Berechtigung).");
    EXPECT_EQ(messages[0].title, "Nicht gespeichert");
    EXPECT_EQ(messages[1].text, "The change could not be saved in the file " + pathOf("lang.crm") +
                                    ". It applies only until the program ends.\n\nThe file " +
                                    pathOf("lang.crm") +
                                    " or its folder is read-only (no permission).");
    EXPECT_EQ(messages[1].title, "Not saved");

    // A new visit does not reset that rule: the next failed symbol save adds no message.
    window().Form_Activate(); // nor on the next visit
    {
        tvtest::ReadOnlyFolder readOnly(dir.path());
        window().Option2->click();
    }
    EXPECT_EQ(messagesNaming("symbol.crm"), 1);
}

TEST_F(FailedSaves, LeavingTheWindowSaysQnhAndTrackSettingsWereNotSaved)
{
    window().Form_Activate();
    const std::string qnhBefore = file("LR.crm");
    const std::string trackBefore = file("track.crm");
    window().tQNH->setText("1020");
    window().chkTrack->setChecked(true);
    {
        tvtest::ReadOnlyFolder readOnly(dir.path());
        // QNH is applied even though neither file can be written. Each failed file gets its own
        // message.
        window().Form_Deactivate();
    }
    EXPECT_EQ(tv::QNH, 1020);
    EXPECT_EQ(file("LR.crm"), qnhBefore);
    EXPECT_EQ(file("track.crm"), trackBefore);
    EXPECT_EQ(messagesNaming("LR.crm"), 1);
    EXPECT_EQ(messagesNaming("track.crm"), 1);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(FailedSaves, LeavingWithNothingChangedSaysNothing)
{
    window().Form_Activate();
    window().Form_Deactivate(); // stores today's QNH and the track boxes
    window().Form_Activate();
    {
        tvtest::ReadOnlyFolder readOnly(dir.path());
        // The second leave changes no value, so the read-only folder gives no message.
        window().Form_Deactivate();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FailedSaves, EachCategoryChangeThatCannotBeStoredIsReportedWithItsReasonAndNotShown)
{
    settingstest::addCategories(db(), {"A", "B"});
    window().Form_Activate();
    {
        // Under the read-only folder, both the add of "C" and the delete of "A" fail with a
        // message. While the file is held, the delete cannot even reread the list. Each failure
        // keeps the stored "A", "B" on screen, and the later add below "B" works.
        tvtest::ReadOnlyFolder readOnly(dir.path());
        window().tKategorie->setText("C");
        pressEnter(window().tKategorie);
        clickRow(0);
        window().cmdDelete->click();
    }
    {
        tvtest::HeldDataFile held(dir / "data.tvd"); // not even reading the list again works
        window().cmdDelete->click();
    }
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));
    clickRow(1);
    window().tKategorie->setText("C");
    pressEnter(window().tKategorie); // the file is free again
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B", "3 C"}));
    ASSERT_EQ(messages.size(), 3u) << "each change that failed is told, the one that worked not";
    EXPECT_EQ(messages[0].text, "Die Änderung der Kategorien konnte nicht gespeichert werden. Die "
                                "Liste zeigt die gespeicherten Kategorien.\n\nDie Datei " +
                                    pathOf("data.tvd") +
                                    " oder ihr Ordner ist schreibgeschützt (keine Berechtigung).");
}

// Each click under a held file waits for it once and shows one box, which goes at once: the
// list is read by the next action.
TEST_F(FailedSaves, ACategoryChangeRefusedUnderAHeldFileWaitsOnceAndTheNextActionReads)
{
    settingstest::addCategories(db(), {"A", "B"});
    window().Form_Activate();
    // The hook runs idle events while its box is "open", as a modal box would. Anything the click
    // left queued is handled before the click returns.
    tv::setMsgBoxHook([this](const tv::MsgRecord& m) {
        messages.push_back(m);
        tv::PilotAction::loopIdle(); // the box's own event loop, while the pilot reads it
        return tv::MsgResult::Ok;
    });
    for (QPushButton* tv::frmSettings::*button :
         {&tv::frmSettings::cmdAdd, &tv::frmSettings::cmdChange, &tv::frmSettings::cmdDelete}) {
        messages.clear();
        clickRow(1);
        window().tKategorie->setText("C");
        {
            tvtest::HeldDataFile held(dir / "data.tvd");
            // Each button waits for the held file exactly once and then shows one lock message.
            // The list, the selection and the typed text all stay as they were.
            tvtest::LockWaits waits;
            (window().*button)->click();
            EXPECT_EQ(waits.count(), 1);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.endsWith("wird von einem anderen Programm gesperrt."));
        EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));
        EXPECT_EQ(window().selectedCategory(), "B");
        EXPECT_EQ(window().tKategorie->text(), "C");
    }
    messages.clear();
    { // the program that held the file added a category first
        tv::Connection other;
        other.Open((dir / "data.tvd").string());
        // A second connection adds "Alpen" first, so the chosen "B" moves to 3.
        tv::addCategory(other, "Alpen", 0);
    }
    // The change first reads the list, finds "B" at 3 and renames it to "C".
    window().cmdChange->click();
    EXPECT_EQ(shown(), (Shown{"1 Alpen", "2 A", "3 C"})) << "read first, then renamed";
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
}

TEST_F(FailedSaves, CategoriesThatCannotBeReadAreToldAndReadOnTheNextVisit)
{
    settingstest::addCategories(db(), {"A", "B"});
    {
        tvtest::HeldDataFile held(dir / "data.tvd");
        // The held file makes the read fail once, with a message naming data.tvd. The next
        // activation reads the list and adds no message.
        window().Form_Activate();
    }
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(messagesNaming("data.tvd"), 1);
    window().Form_Activate();
    EXPECT_EQ(shown(), (Shown{"1 A", "2 B"}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(FailedSaves, TheCategoryManagerSaysInTheWindowsLanguageThatNothingWasAssigned)
{
    settingstest::addCategories(db(), {"Orte"});
    settingstest::addWaypoint(db(), "Ulm", "");
    const struct
    {
        int16_t language;
        QString text;
        QString title;
    } cases[] = {
        {0, "Die Kategorie konnte nicht gespeichert werden.", "Datenbankfehler"},
        {1, "The category could not be saved.", "Database error"},
    };
    for (const auto& c : cases) {
        tv::Language = c.language;
        messages.clear();
        tv::frmManager& m = tv::forms().get<tv::frmManager>();
        // The waypoint "Ulm" is selected and assigned to a category under a read-only folder. The
        // assignment fails with a message in the current language naming data.tvd. Ulm keeps its
        // empty category.
        m.listWegpunkt->item(0)->setSelected(true);
        {
            tvtest::ReadOnlyFolder readOnly(dir.path());
            m.cmdZuweisen->click();
        }
        ASSERT_EQ(messages.size(), 1u) << "language " << c.language;
        EXPECT_TRUE(messages[0].text.startsWith(c.text + "\n\n")) << messages[0].text.toStdString();
        EXPECT_EQ(messagesNaming("data.tvd"), 1);
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(settingstest::categoryOf(db(), "Ulm"), "");
        EXPECT_EQ(m.listKategorie->item(0)->text(), "");
        // The manager form is unloaded and its deletion flushed, so the next language case builds
        // a fresh one.
        tv::forms().unload(&m);
        flushDeletes();
    }
}

} // namespace
