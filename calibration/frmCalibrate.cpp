/*
 * The chart calibration window: it lists the chart images of the chart folder with a tick for each
 * chart active in Maps, shows the selected chart's image size, preview and stored edges, and
 * stores edited edges through saveChart or a tick through setChartActive. Selecting, ticking and
 * saving all start with listReadFirst, so a list whose ticks could not be read is read again
 * before anything is shown or written, and each action reports its first read failure once. The
 * edge boxes, hemispheres_ and widthPx_/heightPx_ together make the EdgeEntry that
 * validateEdgeEntry checks. The two-point window sends its computed edges back through
 * takeTwoPointEdges, which saves them like the save button.
 */
#include "calibration/frmCalibrate.h"

#include "calibration/ChartList.h"
#include "calibration/ImageHeaderSize.h"
#include "calibration/frmCalRect.h"
#include "core/FileHelpers.h"
#include "core/HandlerGuard.h"
#include "core/NameLength.h"
#include "core/NumberFormat.h"
#include "core/UnsavedFile.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "core/forms/ReadOnInput.h"
#include "core/forms/RecordsetGridModel.h"
#include "core/windows/WindowLook.h"
#include "map/ChartImage.h"
#include "map/ChartRow.h"
#include "map/DrawSurface.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace tv {
namespace {

// Backgrounds, 0x00BBGGRR.
constexpr uint32_t kWindowBack = 0x800000;
// Background of the frame around the chart list.
constexpr uint32_t kListFrameBack = 0xFF8080;
constexpr uint32_t kNotSaved = 0x80FFFF; // light yellow: typed or edited, not stored
constexpr uint32_t kSaved = 0xFFC0C0;    // light blue: as stored

// Picks German text when Language is 0 and English otherwise, the same rule edgeDataError follows.
QString pick(const char* de, const char* en)
{
    return QString::fromUtf8(Language == 0 ? de : en);
}

QString folderText()
{
    return QString::fromStdString(chartFolder().string());
}

} // namespace

// Builds the controls only; their captions are set by SetLanguage, which Form_Load and
// Form_Activate call.
frmCalibrate::frmCalibrate()
{
    setWindowTitle(QStringLiteral("Kartendaten"));
    buildControls();
}

