/*
 * Runs the settings mode window, which covers language, plane symbol, QNH, the track-logger
 * interval, a live serial-port test of the GPS receiver, and the waypoint category list.
 * `Form_Load` opens the category recordset. `Form_Activate` rereads it when it is outdated and
 * fills the port, baud and track boxes from saved settings. `Form_Deactivate` applies and saves
 * the QNH and track settings and ends any port test. The port test opens the chosen port and feeds
 * received text through `LineBuffer` into `gps`, whose events update the labels; `timerCheck`
 * gives the verdict on its second tick. The category buttons change rows through `MainConnection`,
 * then read the list again and show it through `categoryModel_`.
 */
#include "core/windows/frmSettings.h"

#include "core/Categories.h"
#include "core/CoreSettings.h"
#include "core/HandlerGuard.h"
#include "core/NameLength.h"
#include "core/SettingsRules.h"
#include "core/Variablen.h"
#include "core/forms/KeyUp.h"
#include "core/forms/MsgBox.h"
#include "core/forms/VbTimer.h"
#include "core/windows/CategoryTableModel.h"
#include "core/windows/QtTranslations.h"
#include "core/windows/WindowLook.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/ProgramFolder.h"
#include "platform/Recordset.h"
#include "platform/SerialPorts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace tv {
namespace {

const QColor kRed = fromBgr(0x0000FF);
const QColor kGreen = fromBgr(0x00FF00);

// An invalid Date gives a null QDate rather than some wrong day.
QDate toQDate(Date d)
{
    if (!d.ok())
        return {};
    return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                 static_cast<int>(static_cast<unsigned>(d.day())));
}

} // namespace

// The order matters. The controls must exist before the model is set on the grid.
// `connectHandlers` uses the grid's selection model, which exists only after `setModel`.
// `SetLanguage` sets captions on the built controls.
frmSettings::frmSettings(QWidget* parent) : MdiForm(parent)
{
    buildControls();
    categoryModel_ = new CategoryTableModel(gridKategorie);
    gridKategorie->setModel(categoryModel_);
    connectHandlers();
    SetLanguage();
    // `gps` reports fixes, satellites and positions back to this window until the destructor
    // clears the link.
    gps.setEvents(this);

    timerCheck = new VbTimer(this);
    // Ticks, received data and port errors each run their handler inside `guarded`. Data and
    // errors both end up in `MSComm1_OnComm`.
    timerCheck->onTick([this] { guarded([this] { timerCheck_Timer(); }); });

    MSComm1 = new QSerialPort(this);
    connect(MSComm1, &QSerialPort::readyRead, this,
            [this] { guarded([this] { MSComm1_OnComm(kComEvReceive); }); });
    connect(MSComm1, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        guarded([&] { onSerialError(static_cast<int>(e)); });
    });
}

frmSettings::~frmSettings()
{
    // The registry runs Form_Unload before deleting us; this covers a window deleted directly.
    // The controls are deleted after our members: nothing they report may reach us then.
    timerCheck->setInterval(0);
    MSComm1->disconnect(this);
    MSComm1->close();
    // That connection's handler moves `CategoryRS`, a member that is gone before the grid's
    // children are deleted.
    gridKategorie->selectionModel()->disconnect(this);
    gps.setEvents(nullptr);
}

