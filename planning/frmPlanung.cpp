/*
 * The planning window: it builds its controls in code, ties their signals, keys and clicks to
 * handlers, and shows routes, route points, waypoints, categories and a chart from the main data
 * file in three grids, two boxes and a map. The constructor calls buildControls, then
 * wireControls, then places the children by object name. Form_Load opens the data and binds the
 * grids; each Form_Activate marks the lists unread and calls readUnread; Form_Deactivate saves the
 * settings and the map view, and the next activation restores that view. Most handlers run through
 * act, which reads any list left unread again, silently, once the handler is done. syncing_ keeps
 * programmatic row moves in syncGrid from coming back as the pilot's picks.
 */
#include "planning/frmPlanung.h"

#include "airspace/AirspacePainter.h"
#include "core/Categories.h"
#include "core/HandlerGuard.h"
#include "core/Variablen.h"
#include "core/forms/KeyUp.h"
#include "core/forms/MsgBox.h"
#include "core/forms/ReadOnInput.h"
#include "core/forms/RecordsetGridModel.h"
#include "map/ChartImage.h"
#include "map/ChartRow.h"
#include "map/PictureBox.h"
#include "planning/PlanLayout.h"
#include "planning/PlanSettings.h"
#include "planning/PlanText.h"
#include "planning/RouteName.h"
#include "planning/WaypointList.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/PilotAction.h"
#include "platform/ProgramFolder.h"
#include "route/RouteData.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace tv {

namespace {

// The first entry of the category box, and the category the waypoint list shows before any other
// is chosen; SetLanguage does not translate it.
const QString kAllWaypoints = QStringLiteral("Alle Wegpunkte");

// The colour keeps red in its lowest byte, green in the next and blue in the third, and bits above
// these are dropped; e.g. 0x800000 gives red 00, green 00 and blue 80, so "#000080", and 0xFFC0C0
// gives "#c0c0ff".
QString cssColour(uint32_t c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Sets the widget's whole style sheet, so any sheet it had before is replaced; the text colour is
// written only when fore is given.
void colour(QWidget* w, uint32_t back, std::optional<uint32_t> fore = std::nullopt)
{
    QString sheet = QStringLiteral("background-color: %1;").arg(cssColour(back));
    if (fore)
        sheet += QStringLiteral(" color: %1;").arg(cssColour(*fore));
    w->setStyleSheet(sheet);
}

// The map reports double clicks besides the picture box's mouse events.
class PlanMapBox : public PictureBox
{
public:
    using PictureBox::PictureBox;
    // Empty until wireControls sets it, so a double click before then runs only the base handling.
    std::function<void()> dblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The picture box's own handling runs first, then the extra callback.
        PictureBox::mouseDoubleClickEvent(event);
        if (dblClick)
            dblClick();
    }
};

} // namespace

// The order matters: wireControls needs the controls that buildControls makes, and the designed
// places find each control by its object name, skipping any name that has no child.
frmPlanung::frmPlanung()
{
    setObjectName(QStringLiteral("frmPlanung"));
    setWindowTitle(QStringLiteral("Planung"));
    buildControls();
    wireControls();
    for (const ControlPlace& p : planDesignedPlaces()) {
        if (auto* w = findChild<QWidget*>(p.name))
            w->setGeometry(p.rect);
    }
    resize(945, 527);
    // The map's drawing surface is sized to the picture box only after the box has its geometry.
    map_.resize(picMap->width(), picMap->height());
}