void frmCalibrate::buildControls()
{
    paintFieldBackground(this, vbColor(kWindowBack));
    // Labels 1 to 11 are created here, and SetLanguage gives each of them its text.
    for (int i = 1; i <= 11; ++i) {
        Label[static_cast<size_t>(i)] = new QLabel(this);
        Label[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    }

    Frame1 = new QGroupBox(this);
    paintFieldBackground(Frame1, vbColor(0xFFC0C0));
    Frame2 = new QGroupBox(Frame1);
    paintFieldBackground(Frame2, vbColor(kListFrameBack));
    Frame3 = new QGroupBox(this);
    paintFieldBackground(Frame3, vbColor(0xFFC0C0));

    tPath = new QLineEdit(Frame1);
    tPath->setReadOnly(true);
    // The list sits in Frame2, inside Frame1, so it gets the lighter list background.
    listKarten = new QListWidget(Frame2);
    listKarten->setObjectName(QStringLiteral("listKarten"));
    auto* frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(listKarten);
    chkVorschau = new QCheckBox(Frame1);
    cmdFillList = new QPushButton(Frame1);
    cmdCalibrate = new QPushButton(Frame1);
    cmdSpeichern = new QPushButton(Frame1);
    cmdSpeichern->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdSpeichern->setIconSize(QSize(32, 32));
    cmdSpeichern->setMinimumSize(56, 48);

    picMap = new QLabel(Frame1);
    picMap->setMinimumSize(360, 260);
    picMap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picMap->setScaledContents(true); // the preview fills the whole box, proportions or not
    paintFieldBackground(picMap, vbColor(0xFFFFFF));

    // Box and selector indexes follow EdgeEntry: 0 Unten and 1 Oben are latitudes with N/S, 2
    // Links and 3 Rechts are longitudes with E/W; selector index 1 (S or W) is the one EdgeEntry
    // reads as negative.
    for (size_t i = 0; i < 4; ++i) {
        tKarten[i] = new QLineEdit(Frame1);
        tKarten[i]->setAlignment(Qt::AlignCenter);
        tKarten[i]->setMaximumWidth(110);
        cmbLatLong[i] = new QComboBox(Frame1);
        if (i < 2)
            cmbLatLong[i]->addItems({QStringLiteral("N"), QStringLiteral("S")});
        else
            cmbLatLong[i]->addItems({QStringLiteral("E"), QStringLiteral("W")});
    }
    lblBreite = new QLabel(Frame1);
    lblHoehe = new QLabel(Frame1);
    for (QLabel* size : {lblBreite, lblHoehe}) {
        size->setFrameShape(QFrame::Panel);
        size->setFrameShadow(QFrame::Sunken);
        size->setMinimumWidth(80);
        size->setAlignment(Qt::AlignCenter);
        paintFieldBackground(size, vbColor(0xFFFFFF));
    }

    // The grid lists the names of the active charts; requeryActiveMaps binds it to activeCharts_.
    gridModel_ = new RecordsetGridModel({{QStringLiteral("Name"), QString(), true}}, this);
    gridMaps = new QTableView(Frame3);
    gridMaps->setModel(gridModel_);
    gridMaps->horizontalHeader()->setStretchLastSection(true);
    gridMaps->verticalHeader()->hide();
    gridMaps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridMaps->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* frame3Layout = new QVBoxLayout(Frame3);
    frame3Layout->addWidget(gridMaps);

    // An edge: caption, box and selector in a row, the example below.
    auto edge = [this](int box, int caption, int example) {
        auto* w = new QWidget(Frame1);
        auto* g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(Label[static_cast<size_t>(caption)], 0, 0, 1, 2);
        g->addWidget(tKarten[static_cast<size_t>(box)], 1, 0);
        g->addWidget(cmbLatLong[static_cast<size_t>(box)], 1, 1);
        g->addWidget(Label[static_cast<size_t>(example)], 2, 0, 1, 2);
        return w;
    };
    auto* edges = new QGridLayout;
    // The boxes frame the preview the way the edges frame a chart: Oben (box 1) above it, Links
    // (box 2) on its left, Rechts (box 3) on its right and Unten (box 0) below it.
    edges->addWidget(edge(1, 1, 11), 0, 1, Qt::AlignCenter);
    edges->addWidget(edge(2, 4, 6), 1, 0, Qt::AlignVCenter);
    edges->addWidget(picMap, 1, 1);
    edges->addWidget(edge(3, 3, 10), 1, 2, Qt::AlignVCenter);
    edges->addWidget(edge(0, 2, 5), 2, 1, Qt::AlignCenter);
    edges->setColumnStretch(1, 1);
    edges->setRowStretch(1, 1);

    auto* size = new QHBoxLayout;
    size->addWidget(Label[8]);
    size->addWidget(lblBreite);
    size->addSpacing(12);
    size->addWidget(Label[9]);
    size->addWidget(lblHoehe);
    size->addStretch(1);
    size->addWidget(cmdSpeichern);

    auto* left = new QVBoxLayout;
    left->addWidget(Label[7]);
    left->addWidget(tPath);
    left->addWidget(Frame2, 1);
    left->addWidget(chkVorschau);
    left->addWidget(cmdFillList);
    left->addWidget(cmdCalibrate);

    auto* middle = new QVBoxLayout;
    middle->addLayout(edges, 1);
    middle->addLayout(size);

    auto* frame1Layout = new QHBoxLayout(Frame1);
    frame1Layout->addLayout(left, 2);
    frame1Layout->addLayout(middle, 5);

    auto* top = new QHBoxLayout(this);
    top->addWidget(Frame1, 5);
    top->addWidget(Frame3, 1);

    // A press on another chart makes it current (shown at once); a click on the current chart's
    // name is listKarten_Click. A click on a tick is the tick alone: the tick shows its chart
    // and tells when the file failed, and the click reads nothing more (no second wait).
    connect(listKarten, &QListWidget::currentRowChanged, this, [this](int) {
        // Sets the flag so that the itemClicked signal of the same press skips listKarten_Click,
        // and the new chart is read only once.
        clickActedOn_ = true;
        guarded([&] { ShowMapData(); });
    });
    // A click on the chart that is already current changes no row, so the flag is still false (the
    // press cleared it in eventFilter) and the click reads that chart again.
    connect(listKarten, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (clickActedOn_)
            clickActedOn_ = false;
        else
            guarded([&] { listKarten_Click(); });
    });
    // Ticks changed by code are set under a QSignalBlocker, so only the pilot's tick reaches this
    // handler.
    connect(listKarten, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        clickActedOn_ = true;
        guarded([&] { listKarten_ItemCheck(listKarten->row(item)); });
    });
    connect(cmdFillList, &QPushButton::clicked, this, [this] { guarded([&] { FillMapList(); }); });
    connect(cmdSpeichern, &QPushButton::clicked, this,
            [this] { guarded([&] { cmdSpeichern_Click(); }); });
    connect(cmdCalibrate, &QPushButton::clicked, this,
            [this] { guarded([&] { cmdCalibrate_Click(); }); });
    connect(chkVorschau, &QCheckBox::toggled, this,
            [this](bool) { guarded([&] { chkVorschau_Click(); }); });
    for (QLineEdit* box : tKarten)
        box->installEventFilter(this);
    // Presses on the list viewport reach eventFilter before the list's own row and click signals,
    // which lets the flag be reset first.
    listKarten->viewport()->installEventFilter(this);
    // A list left without ticks by a held file is read by the pilot's next click or key
    // anywhere in the window; while the file is still held that click only tells so.
    readUnreadOnInput(
        this, windowAndControls(this), [this] { return MainConnection && !list_.isRead(); },
        [this] {
            // Reads the list again without dropping gone charts; answering isRead tells whether
            // the read succeeded this time.
            fillList(false);
            return list_.isRead();
        });
    // Only the pilot's choice reaches the hemispheres: the window writes the selectors quietly.
    for (size_t i = 0; i < 4; ++i)
        connect(cmbLatLong[i], &QComboBox::currentIndexChanged, this,
                [this, i](int index) { guarded([&] { hemispheres_.choose(i, index); }); });
}