void frmSettings::connectHandlers()
{
    connect(cmdCheck, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdCheck_Click(); }); });
    connect(OptGer, &QRadioButton::clicked, this, [this] { guarded([this] { OptGer_Click(); }); });
    connect(OptEng, &QRadioButton::clicked, this, [this] { guarded([this] { OptEng_Click(); }); });
    connect(Option1, &QRadioButton::clicked, this,
            [this] { guarded([this] { Option1_Click(); }); });
    connect(Option2, &QRadioButton::clicked, this,
            [this] { guarded([this] { Option2_Click(); }); });
    // Like the check boxes the program was designed around, a change of state made by code
    // runs the handler as well.
    connect(chkTrack, &QCheckBox::toggled, this, [this] { guarded([this] { chkTrack_Click(); }); });
    connect(chkAutoOn, &QCheckBox::toggled, this,
            [this] { guarded([this] { chkAutoOn_Click(); }); });
    connect(cmdTrack, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdTrack_Click(); }); });
    connect(cmdManager, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdManager_Click(); }); });
    connect(cmdGetWaypoint, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdGetWaypoint_Click(); }); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { guarded([this] { cmdAdd_Click(); }); });
    connect(cmdChange, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdChange_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdDelete_Click(); }); });
    connect(gridKategorie->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([&] { gridKategorie_HeadClick(column); }); });
    // Each change of the grid's current row first moves `CategoryRS` to the same row. Positions
    // count from 1 and rows from 0, so row 2 becomes position 3. The row-change handler runs only
    // after that move.
    connect(gridKategorie->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                // If moving the recordset fails, the row-change handler is skipped, so
                // `tKategorie` is not filled from a row the set is not on.
                if (CategoryRS && CategoryRS->State() == Recordset::kStateOpen &&
                    !guarded([&] { CategoryRS->SetAbsolutePosition(current.row() + 1); }))
                    return;
                guarded([this] { gridKategorie_RowColChange(); });
            });
    // Double clicks on these two boxes are handled in `eventFilter` below.
    tQNH->installEventFilter(this);
    tKategorie->installEventFilter(this);
    // Enter adds only when its press began in the box: the Enter that closes a message box is
    // pressed there, and its release, which then reaches the box, adds nothing.
    onKeyUp(tKategorie,
            [this](int key) { guarded([&] { tKategorie_KeyUp(isEnterKey(key) ? 13 : key); }); });
}

// The double click is only observed: the event still goes on through the base filter, so the box
// gets it too.
bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == tQNH)
            tQNH_DblClick();
        else if (watched == tKategorie)
            tKategorie_DblClick();
    }
    return MdiForm::eventFilter(watched, event);
}

// Language 0 is German; every other value counts as English.
bool frmSettings::english() const
{
    return Language != 0;
}

// ---------------------------------------------------------------------------------------------
// Load, activate, leave

void frmSettings::Form_Load()
{
    // A fresh, unopened recordset, which `readCategories` opens. Without `MainConnection` it stays
    // closed, and `categoriesOutdated` keeps answering true.
    CategoryRS = std::make_unique<Recordset>();
    // The first row is current, as the window always opened. A failure is told by the
    // activation that follows, which reads again.
    readCategories(false);
    showCategories();
    hideFramesOfMissingFiles();
}

void frmSettings::hideFramesOfMissingFiles()
{
    // Once hidden, a frame stays hidden for the run: the files are only opened at start.
    if (TrackFileMissing) {
        trackFrameShown_ = false;
        Frame4->hide();
    }
    if (AirspaceDataMissing)
        frmLuftraum->hide();
}

void frmSettings::Form_Activate()
{
    hideFramesOfMissingFiles();
    // Coming back reads the categories that could not be read before, or that another window
    // or program changed since.
    if (categoriesOutdated())
        rereadCategories(true);
    // The saved QNH is shown only when it dates from today; otherwise the box shows
    // `kStandardQnhHpa`.
    if (QNHDate == today())
        tQNH->setText(QString::number(QNH));
    else
        tQNH->setText(QString::number(kStandardQnhHpa));

    SetLanguage();
    // The baud is reset on each activation. `loadComSettings` may replace it with the saved baud,
    // and the baud box then selects it.
    SelectedBaud = QStringLiteral("4800");

    cmbCom->clear();
    const std::vector<std::string> systemPorts = systemSerialPorts();
    // Port numbers 1 to 20 are checked against the system's port list. Only those `ComPortExists`
    // answers 1 for are offered, in numeric order.
    for (int16_t n = 1; n <= 20; ++n)
        if (ComPortExists(n, systemPorts) == 1)
            cmbCom->addItem(QString::number(n));

    // With no port found, the message appears on every activation and the saved COM settings are
    // not read.
    if (cmbCom->count() == 0) {
        if (english())
            MsgBox(QStringLiteral("No COM was found"), QStringLiteral("No COM Port available"));
        else
            MsgBox(QStringLiteral("Es wurde kein COM Port gefunden"),
                   QStringLiteral("Keine COM Anschlüsse vorhanden"));
    } else {
        loadComSettings();
    }
    // A baud that is not in the list selects the first entry.
    const int baud = cmbBaud->findText(SelectedBaud);
    cmbBaud->setCurrentIndex(baud >= 0 ? baud : 0);

    (english() ? OptEng : OptGer)->setChecked(true);
    (PlaneSymbol == 1 ? Option1 : Option2)->setChecked(true);

    // The date is written in the system locale's short form; an invalid release date gives a null
    // QDate.
    frmLuftraum->setTitle(
        QStringLiteral("Luftraumdaten - Stand: ") +
        QLocale::system().toString(toQDate(AirspaceReleaseDate), QLocale::ShortFormat));

    // Track settings are loaded only while the track frame is shown, because a missing track file
    // hides that frame for the whole run.
    if (trackFrameShown_)
        loadTrackSettings();
}