void frmPlanung::buildControls()
{
    // The navy back colour of the window itself; a style sheet would reach every child.
    QPalette navy = palette();
    navy.setColor(QPalette::Window, vbColor(0x800000));
    setPalette(navy);
    setAutoFillBackground(true);
    // Every helper gives its control an object name, because the constructor and Form_Resize place
    // controls by that name.
    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name, const QString& text = QString()) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const char* name, uint32_t back) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        colour(b, back);
        return b;
    };
    auto grid = [this](const char* name) {
        auto* g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->verticalHeader()->setDefaultSectionSize(18);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };

    auto* mapBox = new PlanMapBox(this, 0xFFC0C0);
    mapBox->setObjectName(QStringLiteral("picMap"));
    // Click focus lets the map take the keys that picMap_KeyUp handles; mouse tracking delivers
    // moves even when no button is held.
    mapBox->setFocusPolicy(Qt::ClickFocus);
    mapBox->setMouseTracking(true);
    picMap = mapBox;
    // The map draws on the picture box's surface, so it can only be made after picMap exists.
    map_ = PlanMap(&picMap->surface());
    // A child of the map, so it lies over the chart; it stays hidden until showAirspaceBox makes
    // it visible.
    tLR = new QLineEdit(picMap);
    tLR->setObjectName(QStringLiteral("tLR"));
    tLR->setAlignment(Qt::AlignCenter);
    tLR->setReadOnly(true);
    colour(tLR, 0x80FFFF);
    tLR->hide();

    cmbMaps = new QComboBox(this);
    cmbMaps->setObjectName(QStringLiteral("cmbMaps"));
    cmbMaps->setEditable(true);
    // Typed text is never added to the list; wireControls handles the return key instead.
    cmbMaps->setInsertPolicy(QComboBox::NoInsert);
    SlideMap = new QSlider(Qt::Horizontal, this);
    SlideMap->setObjectName(QStringLiteral("SlideMap"));
    SlideMap->setRange(MapView::kSliderMin, MapView::kSliderMax);
    SlideMap->setValue(0);
    cmdMessen = button("cmdMessen", 0x00FFFF);
    picMessen = button("picMessen", 0x0080FF);
    picMessen->hide();

    const uint32_t readOut = 0xFFC0C0;
    lblDistanz = label("lblDistanz");
    lblKurs = label("lblKurs");
    lblLatx = label("lblLatx");
    lblNS = label("lblNS");
    lblLongx = label("lblLongx");
    lblEW = label("lblEW");
    for (QLabel* l : {lblDistanz, lblKurs, lblLatx, lblNS, lblLongx, lblEW})
        colour(l, readOut);
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label5 = label("Label5");
    Label6 = label("Label6");
    Label7 = label("Label7");
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(cssColour(0x00FFFF)));

    cmdshowRoute = button("cmdshowRoute", 0xFFC0C0);
    picShowRoute = button("picShowRoute", 0xFFC0C0);
    picShowRoute->hide();
    // A child of picShowRoute that lets mouse events through, so a click on the distance text
    // still reaches the button.
    lblRouteDistanz = new QLabel(picShowRoute);
    lblRouteDistanz->setObjectName(QStringLiteral("lblRouteDistanz"));
    lblRouteDistanz->setAlignment(Qt::AlignCenter);
    lblRouteDistanz->setGeometry(0, 0, 90, 26);
    lblRouteDistanz->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Only indices 1 to 3 are created, and every loop over the boxes runs from 1 to 3.
    tWaypoint[1] = edit("tWaypoint1");
    tWaypoint[2] = edit("tWaypoint2");
    tWaypoint[3] = edit("tWaypoint3");
    for (int i = 1; i <= 3; ++i)
        colour(tWaypoint[static_cast<size_t>(i)], 0x80FFFF);
    // The hemisphere boxes hold only their two letters: a click toggles them.
    tNS = edit("tNS", QStringLiteral("N"));
    tEW = edit("tEW", QStringLiteral("E"));
    for (QLineEdit* e : {tNS, tEW}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        colour(e, readOut);
    }
    Label11 = label("Label11");
    // The caption text is replaced by SetLanguage and cleared by a double click.
    tquickfind = edit("tquickfind", QStringLiteral("Schnellsuche"));
    colour(tquickfind, 0x80FFFF);
    cmbKat = new QComboBox(this);
    cmbKat->setObjectName(QStringLiteral("cmbKat"));
    colour(cmbKat, readOut);
    // A read-only box over the category list that shows the chosen category; a click hides it, and
    // a pick or focus loss shows it again.
    tKat = edit("tKat");
    tKat->setReadOnly(true);
    colour(tKat, readOut);
    lblCount = label("lblCount");
    lblCount->setAlignment(Qt::AlignCenter);
    lblCount->setStyleSheet(QStringLiteral("color: %1;").arg(cssColour(0x00FFFF)));

    cmdPrev = button("cmdPrev", 0xFF00FF);
    cmdNext = button("cmdNext", 0xFF00FF);
    cmdPrev->setText(QStringLiteral("<"));
    cmdNext->setText(QStringLiteral(">"));
    cmdNew = button("cmdNew", 0x00FF00);
    cmdChange = button("cmdChange", 0x0080FF);
    cmdDelete = button("cmdDelete", 0x0000FF);
    cmdNewRoute = button("cmdNewRoute", 0x00FF00);
    cmdRouteDelete = button("cmdRouteDelete", 0x0000FF);
    cmdAddwaypoint = button("cmdAddwaypoint", 0x00FF00);
    cmdDeleteWaypoint = button("cmdDeleteWaypoint", 0x0000FF);
    cmdNew->setText(QStringLiteral("+"));
    cmdChange->setText(QStringLiteral("~"));
    cmdDelete->setText(QStringLiteral("-"));
    cmdNewRoute->setText(QStringLiteral("+"));
    cmdRouteDelete->setText(QStringLiteral("-"));
    cmdAddwaypoint->setText(QStringLiteral("+"));
    cmdDeleteWaypoint->setText(QStringLiteral("-"));
    cmdMessen->setText(QStringLiteral("NM"));
    picMessen->setText(QStringLiteral("NM"));

    gridWaypoints = grid("gridWaypoints");
    gridRoute = grid("gridRoute");
    gridPoints = grid("gridPoints");
    // Each column gives its recordset field and then its caption; the leading spaces in the
    // captions are kept as part of the text.
    waypointsModel_ =
        new RecordsetGridModel({{QStringLiteral("Name"), QStringLiteral("             Name")},
                                {QStringLiteral("Lat"), QStringLiteral(" Breitengrad")},
                                {QStringLiteral("Long"), QStringLiteral(" Längengrad")}},
                               this);
    routeModel_ =
        new RecordsetGridModel({{QStringLiteral("Nummer"), QStringLiteral(" Nr"), true},
                                {QStringLiteral("Name"), QStringLiteral("         Strecke")}},
                               this);
    pointsModel_ =
        new RecordsetGridModel({{QStringLiteral("Nummer"), QStringLiteral(" Nr"), true},
                                {QStringLiteral("Name"), QStringLiteral("    Streckenpunkt")}},
                               this);
    gridWaypoints->setModel(waypointsModel_);
    gridRoute->setModel(routeModel_);
    gridPoints->setModel(pointsModel_);
    gridRoute->setColumnWidth(0, 40);
    gridPoints->setColumnWidth(0, 40);
    // The name takes what the two positions leave of the list's width.
    gridWaypoints->horizontalHeader()->setStretchLastSection(false);
    gridWaypoints->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Runs after the model is set, since the section size hints come from the model's captions.
    fitWaypointColumns();
}