bool frmCalibrate::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses count here: a box entered by keyboard keeps its colour until something else
    // repaints it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == listKarten->viewport())
            clickActedOn_ = false; // a new click in the list begins
        // A click into an edge box marks it as edited (light yellow) until the next save.
        for (QLineEdit* box : tKarten)
            if (watched == box)
                paintFieldBackground(box, vbColor(kNotSaved));
    }
    return MdiForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ life cycle

void frmCalibrate::Form_Load()
{
    // The preview tick is cleared with signals blocked, so chkVorschau_Click does not read a chart
    // before the list has been filled.
    tPath->setText(folderText());
    setEdgeColours(kNotSaved);
    for (QLineEdit* box : tKarten)
        box->clear();
    {
        const QSignalBlocker quiet(chkVorschau);
        chkVorschau->setChecked(false);
    }
    // The list is filled first so that the preview switch set next by LoadLatSettings has a
    // current chart to show.
    FillMapList();
    LoadLatSettings();
    SetLanguage();
}

void frmCalibrate::Form_Activate()
{
    // left_ is set only by Form_Deactivate, so the list is read here only when the pilot comes
    // back to the window, never on its first activation.
    SetLanguage();
    // Coming back reads the list that could not be read before, or that another window (the
    // two-point calibration) or another program changed meanwhile; the chart shown stays.
    if (left_ && !list_.isCurrent(MainConnection.get()))
        fillList(false);
    left_ = false;
}

void frmCalibrate::Form_Deactivate()
{
    // Remembers the current chart so that fillList can select it again after reading the list.
    lastChartName_ = currentChart();
    left_ = true;
}