void frmSettings::loadComSettings()
{
    // Without saved settings both boxes start at their first entry.
    const std::optional<SavedComTexts> saved = ReadSavedComTexts();
    if (!saved) {
        cmbCom->setCurrentIndex(0);
        cmbBaud->setCurrentIndex(0);
        return;
    }
    // A port that is gone since it was saved cannot be shown; the first port is offered.
    const int port = cmbCom->findText(QString::fromStdString(saved->port));
    cmbCom->setCurrentIndex(port >= 0 ? port : 0);
    SelectedBaud = QString::fromStdString(saved->baud);
}

void frmSettings::loadTrackSettings()
{
    const std::optional<TrackFileBoxes> boxes = ReadTrackFileForSettings();
    if (!boxes)
        return; // the file was written anew with 0, 10, 0; the boxes keep their state
    chkTrack->setChecked(boxes->logger == 1);
    cmbTrack->setCurrentText(QString::fromStdString(boxes->intervalText));
    chkAutoOn->setChecked(boxes->automatic == 1);
}

void frmSettings::Form_Deactivate()
{
    // QNH is taken from the box before `SaveQnh` runs, so the value typed last is the one saved.
    applyQnh();
    if (!SaveQnh())
        reportUnsaved(programFolder() / "LR.crm", this);
    // Every time the window is left, the port is closed and the test is stopped, even when no test
    // was running.
    closePort();
    // However the test stood, leaving the window ends it: no timer, no hourglass.
    stopPortTest();
    if (trackFrameShown_)
        saveTrackSettings();
}

void frmSettings::Form_Unload()
{
    // Unloading repeats only the port cleanup; nothing is saved here.
    closePort();
    stopPortTest();
}

void frmSettings::reportRefusedInterval(const QString& typed, const QString& keptSeconds)
{
    if (english())
        MsgBox(QStringLiteral("The track logger interval \"") + typed +
                   QStringLiteral("\" is not a time above 0 seconds. The logger keeps ") +
                   keptSeconds + QStringLiteral(" s."),
               QStringLiteral("Track Logger"));
    else
        MsgBox(QStringLiteral("Das Intervall \"") + typed +
                   QStringLiteral("\" des Track Loggers ist keine Zeit über 0 Sekunden. Es "
                                  "bleibt bei ") +
                   keptSeconds + QStringLiteral(" s."),
               QStringLiteral("Track Logger"));
}

void frmSettings::reportCategoryUnsaved(const DbError& error)
{
    if (english())
        MsgBox(withDataFault(QStringLiteral("The category change could not be saved. The list "
                                            "shows the categories as they are stored."),
                             error),
               QStringLiteral("Not saved"));
    else
        MsgBox(withDataFault(QStringLiteral("Die Änderung der Kategorien konnte nicht gespeichert "
                                            "werden. Die Liste zeigt die gespeicherten "
                                            "Kategorien."),
                             error),
               QStringLiteral("Nicht gespeichert"));
}

void frmSettings::applyQnh()
{
    // `acceptQnh` decides which texts count. A refused text puts `kStandardQnhHpa` in both the box
    // and QNH, and leaves `QNHDate` as it was.
    if (const std::optional<int16_t> qnh = acceptQnh(tQNH->text().toStdString())) {
        QNH = *qnh;
        QNHDate = today();
    } else {
        tQNH->setText(QString::number(kStandardQnhHpa));
        QNH = kStandardQnhHpa;
    }
}

void frmSettings::saveTrackSettings()
{
    // `trackIntervalSetting` turns the typed text into the text kept and the interval in ms. The
    // box is rewritten with the kept text, and a refusal then names the text the pilot had typed.
    const QString typed = cmbTrack->currentText();
    const TrackIntervalSetting interval =
        trackIntervalSetting(typed.toStdString(), chkTrack->isChecked(), TrackInterval);
    cmbTrack->setCurrentText(QString::fromStdString(interval.text));
    if (interval.refused)
        reportRefusedInterval(typed, QString::fromStdString(interval.text));
    if (!WriteTrackSettings(chkTrack->isChecked(), interval.text, chkAutoOn->isChecked()))
        reportUnsaved(programFolder() / "track.crm", this);
    // The interval is set even when writing the file failed, so the running program uses it
    // anyway.
    TrackInterval = interval.intervalMs;
}