// The latitude and longitude columns are as wide as their caption, in the window's language, or
// as the widest position they show, whichever is wider, so no caption and no position is cut.
void frmPlanung::fitWaypointColumns()
{
    QHeaderView* header = gridWaypoints->horizontalHeader();
    // The width of a sample position plus 12 pixels; e.g. with a caption hint of 90 and a sample
    // width of 70, the column gets max(90, 82) = 90.
    const int position =
        gridWaypoints->fontMetrics().horizontalAdvance(QStringLiteral("-179.5959")) + 12;
    for (const int column : {1, 2})
        header->resizeSection(column, std::max(header->sectionSizeHint(column), position));
}

// Runs the handler under guarded, then calls readUnread(false), so a list the handler left unread
// is read again without a message to the pilot.
template <class F> void frmPlanung::act(F&& handler)
{
    guarded([&] {
        handler();
        readUnread(false);
    });
}

void frmPlanung::wireControls()
{
    auto* mapBox = static_cast<PlanMapBox*>(picMap);
    mapBox->onMouseDown(
        [this](int b, int, double x, double y) { guarded([&] { picMap_MouseDown(b, x, y); }); });
    mapBox->onMouseMove(
        [this](int b, int, double x, double y) { guarded([&] { picMap_MouseMove(b, x, y); }); });
    mapBox->dblClick = [this] { guarded([this] { picMap_DblClick(); }); };
    // Keys act on their release, and only when their press began in the same control.
    onKeyUp(picMap, [this](int key) { act([&] { picMap_KeyUp(key); }); });
    onKeyUp(tquickfind, [this](int key) { guarded([&] { tquickfind_KeyUp(key); }); });
    onKeyUp(gridWaypoints, [this](int key) { act([&] { gridWaypoints_KeyUp(key); }); });
    for (int i = 1; i <= 3; ++i) {
        onKeyUp(tWaypoint[static_cast<size_t>(i)],
                [this, i](int key) { act([&] { tWaypoint_KeyUp(i, key); }); });
    }
    onKeyUp(tNS, [this](int key) { act([&] { tNS_KeyUp(key); }); });
    onKeyUp(tEW, [this](int key) { act([&] { tEW_KeyUp(key); }); });

    connect(cmbMaps, &QComboBox::textActivated, this,
            [this](const QString& name) { act([&] { cmbMaps_Click(name); }); });
    // A typed name that is no chart: the first active chart (a listed name comes as a pick).
    connect(cmbMaps->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = cmbMaps->lineEdit()->text();
        if (cmbMaps->findText(typed, Qt::MatchFixedString) < 0)
            act([&] { cmbMaps_Click(typed); });
    });
    connect(SlideMap, &QSlider::valueChanged, this,
            [this] { guarded([this] { SlideMap_Change(); }); });
    // Lets filterEvent take the slider's mouse release before the slider does.
    SlideMap->installEventFilter(this);
    connect(cmdMessen, &QPushButton::clicked, this, [this] { act([this] { cmdMessen_Click(); }); });
    connect(picMessen, &QPushButton::clicked, this, [this] { act([this] { picMessen_Click(); }); });
    connect(cmdshowRoute, &QPushButton::clicked, this,
            [this] { act([this] { cmdshowRoute_Click(); }); });
    connect(picShowRoute, &QPushButton::clicked, this,
            [this] { act([this] { picShowRoute_Click(); }); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { act([this] { cmdNew_Click(); }); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { act([this] { cmdChange_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { act([this] { cmdDelete_Click(); }); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { act([this] { cmdNext_Click(); }); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { act([this] { cmdPrev_Click(); }); });
    connect(cmdNewRoute, &QPushButton::clicked, this,
            [this] { act([this] { cmdNewRoute_Click(); }); });
    connect(cmdRouteDelete, &QPushButton::clicked, this,
            [this] { act([this] { cmdRouteDelete_Click(); }); });
    connect(cmdAddwaypoint, &QPushButton::clicked, this,
            [this] { act([this] { cmdAddwaypoint_Click(); }); });
    connect(cmdDeleteWaypoint, &QPushButton::clicked, this,
            [this] { act([this] { cmdDeleteWaypoint_Click(); }); });
    // After a pick the overlay box covers the list again.
    connect(cmbKat, qOverload<int>(&QComboBox::activated), this, [this] {
        act([this] { cmbKat_Click(); });
        tKat->show();
    });
    std::vector<QWidget*> watched{tNS,          tEW,          tKat,         tquickfind,
                                  tWaypoint[1], tWaypoint[2], tWaypoint[3], gridWaypoints,
                                  cmbKat,       cmbMaps,      picMap};
    for (QTableView* grid : {gridWaypoints, gridRoute, gridPoints})
        watched.push_back(grid->viewport());
    for (QWidget* w : watched)
        w->installEventFilter(this);
    // A list, box or map that could not be read is read by the pilot's next click or key in
    // the window (a box when the pilot opens it).
    readUnreadOnInput(
        this, watched,
        [this] {
            // Any unread list, box or chart is enough to make the pilot's input start a read.
            return routes_.stale() || waypointsUnread() || chart_.unread() || categoriesUnread_;
        },
        [this] {
            // Reads with tell set, so a failure is reported to the pilot.
            readUnread(true);
            return true;
        });

    // The pilot picks a row (a click in any column, or the keys): the logic takes that row as
    // current, then the row change handler shows it.
    auto follow = [this](QTableView* grid, RecordsetGridModel* model, auto choose) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, model, choose](const QModelIndex& now) {
                    // Programmatic moves from syncGrid and a grid with no bound recordset do not
                    // count as a pick.
                    if (syncing_ || !now.isValid() || !model->recordset())
                        return;
                    // The view row is turned into a bookmark of the recordset before the logic
                    // takes it as current.
                    act([&] { choose(model->bookmarkAt(now.row())); });
                });
    };
    // Header clicks: the first column of the route grids orders by Nummer, the waypoint list
    // keeps its order by name and only marks its current row again.
    auto sortByNumber = [this](QTableView* grid, RecordsetGridModel* model, auto sort) {
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, grid, model, sort](int column) {
                    guarded([&] {
                        // Only column 0 sorts; rebinding the same recordset refreshes the model,
                        // and syncGrid marks the current row again.
                        if (column == 0)
                            (routes_.*sort)();
                        model->bind(model->recordset());
                        syncGrid(grid, model);
                    });
                });
    };
    sortByNumber(gridRoute, routeModel_, &PlanRoutes::sortRoutesByNumber);
    sortByNumber(gridPoints, pointsModel_, &PlanRoutes::sortPointsByNumber);
    connect(gridWaypoints->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { guarded([this] { syncWaypointGrid(); }); });
    follow(gridWaypoints, waypointsModel_, [this](Recordset::BookmarkId row) {
        waypointsRS.SetBookmark(row);
        gridWaypoints_RowColChange();
    });
    follow(gridRoute, routeModel_, [this](Recordset::BookmarkId row) { chooseRoute(row); });
    follow(gridPoints, pointsModel_, [this](Recordset::BookmarkId row) {
        routes_.choosePoint(row);
        gridPoints_RowColChange();
    });

    // The check's value is always passed on; a message, when present, brings its text and title to
    // the pilot.
    waypointsModel_->setCellCheck([](int, const GridColumn& c, const QString& text) {
        const CellCheck check = checkWaypointCell(c.field, text, Language);
        GridCellVerdict v;
        v.value = check.value;
        if (check.message) {
            v.message = check.message->text;
            v.title = check.message->title;
        }
        return v;
    });
    // A message from checkRouteName rejects the text and leaves the value empty; otherwise the
    // text itself is stored.
    auto nameCheck = [](NameKind kind, int, const GridColumn&, const QString& text) {
        GridCellVerdict v;
        if (const auto m = checkRouteName(text.toStdString(), Language, kind)) {
            v.message = QString::fromStdString(m->text);
            v.title = QString::fromStdString(m->title);
        } else {
            v.value = Value(text.toStdString());
        }
        return v;
    };
    // bind_front fixes the kind, so route names and route point names share one check.
    routeModel_->setCellCheck(std::bind_front(nameCheck, NameKind::Route));
    pointsModel_->setCellCheck(std::bind_front(nameCheck, NameKind::RoutePoint));
    // A stored waypoint cell updates the boxes and centres the map on that waypoint.
    waypointsModel_->onCellStored([this](int, int) {
        ShowWaypoint();
        CenterOnWaypoint();
    });
    // A changed route point name is drawn on the map at once.
    pointsModel_->onCellStored([this](int, int) { RedrawMap(); });
}

bool frmPlanung::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    // When guarded stops the handler, handled stays false and the base filter still runs.
    guarded([&] { handled = filterEvent(watched, event); });
    return handled || MdiForm::eventFilter(watched, event);
}