// Stores the selectors as hemispheres_ holds them, together with the preview switch.
void frmCalibrate::Form_Unload()
{
    LatSettings settings;
    for (size_t i = 0; i < 4; ++i)
        settings.hemisphere[i] = hemispheres_.at(i);
    settings.preview = chkVorschau->isChecked() ? 1 : 0;
    // The window closes even when the file cannot be written; passOverUnsaved is only told why.
    if (!saveLatSettings(chartFolder() / "LatData.crm", settings))
        passOverUnsaved(chartFolder() / "LatData.crm",
                        "only the remembered selectors are lost; the window is closing");
}

void frmCalibrate::LoadLatSettings()
{
    // The remembered hemispheres are not shown: those of the chart on screen are its own, and
    // a chart never saved starts at N and E. The file keeps them for its format.
    const LatSettings settings = loadLatSettings(chartFolder() / "LatData.crm");
    // This call is not blocked: when it ticks the box, chkVorschau_Click runs and shows the
    // current chart with its preview.
    chkVorschau->setChecked(settings.preview == 1);
}

void frmCalibrate::SetLanguage()
{
    Label[1]->setText(pick("Breitengrad oben", "Latitude - Upper"));
    Label[2]->setText(pick("Breitengrad unten", "Latitude - Lower"));
    Label[3]->setText(pick("Längengrad rechts", "Longitude - Right"));
    Label[4]->setText(pick("Längengrad links", "Longitude - Left"));
    Label[5]->setText(pick("Bsp.: N 47°40': 47,4", "Exp.: N 47°40': 47.4"));
    Label[6]->setText(pick("Bsp: E 8° 50': 8,5", "Exp.: E 8°50': 8.5"));
    Label[7]->setText(pick("Kartenverzeichnis", "Map directory"));
    Label[8]->setText(pick("Breite", "Width"));
    Label[9]->setText(pick("Höhe", "Height"));
    Label[10]->setText(pick("Bsp.: E 9°30': 9,3", "Exp.: E 9°30': 9.3"));
    Label[11]->setText(pick("Bsp.: N 48°10': 48,1", "Exp.: N 48°10': 48.1"));
    chkVorschau->setText(pick("Kartenvorschau An", "Preview on"));
    cmdFillList->setText(pick("Karten aktualisieren", "Refresh Map List"));
    Frame1->setTitle(pick("Kartendaten", "Map Data"));
    Frame3->setTitle(pick("GPS Karten", "GPS Maps"));
    gridModel_->setCaption(0, pick("Kartendatei", "Maps"));
    setWindowTitle(pick("Kartendaten", "Map Data"));
    cmdCalibrate->setText(pick("Karte kalibrieren", "Calibrate map"));
}

// ------------------------------------------------------------------------------ the list

QString frmCalibrate::currentChart() const
{
    // An empty name means that no chart is current; callers then treat it as "no chart".
    const QListWidgetItem* item = listKarten->currentItem();
    return item ? item->text() : QString();
}

// Sets the tick from the list's stored state, with the list's signals blocked so
// listKarten_ItemCheck does not run again; an index outside the list does nothing.
void frmCalibrate::showTick(int item)
{
    QListWidgetItem* row = listKarten->item(item);
    if (!row)
        return;
    const QSignalBlocker quiet(listKarten);
    row->setCheckState(list_.active(item) ? Qt::Checked : Qt::Unchecked);
}

// The grid is bound again even after a failed read, so it keeps showing the rows read last.
void frmCalibrate::requeryActiveMaps()
{
    // When it fails the active charts stay as read last; the next change reads them again.
    if (MainConnection)
        guarded([&] { activeCharts_.reread(*MainConnection); });
    gridModel_->bind(&activeCharts_.rows());
}