// ---------------------------------------------------------------------------------------------
// Language, symbol, track logger, QNH, dialogs

void frmSettings::OptGer_Click()
{
    // Both buttons are set by code so the pair always agrees. Qt's own texts switch first, then
    // this window's captions, then every loaded window's. The choice is saved last; a failed save
    // is reported and the language stays changed.
    OptEng->setChecked(false);
    OptGer->setChecked(true);
    Language = 0;
    useQtTranslations(Language);
    SetLanguage();
    forms().languageChanged();
    if (!SaveLanguage())
        reportUnsaved(programFolder() / "lang.crm", this);
}

void frmSettings::OptEng_Click()
{
    OptGer->setChecked(false);
    OptEng->setChecked(true);
    Language = 1;
    useQtTranslations(Language);
    SetLanguage();
    forms().languageChanged();
    if (!SaveLanguage())
        reportUnsaved(programFolder() / "lang.crm", this);
}

// `PlaneSymbol` changes at once; a failed save is reported but not undone.
void frmSettings::Option1_Click()
{
    Option1->setChecked(true);
    PlaneSymbol = 1;
    if (!SaveSymbol())
        reportUnsaved(programFolder() / "symbol.crm", this);
}

void frmSettings::Option2_Click()
{
    Option2->setChecked(true);
    PlaneSymbol = 2;
    if (!SaveSymbol())
        reportUnsaved(programFolder() / "symbol.crm", this);
}

// The handler is connected to `toggled`, so it also runs when `loadTrackSettings` changes the box.
// The interval box and the auto-on box follow it.
void frmSettings::chkTrack_Click()
{
    TrackLoggerOn = chkTrack->isChecked();
    cmbTrack->setEnabled(TrackLoggerOn);
    chkAutoOn->setEnabled(TrackLoggerOn);
}

void frmSettings::chkAutoOn_Click()
{
    TrackAutoOn = chkAutoOn->isChecked();
}

void frmSettings::tQNH_DblClick()
{
    tQNH->clear();
}

void frmSettings::cmdManager_Click()
{
    // The dialog is opened by name through the registry; an unregistered name returns -1 there
    // with a log warning.
    forms().showModal(QStringLiteral("frmManager"));
}

void frmSettings::cmdTrack_Click()
{
    forms().showModal(QStringLiteral("frmTrack"));
}

void frmSettings::cmdGetWaypoint_Click()
{
    // The waypoint dialog opens only while `AptDataAvailable`; otherwise a message says which
    // folder was searched for the data file.
    if (AptDataAvailable) {
        forms().showModal(QStringLiteral("frmGetWaypoints"));
        return;
    }
    MsgBox(QStringLiteral("Datei tvdata.tvd wurde nicht im Verzeichnis: ") +
           QString::fromStdString(programFolder().string()) +
           QStringLiteral(" gefunden. Bitte Datei aus Tramvik APT in das Tramvik GPS Verzeichnis "
                          "kopieren."));
}

// ---------------------------------------------------------------------------------------------
// Live port test

bool frmSettings::openPort()
{
    // Text that is not a number gives 0. `comPortPath` answers an empty path when it has no device
    // for the number, and the test then reports the port as missing.
    const int port = cmbCom->currentText().trimmed().toInt();
    const std::string path = comPortPath(port);
    if (path.empty())
        return false;
    MSComm1->setPortName(QString::fromStdString(path));
    // SelectedBaud followed by ",n,8,1".
    MSComm1->setBaudRate(SelectedBaud.toInt());
    MSComm1->setParity(QSerialPort::NoParity);
    MSComm1->setDataBits(QSerialPort::Data8);
    MSComm1->setStopBits(QSerialPort::OneStop);
    MSComm1->setFlowControl(QSerialPort::NoFlowControl);
    // The test only listens, so the port is opened for reading only.
    return MSComm1->open(QIODevice::ReadOnly);
}

void frmSettings::closePort()
{
    if (MSComm1->isOpen())
        MSComm1->close();
}