// Clicks and double clicks of the controls that have no signal of their own.
bool frmPlanung::filterEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Releases are also passed on to the control (false is returned), except on the slider.
    if (type == QEvent::MouseButtonRelease) {
        if (watched == tNS)
            tNS_Click();
        else if (watched == tEW)
            tEW_Click();
        else if (watched == tKat)
            tKat->hide(); // uncovers the category list
        else if (watched == SlideMap)
            SlideMap_MouseUp(static_cast<QMouseEvent*>(event)->position().x());
        if (watched == SlideMap)
            return true; // the click rule sets the value, not the slider's own paging
    } else if (type == QEvent::MouseButtonDblClick) {
        // A double click empties the quick find box or whichever waypoint box was clicked.
        if (watched == tquickfind) {
            tquickfind->clear();
        } else {
            for (int i = 1; i <= 3; ++i)
                if (watched == tWaypoint[static_cast<size_t>(i)])
                    tWaypoint[static_cast<size_t>(i)]->clear();
        }
    } else if (type == QEvent::FocusOut && watched == cmbKat) {
        tKat->show();
    }
    return false;
}

// --- life cycle ------------------------------------------------------------------------------

void frmPlanung::Form_Load()
{
    // The main data file holds the tables; nothing is read here: the activation that follows
    // reads every list once, and tells the pilot once when the file fails.
    routes_.open(MainConnection.get());
    // The chart is opened with the program folder as well as the data connection.
    chart_.open(MainConnection.get(), programFolder());
    measuring_ = false;
    airspaceChoice_.circuits = false;
    LoadSettings();
    // The three models are bound before any grid is synced, so syncGrid finds a recordset in each.
    waypointsModel_->bind(&waypointsRS);
    routeModel_->bind(&routes_.routes());
    pointsModel_->bind(&routes_.points());
    syncWaypointGrid();
    syncGrid(gridRoute, routeModel_);
    syncGrid(gridPoints, pointsModel_);
    map_.surfaceResized();
    cmdshowRoute_Click();
    ShowWaypoint();
    // The first activation after loading keeps this view and does not restore a saved one.
    skipViewRestore_ = true;
}