// Rebuilds every item with the list's signals blocked, so neither clear nor setCurrentRow runs
// ShowMapData or a tick handler; callers must show the chart themselves. `current` is selected
// again by name, or else the first chart.
void frmCalibrate::showList(const QString& current)
{
    {
        const QSignalBlocker quiet(listKarten);
        listKarten->clear();
        for (int i = 0; i < static_cast<int>(list_.names().size()); ++i) {
            auto* item = new QListWidgetItem(
                QString::fromStdString(list_.names()[static_cast<size_t>(i)]), listKarten);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(list_.active(i) ? Qt::Checked : Qt::Unchecked);
        }
        const int found = list_.indexOf(current.toStdString());
        if (listKarten->count() > 0)
            listKarten->setCurrentRow(found >= 0 ? found : 0);
    }
    if (list_.isRead()) // else the file failed just now: the grid stays as read last
        requeryActiveMaps();
}

void frmCalibrate::FillMapList()
{
    fillList(true);
}

// When no chart is current, the name kept by Form_Deactivate or an earlier fill is selected again.
void frmCalibrate::fillList(bool dropGone)
{
    if (!currentChart().isEmpty())
        lastChartName_ = currentChart();
    const std::optional<DbError> unread = list_.read(MainConnection.get(), chartFolder(), dropGone);
    showList(lastChartName_);
    // The folder cannot be listed: told once, with the folder's path.
    if (!list_.listed())
        MsgBox(pick("Das Kartenverzeichnis kann nicht gelesen werden:\n",
                    "The map directory cannot be read:\n") +
                   folderText(),
               pick("Kartendaten", "Map Data"));
    if (unread) {
        // The ticks are unknown: the list shows the folder without them, and says so once.
        MsgBox(
            withDataFault(pick("Die aktiven Karten konnten nicht gelesen werden; die Liste zeigt "
                               "die Karten ohne Häkchen.",
                               "The active maps could not be read; the list shows the maps "
                               "without ticks."),
                          *unread),
            pick("Datenfehler", "Data error"));
        // Only the image and size are shown; the boxes stay empty, since the row is unknown.
        // Returning here keeps ShowMapData from reading and reporting a second time.
        showStoredChart(listKarten->currentRow(), false);
        return;
    }
    ShowMapData();
}

// Reads the list only when it has not been read yet. On success the list is rebuilt, keeping its
// current chart; on failure it is left as shown, and the error is handed back so the caller
// reports it once.
std::optional<DbError> frmCalibrate::listReadFirst()
{
    if (list_.isRead())
        return std::nullopt;
    const QString current = currentChart();
    std::optional<DbError> unread = list_.read(MainConnection.get(), chartFolder(), false);
    if (!unread)
        showList(current);
    return unread;
}

void frmCalibrate::listKarten_Click()
{
    clickActedOn_ = false;
    ShowMapData();
}

// `item` is the row whose tick changed, and its check state is already the pilot's new one.
void frmCalibrate::listKarten_ItemCheck(int item)
{
    QListWidgetItem* row = listKarten->item(item);
    if (!row)
        return;
    const bool wanted = row->checkState() == Qt::Checked; // the state the pilot clicked
    const QString name = row->text();
    // Without a database the tick goes back to what the list holds.
    if (!MainConnection) {
        showTick(item);
        return;
    }
    // The list may be read and rebuilt here, so the chart's index is looked up again by its name.
    std::optional<DbError> failed = listReadFirst();
    item = list_.indexOf(name.toStdString());
    if (item < 0)
        return; // the image is gone: the list read now no longer has it
    CheckOutcome outcome;
    if (!failed) {
        // The chart whose box changed is the one concerned, with its edges as stored.
        if (listKarten->currentRow() != item) {
            const QSignalBlocker quiet(listKarten);
            listKarten->setCurrentRow(item);
        }
        showStoredChart(item, true);
        try {
            outcome = setChartActive(*MainConnection, name.toStdString(), list_.stored(item),
                                     wanted, currentEntry());
        } catch (const DbError& e) {
            failed = e;
        }
    }
    if (failed) {
        // The file failed, not the edges: the pilot's entry is not blamed.
        MsgBox(withDataFault(pick("Die Änderung konnte nicht gespeichert werden.",
                                  "The change could not be saved."),
                             *failed),
               pick("Datenfehler", "Data error"));
        // The row no longer matches what was shown, so the whole list is read as it is now; other
        // failures only set the tick back.
        if (failed->fault() == DataFault::Changed)
            fillList(false); // the file as it is now
        else
            showTick(item);
        return;
    }
    if (outcome.refused) {
        dataError(outcome.nameTooLong);
        showTick(item);
        return;
    }
    // Keeps the list's copy of the row in step with what was written, so the next tick or save
    // compares against it.
    list_.rereadAfterWrite(*MainConnection, item, wanted);
    showTick(item);
    // The boxes turn blue only for a valid entry, since only then did setChartActive store the
    // edges with the tick.
    if (validateEdgeEntry(currentEntry()))
        setEdgeColours(kSaved);
    requeryActiveMaps();
}