void frmSettings::stopPortTest()
{
    // An interval of 0 stops the timer, and `busy_` is released, ending the hourglass that
    // `cmdCheck_Click` showed.
    timerCheck->setInterval(0);
    SignalCheckCountdown = 0; // a stopped test gives no verdict
    busy_.release();
}

void frmSettings::cmdCheck_Click()
{
    if (cmbCom->count() == 0)
        return;
    closePort();
    // Baud box entries 0 to 4 map to these texts; any other index keeps `SelectedBaud` as it was.
    static const char* const kBauds[] = {"4800", "9600", "19200", "38400", "57600"};
    const int index = cmbBaud->currentIndex();
    if (index >= 0 && index <= 4)
        SelectedBaud = QString::fromLatin1(kBauds[index]);

    const QString port = cmbCom->currentText();
    lblStatus->setText(
        QStringLiteral("COM ") + port +
        (english() ? QStringLiteral(" - testing connection ") : QStringLiteral(" wird überprüft")));
    // `repaint` draws the status at once, before the port is opened, rather than on a later pass
    // of the event loop.
    lblStatus->repaint();

    ResetGpsStatus(); // stops a test still running
    // Acquired after `ResetGpsStatus` because its `stopPortTest` releases `busy_`; acquiring first
    // would be undone at once.
    busy_.acquire();
    // A countdown of 2 with a 1000 ms timer gives the verdict on the second tick, about two
    // seconds after the click.
    SignalCheckCountdown = 2;
    timerCheck->setInterval(1000);

    if (!openPort()) {
        // The verdict still follows and tries once more.
        lblStatus->setText(
            QStringLiteral("COM ") + port +
            (english() ? QStringLiteral(" does not exist") : QStringLiteral(" existiert nicht")));
    }
}

// Sets every label of the test back to "no connection" and stops the test. It is used before a
// test starts, when the line fails after data came, and after a verdict without data.
void frmSettings::ResetGpsStatus()
{
    const bool en = english();
    tGPS->clear();
    paintBackground(lblComVerbindung, kRed);
    DataReceived = false;
    stopPortTest();
    paintBackground(LabelStatus, kRed);
    lblLat->setText(QStringLiteral("---"));
    lblLong->setText(QStringLiteral("---"));
    LabelStatus->setText(en ? QStringLiteral("No GPS Fix") : QStringLiteral("Kein GPS Fix"));
    Label11->setText(en ? QStringLiteral("Number of satellites = -/-")
                        : QStringLiteral("Anzahl Satelliten = -/-"));
    lblComVerbindung->setText(en ? QStringLiteral("No COM Connection")
                                 : QStringLiteral("Keine COM Verbindung"));
}

void frmSettings::MSComm1_OnComm(int CommEvent)
{
    bool gotText = false;
    // Only the receive event reads from the port. Errors arrive from `onSerialError` under other
    // codes and read nothing.
    if (CommEvent == kComEvReceive) {
        const QByteArray text = MSComm1->readAll();
        if (!text.isEmpty()) {
            gotText = true;
            // `HandleInput` runs before `DataReceived` is set and the connection label turns
            // green.
            HandleInput(text);
            DataReceived = true;
            paintBackground(lblComVerbindung, kGreen);
            lblComVerbindung->setText(QStringLiteral("COM ") + cmbCom->currentText() +
                                      (english() ? QStringLiteral(" connected")
                                                 : QStringLiteral(" Verbindung hergestellt")));
        }
    }
    // The line changed or failed after data had come (lblComVerbindung shows green): this test
    // gives no verdict.
    if (!gotText && DataReceived)
        ResetGpsStatus();
}

void frmSettings::onSerialError(int error)
{
    const auto e = static_cast<QSerialPort::SerialPortError>(error);
    if (e == QSerialPort::NoError)
        return;
    // The device went away (a USB receiver pulled out): it cannot come back on this handle,
    // and an open handle in error would keep reporting.
    if (e == QSerialPort::ResourceError)
        closePort();
    // The error is passed on offset by 1000. `MSComm1_OnComm` reads only on `kComEvReceive`, so an
    // error resets the status only when data had already come.
    MSComm1_OnComm(1000 + error);
}