void frmPlanung::LoadSettings()
{
    airspaceChoice_ = loadPlanSettings(programFolder());
}

void frmPlanung::Form_Activate()
{
    // The language is set first, so any message the reads give uses current captions.
    SetLanguage();
    // Coming back reads the routes, the charts and the categories again: another window may
    // have changed them, or the file failed before and works again. The waypoint list is read
    // when it never was, or when the file was replaced since.
    routes_.markUnread();
    chart_.markUnread();
    categoriesUnread_ = true;
    readUnread(true);

    if (!skipViewRestore_) {
        const MapView& v = map_.view();
        // A zero in the saved view means "keep the current value"; e.g. the saved view {0,0,0,0,0}
        // passes the current view unchanged to restoreView. A saved slider value of 0 is treated
        // the same way.
        const double sx = savedView_[0] != 0 ? savedView_[0] : v.sourceX();
        const double sy = savedView_[1] != 0 ? savedView_[1] : v.sourceY();
        const double sw = savedView_[2] != 0 ? savedView_[2] : v.sourceWidth();
        const double sh = savedView_[3] != 0 ? savedView_[3] : v.sourceHeight();
        const double slider = savedView_[4] != 0 ? savedView_[4] : v.sliderValue();
        if (map_.view().restoreView(sx, sy, sw, sh, slider)) {
            // Blocked so that setting the slider does not run SlideMap_Change over the restored
            // view.
            const QSignalBlocker block(SlideMap);
            SlideMap->setValue(map_.view().sliderValue());
        }
        RedrawMap();
    }
    // Only a deactivation clears this again, so activating twice without one restores nothing.
    skipViewRestore_ = true;
    tWaypoint[1]->setFocus();
}

