/*
 * Runs the waypoint manager: a list of waypoint names beside a list of their categories, and a box
 * from which one category is assigned to every selected waypoint. fillWaypoints fills both lists
 * from waypointsByName, so row i of either list stands for waypoints_[i]; fillCategories later
 * rewrites only the category texts. keepInStep and the two scroll bar connections hold the lists
 * on the same current row and the same top row. cmdZuweisen_Click assigns the category, then
 * refreshes the category texts, or reads everything again when the data file changed underneath.
 */
#include "planning/frmManager.h"

#include "core/Categories.h"
#include "core/HandlerGuard.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "planning/CategoryAssign.h"
#include "platform/Connection.h"
#include "platform/DbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace tv {

frmManager::frmManager()
{
    setObjectName(QStringLiteral("frmManager"));
    setWindowTitle(QStringLiteral("Wegpunkt Manager"));
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    listWegpunkt = new QListWidget(this);
    listWegpunkt->setObjectName(QStringLiteral("listWegpunkt"));
    // Several waypoints can be selected at once; the category goes to every selected one.
    listWegpunkt->setSelectionMode(QAbstractItemView::MultiSelection);
    listKategorie = new QListWidget(this);
    listKategorie->setObjectName(QStringLiteral("listKategorie"));
    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(Frame1);
    cmbKategorie = new QComboBox(Frame1);
    cmbKategorie->setObjectName(QStringLiteral("cmbKategorie"));
    cmdZuweisen = new QPushButton(Frame1);
    cmdZuweisen->setObjectName(QStringLiteral("cmdZuweisen"));
    cmdZuweisen->setMinimumSize(150, 80);
    cmdEnd = new QPushButton(QStringLiteral("OK"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setMinimumHeight(28);

    // The places of the design (lists 200 and 120 wide, the frame 168), grown where a caption
    // of either language needs more.
    auto* assign = new QVBoxLayout(Frame1);
    assign->addWidget(Label1);
    assign->addWidget(cmbKategorie);
    assign->addSpacing(6);
    assign->addWidget(cmdZuweisen);
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    lists->addWidget(Label2, 0, 0);
    lists->addWidget(listWegpunkt, 1, 0);
    lists->addWidget(Label3, 0, 1);
    lists->addWidget(listKategorie, 1, 1);
    lists->setColumnMinimumWidth(0, 200);
    lists->setColumnMinimumWidth(1, 120);
    lists->setColumnStretch(0, 5);
    lists->setColumnStretch(1, 3);
    lists->setRowStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->addSpacing(12);
    right->addWidget(Frame1);
    right->addStretch();
    right->addWidget(cmdEnd);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(lists, 1);
    layout->addLayout(right);
    resize(520, 420);

    connect(cmdZuweisen, &QPushButton::clicked, this,
            [this] { guarded([this] { guarded([this] { cmdZuweisen_Click(); }); }); });
    connect(cmdEnd, &QPushButton::clicked, this,
            [this] { guarded([this] { guarded([this] { cmdEnd_Click(); }); }); });
    // The two lists show the same top row and the same current row.
    connect(listWegpunkt, &QListWidget::currentRowChanged, this,
            [this] { guarded([this] { keepInStep(listWegpunkt, listKategorie); }); });
    connect(listKategorie, &QListWidget::currentRowChanged, this,
            [this] { guarded([this] { keepInStep(listKategorie, listWegpunkt); }); });
    // Each scroll bar follows the other; a slider emits valueChanged only when its value really
    // changes, so the pair does not loop.
    connect(listWegpunkt->verticalScrollBar(), &QScrollBar::valueChanged,
            listKategorie->verticalScrollBar(), &QScrollBar::setValue);
    connect(listKategorie->verticalScrollBar(), &QScrollBar::valueChanged,
            listWegpunkt->verticalScrollBar(), &QScrollBar::setValue);
    SetLanguage();
}

void frmManager::keepInStep(QListWidget* from, QListWidget* to)
{
    // The row is copied only when it exists in the other list, since the two lists can differ in
    // length while they are being filled.
    if (to->currentRow() != from->currentRow() && from->currentRow() < to->count()) {
        // Blocking the target stops its currentRowChanged from calling keepInStep back in the
        // other direction.
        const QSignalBlocker block(to);
        // NoUpdate moves the current row without touching the selection, which in this
        // multi-selection list is the pilot's choice of waypoints.
        to->setCurrentRow(from->currentRow(), QItemSelectionModel::NoUpdate);
    }
    to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
}

void frmManager::SetLanguage()
{
    const bool de = Language == 0;
    cmdZuweisen->setText(de ? QStringLiteral("Kategorie ausgewählten\nWegpunkten zuweisen")
                            : QStringLiteral("Add waypoints to\nselected category"));
    cmdZuweisen->setToolTip(de ? QStringLiteral("Kategorie ausgewählten Wegpunkten zuweisen")
                               : QStringLiteral("Add waypoints to selected category"));
    // The caption keeps some room to the button's edges.
    int widest = 0;
    // The button text holds a line break, so the widest of its lines decides the width, with 24
    // pixels to spare and never below 150.
    for (const QString& line : cmdZuweisen->text().split(QLatin1Char('\n')))
        widest = std::max(widest, cmdZuweisen->fontMetrics().horizontalAdvance(line));
    cmdZuweisen->setMinimumWidth(std::max(150, widest + 24));
    Label1->setText(de ? QStringLiteral("Kategorie") : QStringLiteral("Category"));
    Label3->setText(de ? QStringLiteral("Kategorie") : QStringLiteral("Category"));
    Label2->setText(de ? QStringLiteral("Wegpunkt") : QStringLiteral("Waypoint"));
    setWindowTitle(de ? QStringLiteral("Wegpunkt Manager") : QStringLiteral("Manage waypoints"));
}

void frmManager::Form_Load()
{
    SetLanguage();
    fillWaypoints();
}

void frmManager::fillWaypoints()
{
    if (!MainConnection)
        return;
    {
        // Signals are blocked while clearing, so emptying the lists does not run keepInStep on
        // rows that are going away.
        const QSignalBlocker a(listWegpunkt), b(listKategorie);
        listWegpunkt->clear();
        listKategorie->clear();
        cmbKategorie->clear();
    }
    // When the data file fails, the lists show what could be read, and the pilot hears why.
    try {
        // When a read fails partway, the rows added so far stay in the lists and the message below
        // tells the pilot why.
        waypoints_ = waypointsByName(*MainConnection);
        for (const ManagedWaypoint& w : waypoints_) {
            listWegpunkt->addItem(QString::fromStdString(w.name));
            listKategorie->addItem(QString::fromStdString(w.category));
        }
        if (listWegpunkt->count() > 0) {
            const QSignalBlocker block(listWegpunkt);
            // The first row becomes current without selecting it, so no waypoint is chosen for an
            // assignment until the pilot picks one.
            listWegpunkt->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            keepInStep(listWegpunkt, listKategorie);
        }
        // The categories are read in the same try, so a failure here also leaves the box with no
        // category.
        for (const CategoryRow& category : listCategories(*MainConnection))
            cmbKategorie->addItem(QString::fromStdString(category.name));
        if (cmbKategorie->count() > 0)
            cmbKategorie->setCurrentIndex(0);
    } catch (const DbError& e) {
        const bool de = Language == 0;
        MsgBox(withDataFault(de ? QStringLiteral("Die Wegpunkte und Kategorien konnten nicht "
                                                 "gelesen werden.")
                                : QStringLiteral("The waypoints and categories could not be read."),
                             e),
               de ? QStringLiteral("Datenbankfehler") : QStringLiteral("Database error"));
    }
}

void frmManager::fillCategories()
{
    if (!MainConnection)
        return;
    // Blocking the category list keeps the text changes from moving the other list.
    const QSignalBlocker block(listKategorie);
    guarded([this] {
        // Row i stands for waypoints_[i]; a waypoint deleted meanwhile keeps its old line.
        const std::unordered_map<int64_t, std::string> category =
            waypointCategories(*MainConnection);
        for (size_t i = 0; i < waypoints_.size(); ++i) {
            const auto it = category.find(waypoints_[i].pointId);
            // A waypoint that is missing from the map, or a row that is missing from the list,
            // keeps its old text.
            if (it != category.end() && static_cast<int>(i) < listKategorie->count())
                listKategorie->item(static_cast<int>(i))
                    ->setText(QString::fromStdString(it->second));
        }
    });
}

void frmManager::cmdZuweisen_Click()
{
    if (!MainConnection)
        return;
    // The current row is kept to be restored after the category texts have been rewritten.
    const int current = listWegpunkt->currentRow();
    std::vector<ManagedWaypoint> chosen;
    std::vector<int> rows;
    for (int i = 0; i < listWegpunkt->count(); ++i) {
        // Rows beyond waypoints_ are skipped; rows stays parallel to chosen, so the index that
        // assignCategory reports maps back to a list row.
        if (listWegpunkt->item(i)->isSelected() && static_cast<size_t>(i) < waypoints_.size()) {
            chosen.push_back(waypoints_[static_cast<size_t>(i)]);
            rows.push_back(i);
        }
    }
    try {
        const std::optional<size_t> missing =
            assignCategory(*MainConnection, chosen, cmbKategorie->currentText().toStdString());
        // A waypoint was not found: the message names it, and the category texts are not
        // refreshed.
        if (missing) {
            const QString name = listWegpunkt->item(rows[*missing])->text();
            MsgBox(QStringLiteral("Wegpunkt - %1 - wurde nicht gefunden. Bitte Datenbank "
                                  "überprüfen.")
                       .arg(name),
                   QStringLiteral("Datenbankfehler"));
            return;
        }
    } catch (const DbError& e) {
        const bool de = Language == 0;
        MsgBox(withDataFault(de ? QStringLiteral("Die Kategorie konnte nicht gespeichert werden.")
                                : QStringLiteral("The category could not be saved."),
                             e),
               de ? QStringLiteral("Datenbankfehler") : QStringLiteral("Database error"));
        // Not the waypoints that were read: the lists show the file as it is now.
        if (e.fault() == DataFault::Changed)
            fillWaypoints();
        return;
    }
    // On success only the texts are refreshed; the rows, their order and the selection stay as
    // they were.
    fillCategories();
    if (current >= 0) {
        const QSignalBlocker a(listWegpunkt);
        listWegpunkt->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        // Restoring the row puts the category list back in step with the waypoint list.
        keepInStep(listWegpunkt, listKategorie);
    }
}

void frmManager::cmdEnd_Click()
{
    // Closing unloads the form; the next opening reads the waypoints and categories again through
    // Form_Load.
    forms().unload(this);
}

} // namespace tv