void frmSettings::HandleInput(const QByteArray& Sinput)
{
    // `LineBuffer` keeps partial text between reads and hands back the complete lines. The box
    // shows the piece it is still holding, or the baud hint once that piece has grown too long.
    const std::vector<std::string> lines = LineBuffer.add(
        std::string_view(Sinput.constData(), static_cast<std::size_t>(Sinput.size())));
    if (LineBuffer.firstPieceTooLong())
        tGPS->setText(english() ? QStringLiteral("No data from GPS received - check baudrate")
                                : QStringLiteral("Kein GPS Datenempfang - Baudrate überprüfen"));
    else
        tGPS->setText(QString::fromLatin1(LineBuffer.firstPiece()));
    // A sentence is wider than the box: show its start ("$GPRMC,..."), where a pilot reads
    // which sentence came, not its checksum.
    tGPS->setCursorPosition(0);
    // Each complete line goes to `gps.Parse`, whose events arrive in the handlers below.
    for (const std::string& line : lines)
        gps.Parse(line);
}

void frmSettings::timerCheck_Timer()
{
    // The verdict comes on the second tick; ticks after it change nothing.
    if (SignalCheckCountdown <= 0)
        return;
    --SignalCheckCountdown;
    if (SignalCheckCountdown != 0)
        return;

    const bool en = english();
    const QString port = cmbCom->currentText();
    // If data came during the test, the port and baud are saved and the test ends green. A failed
    // save changes only the status text.
    if (DataReceived) {
        paintBackground(lblComVerbindung, kGreen);
        stopPortTest();
        if (SaveComSettings(port.toStdString(), SelectedBaud.toStdString()))
            lblStatus->setText(en ? QStringLiteral("OK - Data saved")
                                  : QStringLiteral("OK - Daten gespeichert"));
        else
            lblStatus->setText(en ? QStringLiteral("OK - Data could not be saved")
                                  : QStringLiteral("OK - Daten konnten nicht gespeichert werden"));
        return;
    }

    // No data came. The port is reopened once, only to tell a missing port from a silent one, and
    // `ResetGpsStatus` then clears the labels.
    closePort();
    const bool opened = openPort();
    ResetGpsStatus(); // stops the timer and the hourglass
    if (opened)
        lblStatus->setText(
            (en ? QStringLiteral("No Signal - COM ") : QStringLiteral("Kein Signal an COM ")) +
            port);
    else
        lblStatus->setText(
            QStringLiteral("COM ") + port +
            (en ? QStringLiteral(" does not exist") : QStringLiteral(" existiert nicht")));
}

void frmSettings::PositionReceived(const std::string& latitude, const std::string& longitude,
                                   const std::string& /*latraw*/, const std::string& /*longraw*/)
{
    // Only the formatted coordinates are shown; the raw ones are not used.
    gps_PositionReceived(QString::fromStdString(latitude), QString::fromStdString(longitude));
}

void frmSettings::gps_FixLost()
{
    LabelStatus->setText(english() ? QStringLiteral("No GPS Fix") : QStringLiteral("Kein GPS Fix"));
    paintBackground(LabelStatus, kRed);
    // `NoFix` makes the satellite and position handlers show dashes instead of numbers.
    NoFix = true;
}

void frmSettings::gps_FixObtained()
{
    LabelStatus->setText(QStringLiteral("GPS Fix"));
    paintBackground(LabelStatus, kGreen);
    NoFix = false;
}

void frmSettings::gps_SatellitesInViewReceived(int16_t satellitesInView)
{
    const QString head = english() ? QStringLiteral("Number of satellites = ")
                                   : QStringLiteral("Anzahl Satelliten = ");
    // `SatellitesUsed` comes from the earlier used-satellites event; for example, 5 used and 9 in
    // view show "5 / 9".
    if (NoFix)
        Label11->setText(head + QStringLiteral("-/-"));
    else
        Label11->setText(head + QString::number(SatellitesUsed) + QStringLiteral(" / ") +
                         QString::number(satellitesInView));
}

void frmSettings::gps_PositionReceived(const QString& latitude, const QString& longitude)
{
    lblLat->setText(NoFix ? QStringLiteral("---") : latitude);
    lblLong->setText(NoFix ? QStringLiteral("---") : longitude);
}

void frmSettings::gps_SatellitesUsedReceived(int16_t satellitesUsed)
{
    SatellitesUsed = satellitesUsed;
}

// ---------------------------------------------------------------------------------------------
// Waypoint categories