// The list counts as unread when flagged, when its recordset is not open, or when the file changed
// after the last read.
bool frmPlanung::waypointsUnread() const
{
    return waypointsUnread_ || waypointsRS.State() != Recordset::kStateOpen ||
           waypointsRS.ChangedSinceRead();
}

// Flags every list; the next readUnread reads all four.
void frmPlanung::markAllUnread()
{
    routes_.markUnread();
    chart_.markUnread();
    waypointsUnread_ = true;
    categoriesUnread_ = true;
}

bool frmPlanung::readUnread(bool tell)
{
    // With no connection there is nothing to read, and the call counts as a success.
    if (!MainConnection)
        return true;
    // Once this action waited for the file in vain, it reads no more (and tells no more): the
    // next action does.
    if (PilotAction::waitedOut(*MainConnection))
        return false;
    // One after the other, the routes first (their read opens a file put in place of the old
    // one); the first that fails ends the reading: a file held by another program would keep
    // the pilot waiting for each list, and one message tells why.
    std::optional<DbError> failed;
    // The message builder that matches the first list that failed; it is called only when failed
    // is set.
    PlanMessage (*message)(const DbError&, int16_t) = nullptr;
    const auto fail = [&](const DbError& e, PlanMessage (*m)(const DbError&, int16_t)) {
        failed = e;
        message = m;
    };
    bool read = false;
    if (routes_.stale()) {
        read = true;
        // A reread that fails without a fault is not counted as a failure and does not stop the
        // reading.
        if (!routes_.reread() && routes_.fault())
            fail(*routes_.fault(), routesNotReadMessage);
    }
    if (!failed && waypointsUnread()) {
        read = true;
        // The category the list shows (all waypoints before the first read).
        const QString category = waypointsCategory_.isEmpty() ? kAllWaypoints : waypointsCategory_;
        if (const std::optional<DbError> fault = openWaypoints(category, true))
            fail(*fault, waypointsNotReadMessage);
    }
    if (!failed && chart_.unread()) {
        read = true;
        if (const std::optional<DbError> fault = chart_.read())
            fail(*fault, chartsNotReadMessage);
    }
    if (!failed && categoriesUnread_) {
        read = true;
        if (const std::optional<DbError> fault = readCategories())
            fail(*fault, categoriesNotReadMessage);
    }
    // The grids, boxes and map are rebuilt only when at least one list was read.
    if (read)
        showLists();
    // With tell false, as act calls it, a failure is only returned and the pilot hears nothing.
    if (failed && tell) {
        const PlanMessage m = message(*failed, Language);
        MsgBox(m.text, m.title);
    }
    return !failed;
}