// ------------------------------------------------------------------------------ edges

void frmCalibrate::setEdgeColours(uint32_t bgr)
{
    for (size_t i = 0; i < 4; ++i) {
        paintFieldBackground(tKarten[i], vbColor(bgr));
        paintFieldBackground(cmbLatLong[i], vbColor(bgr));
    }
}

// Clearing widthPx_ and heightPx_ makes validateEdgeEntry refuse a save until a header size has
// been read for this chart.
void frmCalibrate::emptyEdgesAndSize()
{
    widthPx_.reset();
    heightPx_.reset();
    lblBreite->clear();
    lblHoehe->clear();
    showEdges({});
}

// An empty edge clears its box. Boxes show magnitudes in the user's decimal mark (47.4 becomes
// "47,4" with ','), while the signs go to hemispheres_ and are shown on the selectors quietly.
void frmCalibrate::showEdges(const std::array<std::optional<double>, 4>& edges)
{
    hemispheres_.showChart(edges);
    showHemispheres();
    for (size_t i = 0; i < 4; ++i) {
        if (edges[i])
            tKarten[i]->setText(QString::fromStdString(edgeText(*edges[i], userDecimalMark())));
        else
            tKarten[i]->clear();
    }
}

void frmCalibrate::showHemispheres()
{
    for (size_t i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(cmbLatLong[i]);
        cmbLatLong[i]->setCurrentIndex(hemispheres_.at(i));
    }
}

// The boxes are taken as typed, but each sign comes from hemispheres_, not from the selector
// widgets.
EdgeEntry frmCalibrate::currentEntry() const
{
    EdgeEntry entry;
    for (size_t i = 0; i < 4; ++i) {
        entry.boxes[i] = tKarten[i]->text().toStdString();
        entry.hemisphere[i] = hemispheres_.at(i);
    }
    entry.widthPx = widthPx_;
    entry.heightPx = heightPx_;
    return entry;
}

// A too-long name gets its own message under the same title as the edge error.
void frmCalibrate::dataError(bool nameTooLong)
{
    const EdgeMessage message = edgeDataError(Language);
    if (nameTooLong) {
        MsgBox(QString::fromStdString(nameTooLongMessage(NameKind::Chart, Language)),
               QString::fromStdString(message.title));
        return;
    }
    MsgBox(QString::fromStdString(message.text), QString::fromStdString(message.title));
}

// The image is read at the preview's size; when it cannot be read, the preview stays empty.
void frmCalibrate::showPreview(const QString& name)
{
    picMap->clear();
    // Stretched over the whole preview, as the chart has always been previewed, without
    // keeping its proportions.
    const QImage image = readChartImage(chartFolder() / name.toStdString(), picMap->size());
    if (image.isNull())
        return;
    picMap->setPixmap(QPixmap::fromImage(image));
}

// When the list cannot be read, only the image and size are shown and showChart is not tried;
// either failure produces a single message.
void frmCalibrate::ShowMapData()
{
    // The first read that fails ends the action's reading; it is told once.
    std::optional<DbError> unread = listReadFirst();
    if (unread)
        showStoredChart(listKarten->currentRow(), false);
    else
        unread = showChart();
    if (unread)
        MsgBox(withDataFault(pick("Die Daten der Karte konnten nicht gelesen werden.",
                                  "The map data could not be read."),
                             *unread),
               pick("Datenfehler", "Data error"));
}