QString frmSettings::selectedCategory() const
{
    // The name is empty when no row is current, for example when the list is empty or unread.
    if (!CategoryRS || !CategoryRS->HasCurrentRow())
        return {};
    return QString::fromStdString(CategoryRS->Field("Kategorie").toString());
}

int frmSettings::selectedCategoryPosition() const
{
    if (!CategoryRS || CategoryRS->State() != Recordset::kStateOpen)
        return 0;
    // `AbsolutePosition` counts from 1. Anything below 1 gives 0, which `addCategory` receives as
    // "no row selected".
    const long pos = CategoryRS->AbsolutePosition();
    return pos >= 1 ? static_cast<int>(pos) : 0;
}

bool frmSettings::readCategories(bool tellFailure)
{
    // Without a connection or a recordset nothing is read, and `categoriesUnread_` keeps its
    // value.
    if (!MainConnection || !CategoryRS)
        return false;
    try {
        if (CategoryRS->State() == Recordset::kStateOpen)
            CategoryRS->Requery(); // keeps the rows it had when it fails
        else
            CategoryRS->Open(kCategoryListSql, *MainConnection);
        // Clears the flag that `categoriesOutdated` checks alongside the recordset's own
        // `ChangedSinceRead`.
        categoriesUnread_ = false;
        return true;
    } catch (const DbError& e) {
        categoriesUnread_ = true; // the next action reads
        if (tellFailure)
            MsgBox(withDataFault(english() ? QStringLiteral("The categories could not be read.")
                                           : QStringLiteral("Die Kategorien konnten nicht "
                                                            "gelesen werden."),
                                 e),
                   english() ? QStringLiteral("Data error") : QStringLiteral("Datenfehler"));
        return false;
    }
}

bool frmSettings::categoriesOutdated() const
{
    // The list counts as outdated when it was never opened, when the last read failed, or when the
    // recordset reports a change since it was read. Without a recordset it never counts as
    // outdated.
    return CategoryRS && (CategoryRS->State() != Recordset::kStateOpen || categoriesUnread_ ||
                          CategoryRS->ChangedSinceRead());
}

bool frmSettings::rereadCategories(bool tellFailure)
{
    // The chosen row is captured before the read so it can be found again afterwards. A failed
    // read skips that step and keeps the cursor where it was.
    const std::optional<ShownCategory> chosen =
        CategoryRS ? chosenCategory(*CategoryRS) : std::nullopt;
    const bool read = readCategories(tellFailure);
    if (read)
        selectShownCategory(*CategoryRS, chosen);
    // The grid is reloaded even after a failed read, showing the rows that were kept.
    showCategories();
    return read;
}

void frmSettings::showCategoriesAt(long position)
{
    // A read that fails keeps the rows and the row shown before; the next action reads.
    if (readCategories(true)) {
        // Clamping keeps the position inside the list: with 5 rows, position 7 selects row 5, and
        // 0 selects row 1.
        const long count = CategoryRS->RecordCount();
        if (count > 0)
            CategoryRS->SetAbsolutePosition(std::clamp(position, 1L, count));
    }
    showCategories();
}

bool frmSettings::categoriesCurrent()
{
    if (!MainConnection || !CategoryRS)
        return false;
    return !categoriesOutdated() || rereadCategories(true);
}

void frmSettings::showCategories()
{
    categoryModel_->load(CategoryRS.get()); // a set with no current row keeps none
    // Moving the current row by code never copies its name into tKategorie.
    SkipRowCopy = true;
    const int row = categoryModel_->currentRow();
    // Set also when none is current: a view that got the keyboard would make the first row
    // current by itself.
    gridKategorie->setCurrentIndex(row >= 0 ? categoryModel_->index(row, 1) : QModelIndex());
    if (row < 0)
        gridKategorie->clearSelection();
    // Cleared here too, because no row change may have been signalled to clear it.
    SkipRowCopy = false;
}

void frmSettings::gridKategorie_RowColChange()
{
    // The flag is reset after every row change, so at most one change is skipped.
    if (!SkipRowCopy)
        tKategorie->setText(selectedCategory());
    SkipRowCopy = false;
}