// The lists, the boxes and the map show what was read; a chart other than the one on the map
// is loaded.
void frmPlanung::showLists()
{
    showRouteGrids();
    waypointsModel_->bind(&waypointsRS);
    syncWaypointGrid();
    // What the pilot typed stays in the boxes.
    if (boxes() == shownBoxes_)
        ShowWaypoint();
    // A chart is loaded only when its name differs from the one last loaded; otherwise only the
    // chart box is filled again.
    if (chart_.name() != loadedChart_)
        InitializeData();
    else
        showChartBox();
    RedrawMap();
}

std::optional<DbError> frmPlanung::readCategories()
{
    std::vector<CategoryRow> categories;
    try {
        // On a read fault the flag stays set and the box keeps its items, so the next readUnread
        // tries again.
        categories = listCategories(*MainConnection);
    } catch (const DbError& e) {
        logIgnoredFault(e, "the category box keeps what it shows; the pilot is told");
        return e;
    }
    categoriesUnread_ = false;
    // Blocked so that refilling the box does not run cmbKat_Click; afterwards the box and its
    // overlay both show all waypoints.
    const QSignalBlocker block(cmbKat);
    cmbKat->clear();
    cmbKat->addItem(kAllWaypoints);
    for (const CategoryRow& category : categories)
        cmbKat->addItem(QString::fromStdString(category.name));
    cmbKat->setCurrentIndex(0);
    tKat->setText(kAllWaypoints);
    return std::nullopt;
}

void frmPlanung::Form_Deactivate()
{
    // The settings are written on each deactivation; a failed write is reported with the file
    // planung.crm in the program folder.
    if (!savePlanSettings(programFolder(), airspaceChoice_))
        reportUnsaved(programFolder() / "planung.crm", this);
    const MapView& v = map_.view();
    // The view is stored for the next activation, which restores it because skipViewRestore_ is
    // cleared.
    savedView_ = {v.sourceX(), v.sourceY(), v.sourceWidth(), v.sourceHeight(),
                  static_cast<double>(v.sliderValue())};
    skipViewRestore_ = false;
}

void frmPlanung::resizeEvent(QResizeEvent* event)
{
    MdiForm::resizeEvent(event);
    Form_Resize(event->size().width(), event->size().height());
}

void frmPlanung::Form_Resize(int width, int height)
{
    // When planLayout gives no places, the controls stay where they are, and the map is resized
    // and redrawn only if its surface no longer matches the picture box.
    const auto places = planLayout(width, height);
    if (!places) {
        if (picMap->surface().widthPx() != picMap->width() ||
            picMap->surface().heightPx() != picMap->height()) {
            map_.resize(picMap->width(), picMap->height());
            RedrawMap();
        }
        return;
    }
    // Places are found by object name, as in the constructor; a name with no child is skipped.
    for (const ControlPlace& p : *places) {
        if (auto* w = findChild<QWidget*>(p.name))
            w->setGeometry(p.rect);
    }
    map_.resize(picMap->width(), picMap->height());
    RedrawMap();
}