// Reads the current chart's row again and updates its tick. When that fails, the edges are shown
// from the list's copy only if the list itself was read.
std::optional<DbError> frmCalibrate::showChart()
{
    const int item = listKarten->currentRow();
    if (MainConnection) {
        try {
            list_.rereadChart(*MainConnection, item);
            showTick(item);
        } catch (const DbError& e) {
            // Neither the row's edges nor the calibration file's: which of them holds is
            // unknown, unless the list read the row.
            showStoredChart(item, list_.isRead());
            requeryActiveMaps();
            return e;
        }
    }
    showStoredChart(item, true);
    requeryActiveMaps();
    return std::nullopt;
}

// `known` tells whether the stored data may be shown. When false, only the size and preview are
// shown. A known row fills the boxes in blue; a known chart without a row gets yellow boxes,
// filled from its calibration file when that can be read.
void frmCalibrate::showStoredChart(int item, bool known)
{
    // Nothing of the chart shown before may stay: its size, edges or hemispheres would be
    // stored under this one.
    emptyEdgesAndSize();
    const QString name = currentChart();
    if (name.isEmpty() || item < 0) {
        picMap->clear();
        setEdgeColours(kNotSaved);
        return;
    }
    // When the header gives no size, the size stays empty and a save is refused; only a bad JPEG
    // is reported.
    const ImageHeaderResult size = ImageHeaderSize(chartFolder() / name.toStdString());
    if (size.hasSize()) {
        widthPx_ = size.width;
        heightPx_ = size.height;
        lblBreite->setText(QString::number(size.width));
        lblHoehe->setText(QString::number(size.height));
    } else if (size.status == ImageHeaderResult::Status::BadJpeg) {
        MsgBox(QStringLiteral("Fehler im Bild"));
    }

    if (chkVorschau->isChecked())
        showPreview(name);

    const std::optional<StoredChart>& row = list_.stored(item);
    if (known && row) {
        setEdgeColours(kSaved);
        const ChartRow& v = row->values;
        // ChartRow's south, north, west and east edges map to Unten, Oben, Links and Rechts, the
        // box order.
        showEdges({v.southDDMM, v.northDDMM, v.westDDMM, v.eastDDMM});
        return;
    }
    setEdgeColours(kNotSaved);
    if (!known)
        return;
    // The file is Karten/<name>.crm, as in demo.bmp -> Karten/demo.crm.
    const auto file = readCalibrationFile(calibrationFilePath(chartFolder(), name.toStdString()));
    if (file)
        showEdges({(*file)[0], (*file)[1], (*file)[2], (*file)[3]});
}

// Turning the preview on reads the whole chart again rather than just its image.
void frmCalibrate::chkVorschau_Click()
{
    if (chkVorschau->isChecked())
        ShowMapData();
    else
        picMap->clear();
}