void frmSettings::gridKategorie_HeadClick(int column)
{
    // Only the first column sorts, by Nummer ascending, and the chosen category stays chosen. A
    // click on any column header redraws the grid.
    if (column == 0 && CategoryRS && CategoryRS->State() == Recordset::kStateOpen) {
        const std::optional<ShownCategory> chosen = chosenCategory(*CategoryRS);
        CategoryRS->Sort("Nummer ASC");
        selectShownCategory(*CategoryRS, chosen);
    }
    showCategories();
}

void frmSettings::tKategorie_DblClick()
{
    tKategorie->clear();
}

void frmSettings::tKategorie_KeyUp(int keyCode)
{
    // 13 is what `connectHandlers` passes for either Enter key.
    if (keyCode == 13)
        cmdAdd_Click();
}

namespace {

// Statuses other than these three show no message.
void categoryMessage(CategoryStatus status, bool en)
{
    const QString title = en ? QStringLiteral("Data error") : QStringLiteral("Datenfehler");
    if (status == CategoryStatus::TooLong)
        MsgBox(QString::fromStdString(nameTooLongMessage(NameKind::Category, en ? 1 : 0)), title);
    else if (status == CategoryStatus::EmptyName)
        MsgBox(en ? QStringLiteral("Please enter a category name")
                  : QStringLiteral("Bitte Name für die Kategorie eingeben"),
               title);
    else if (status == CategoryStatus::Duplicate)
        MsgBox(en ? QStringLiteral("Category already exists. Please choose another name...")
                  : QStringLiteral("Die Kategorie existiert schon. Bitte einen anderen Namen "
                                   "vergeben."),
               title);
}

} // namespace

void frmSettings::cmdAdd_Click()
{
    const std::string name = tKategorie->text().toStdString();
    // An empty name is refused before the list is read.
    if (name.empty()) {
        categoryMessage(CategoryStatus::EmptyName, english());
        return;
    }
    // `categoriesCurrent` rereads an outdated list first; when that read fails, nothing is added.
    if (!categoriesCurrent())
        return;
    try {
        // Without a row selected (a list shown empty, or read again without the pilot's row)
        // the new row goes first: nothing is passed over that the pilot did not choose.
        const CategoryOutcome r = addCategory(*MainConnection, name, selectedCategoryPosition());
        if (r.status != CategoryStatus::Done) {
            categoryMessage(r.status, english());
            return;
        }
        // `r.position` is where the new row stands. The list is read again and that row selected,
        // clamped to the list.
        showCategoriesAt(r.position);
    } catch (const DbError& e) {
        categoryChangeRefused(e);
    }
}

bool frmSettings::categoryShown()
{
    // A list read now (shown empty before, or changed by another window or program) keeps only
    // the row the pilot chose; he picks the row to act on.
    if (!categoriesCurrent())
        return false;
    // After a reread, only the pilot's earlier choice can be current; without one, the action
    // stops with a message.
    if (CategoryRS->HasCurrentRow())
        return true;
    MsgBox(english() ? QStringLiteral("No category is selected.")
                     : QStringLiteral("Es ist keine Kategorie ausgewählt."),
           english() ? QStringLiteral("Waypoint categories")
                     : QStringLiteral("Wegpunkt Kategorien"));
    return false;
}

void frmSettings::categoryChangeRefused(const DbError& error)
{
    reportCategoryUnsaved(error);
    // Held by another program: this action waited for the file once; the next one reads the
    // list, so that the box goes at once.
    if (error.fault() == DataFault::Locked)
        categoriesUnread_ = true;
    else
        rereadCategories(false); // shows the list as it stands
}

void frmSettings::cmdChange_Click()
{
    if (!categoryShown())
        return;
    try {
        // `shownCategory` names the current row; the box supplies the new name, which
        // `renameCategory` checks and may refuse with a status.
        const CategoryOutcome r = renameCategory(*MainConnection, shownCategory(*CategoryRS),
                                                 tKategorie->text().toStdString());
        if (r.status != CategoryStatus::Done) {
            categoryMessage(r.status, english());
            return;
        }
        showCategoriesAt(r.position);
    } catch (const DbError& e) {
        categoryChangeRefused(e);
    }
}

void frmSettings::cmdDelete_Click()
{
    if (!categoryShown())
        return;
    try {
        // Deleting has no status to check. The returned position is selected after the list is
        // read again, clamped to the remaining rows.
        showCategoriesAt(deleteCategory(*MainConnection, shownCategory(*CategoryRS)).position);
    } catch (const DbError& e) {
        categoryChangeRefused(e);
    }
}

} // namespace tv