void frmPlanung::SetLanguage()
{
    // Language 0 picks the German texts; every other value picks English.
    const bool de = Language == 0;
    auto pick = [de](const char* german, const char* english) {
        return QString::fromUtf8(de ? german : english);
    };
    Label3->setText(pick("Distanz", "Distance"));
    Label4->setText(pick("Kurs", "Bearing"));
    Label1->setText(pick("Breitengrad", "Latitude"));
    Label2->setText(pick("Längengrad", "Longitude"));
    Label5->setText(pick("Wegpunkt", "Waypoint"));
    Label6->setText(pick("Breitengrad", "Latitude"));
    Label7->setText(pick("Längengrad", "Longitude"));
    tquickfind->setText(pick("Schnellsuche", "Quickfind"));
    pointsModel_->setCaption(1, pick("   Streckenpunkte", "    Routepoints"));
    routeModel_->setCaption(1, pick("      Strecke", "      Route"));
    waypointsModel_->setCaption(1, pick("  Breitengrad", "  Latitude"));
    waypointsModel_->setCaption(2, pick("  Längengrad", "  Longitude"));
    // New captions can be wider or narrower, so the position columns are fitted again.
    fitWaypointColumns();
    cmdNew->setToolTip(pick(" Wegpunkt hinzufügen ", " Add Waypoint "));
    cmdChange->setToolTip(pick(" Wegpunkt ändern ", " Change Waypoint "));
    cmdDelete->setToolTip(pick(" Wegpunkt löschen ", " Delete Waypoint "));
    cmdNewRoute->setToolTip(pick(" Strecke hinzufügen ", " Add Route "));
    cmdRouteDelete->setToolTip(pick(" Strecke löschen ", " Delete Route "));
    cmdAddwaypoint->setToolTip(pick(" Streckenpunkt hinzufügen ", " Add Routepoint "));
    cmdDeleteWaypoint->setToolTip(pick(" Streckenpunkt löschen ", " Delete Routepoint "));
    picMessen->setToolTip(pick(" Messen An ", " Measure On "));
    cmdMessen->setToolTip(pick(" Messen Aus ", " Measure Off "));
    cmdshowRoute->setToolTip(pick("Route anzeigen", "Show route"));
    picShowRoute->setToolTip(pick("Route nicht anzeigen", "Don't show route"));
    setWindowTitle(pick("Planung", "Plan mode"));
}

// --- the plan map ----------------------------------------------------------------------------

void frmPlanung::InitializeData()
{
    map_.surfaceResized();
    const PlanChart::Load load = chart_.load(map_, chartFolder());
    // The name is recorded whatever the load gives, so a chart that failed is not loaded again by
    // each showLists.
    loadedChart_ = chart_.name();
    if (load == PlanChart::Load::Loaded) {
        const QSignalBlocker block(SlideMap);
        // The slider returns to 0 with its signal blocked, and the change is then applied once by
        // a direct call.
        SlideMap->setValue(0);
        SlideMap_Change();
    } else {
        picMap->Refresh();
    }
    showChartBox();
    if (load == PlanChart::Load::Failed) {
        // The message is German when Language is 0.
        const ChartMessage m = chartErrorMessage(chart_.name(), Language == 0);
        MsgBox(m.text, m.title);
    }
}

void frmPlanung::showChartBox()
{
    // Blocked so that refilling the chart list does not count as a pick; the edit text then shows
    // the current chart even when the list lacks it.
    const QSignalBlocker block(cmbMaps);
    cmbMaps->clear();
    for (const QString& name : chart_.names())
        cmbMaps->addItem(name);
    cmbMaps->setEditText(chart_.name());
}

void frmPlanung::showAirspaceBox(const PlanAirspaceBox& box)
{
    // The text changes only while the box is shown; its colour, tool tip and visibility are always
    // set.
    if (box.visible)
        tLR->setText(box.text);
    colour(tLR, box.backColour);
    tLR->setToolTip(box.toolTip);
    tLR->setVisible(box.visible);
}

void frmPlanung::setAirspaceChoice(const PlanAirspaceChoice& choice)
{
    airspaceChoice_ = choice;
    RedrawMap();
}

// --- shared helpers --------------------------------------------------------------------------

void frmPlanung::syncGrid(QTableView* grid, RecordsetGridModel* model)
{
    // While set, the row change handler ignores the moves below, so they are not taken as the
    // pilot's pick.
    syncing_ = true;
    // The selection comes down to the current row alone, or to nothing when the model has no
    // current row (row below 0).
    model->clearSelectedBookmarks();
    const int row = model->currentRow();
    if (row >= 0) {
        model->addSelectedBookmark(model->bookmarkAt(row));
        grid->setCurrentIndex(model->index(row, 0));
        grid->scrollTo(model->index(row, 0));
    } else {
        grid->setCurrentIndex(QModelIndex());
    }
    syncing_ = false;
}

} // namespace tv