// Returns true only when both the row and the calibration file were stored; takeTwoPointEdges
// passes this result on.
bool frmCalibrate::cmdSpeichern_Click()
{
    std::optional<DbError> failed = listReadFirst();
    const QString name = currentChart();
    const auto chart = validateEdgeEntry(currentEntry());
    // An invalid entry, no current chart or no database is reported as a data error, before any
    // read failure.
    if (name.isEmpty() || !chart || !MainConnection) {
        dataError();
        return false;
    }
    // The boxes are rewritten as validated, e.g. "47.40" typed becomes "47,4" with ','; this
    // happens before the save, so it stays even when the save fails.
    for (size_t i = 0; i < 4; ++i)
        tKarten[i]->setText(QString::fromStdString(edgeText(chart->edges[i], userDecimalMark())));
    SaveOutcome outcome = SaveOutcome::Saved;
    // When the list could not be read, nothing is written and the read error is reported instead.
    if (!failed) {
        try {
            outcome = saveChart(*MainConnection, chartFolder(), name.toStdString(),
                                list_.stored(listKarten->currentRow()), *chart);
        } catch (const DbError& e) {
            failed = e;
        }
    }
    if (failed) {
        MsgBox(withDataFault(pick("Die Karte konnte nicht in die Datenbank geschrieben werden: ",
                                  "The map could not be written to the database: ") +
                                 name,
                             *failed),
               pick("Datenfehler", "Data error"));
        if (failed->fault() == DataFault::Changed)
            fillList(false); // the file as it is now
        return false;
    }
    if (outcome == SaveOutcome::NameTooLong) {
        dataError(true);
        return false;
    }
    // The row was left unchanged, and the message carries the reason why the file could not be
    // written.
    if (outcome == SaveOutcome::FileNotWritten) {
        const std::filesystem::path file = calibrationFilePath(chartFolder(), name.toStdString());
        MsgBox(QString::fromStdString(withUnsavedReason(
                   pick("Die Kalibrierungsdatei kann nicht geschrieben werden; die Karte wurde "
                        "nicht gespeichert:\n",
                        "The calibration file cannot be written; the map was not saved:\n")
                           .toStdString() +
                       file.string(),
                   file, Language)),
               pick("Datenfehler", "Data error"));
        return false;
    }
    setEdgeColours(kSaved);
    const int item = listKarten->currentRow();
    // The chart's Active state is passed unchanged, since saveChart keeps an existing row's
    // Active.
    list_.rereadAfterWrite(*MainConnection, item, list_.active(item)); // what a tick compares
    requeryActiveMaps();
    return true;
}

// The edges are expected in Unten, Oben, Links, Rechts order, already signed.
bool frmCalibrate::takeTwoPointEdges(const CalibrationResult& edges)
{
    const std::array<double, 4> values = {edges.unten, edges.oben, edges.links, edges.rechts};
    // The computed edges are signed: the two-point window gave each typed magnitude the
    // hemisphere shown for its edge, and took typed signs as typed.
    hemispheres_.takeSigns(values);
    showHemispheres();
    // The boxes get magnitudes only; the signs were just handed to hemispheres_.
    for (size_t i = 0; i < 4; ++i)
        tKarten[i]->setText(QString::fromStdString(edgeText(values[i], userDecimalMark())));
    // The row keeps Active with the new edges; the save reads the grid again.
    return cmdSpeichern_Click();
}

// ------------------------------------------------------------------------------ two points

void frmCalibrate::cmdCalibrate_Click()
{
    // A chart must be selected, since the two-point window works on its image.
    const QString name = currentChart();
    if (name.isEmpty()) {
        MsgBox(pick("Bitte zuerst eine Karte in der Liste auswählen.",
                    "Please choose a map in the list first."),
               pick("Karte kalibrieren", "Calibrate map"));
        return;
    }
    const auto cannotOpen = [&name] {
        MsgBox(pick("Die Karte kann nicht geladen werden: ", "The map cannot be loaded: ") + name,
               pick("Karte kalibrieren", "Calibrate map"));
    };
    // A bad JPEG is reported here, and the window then refuses to open it because the header gave
    // no usable size.
    const ImageHeaderResult header = ImageHeaderSize(chartFolder() / name.toStdString());
    if (header.status == ImageHeaderResult::Status::BadJpeg)
        MsgBox(pick("Fehler im Bild", "Error in picture"));
    if (!header.hasSize() || header.width <= 0 || header.height <= 0) {
        cannotOpen();
        return;
    }
    // The whole image once per opening, as stored, so its size is the header's.
    const QImage image = readChartImage(chartFolder() / name.toStdString());
    if (image.isNull()) {
        cannotOpen();
        return;
    }
    // The two-point window gets the chart, its full image, the header size and hemispheres_, and
    // its result comes back through takeTwoPointEdges, whose save outcome is returned to it.
    frmCalRect& window = forms().get<frmCalRect>();
    window.InitializeData(
        name, image, header.width, header.height, hemispheres_,
        [this](const CalibrationResult& edges) { return takeTwoPointEdges(edges); });
    forms().showModal(window);
}

} // namespace tv
