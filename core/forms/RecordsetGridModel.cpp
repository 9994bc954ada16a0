/*
 * Presents a recordset to Qt views as a snapshot: `bind` copies each row's cells as text, with the
 * row's bookmark, and views read only that copy. An edit goes back through the recordset by the
 * row's bookmark. A check callback may convert or refuse the typed text; the value is then stored,
 * the row's texts are read again and views are told. A refusal or a storage error shows a message
 * and hands the keyboard back to the grid. `reread` updates the texts in place while the rows are
 * the same and resets otherwise. A list of selected bookmarks paints rows highlighted, apart from
 * the view's own selection.
 */
#include "core/forms/RecordsetGridModel.h"

#include "core/HandlerGuard.h"
#include "core/NumberFormat.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "platform/DbError.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPointer>

#include <algorithm>

namespace tv {

namespace {

// The grid showing `model` whose cell editor (or the grid itself) has the keyboard; none when
// the keyboard is elsewhere (a value stored by code).
QAbstractItemView* gridWithKeyboard(const QAbstractItemModel* model)
{
    // Walks up from the focused widget to the first item view. If that view shows a different
    // model the answer is none; it does not search further up.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view->model() == model ? view : nullptr;
    return nullptr;
}

// A message about a cell that was not stored. The message box takes the keyboard from the cell
// editor, which is closed behind it; without help the window would come back with the keyboard
// nowhere. The grid takes it back, on the cell that was edited.
void cellMessage(const QModelIndex& cell, const QString& text, const QString& title)
{
    // The grid pointer, row and column are taken before the message box. The QPointer becomes null
    // if the grid is deleted while the box is up, and the model may have been reset meanwhile, so
    // the index itself is not reused.
    const QPointer<QAbstractItemView> grid = gridWithKeyboard(cell.model());
    const int row = cell.row();
    const int column = cell.column();
    MsgBox(text, title);
    if (grid) {
        grid->activateWindow();
        grid->setFocus(Qt::OtherFocusReason);
        // The window may have moved the current cell while the message was up (a row change
        // refills the boxes); the pilot is put back on the cell that was refused.
        grid->setCurrentIndex(grid->model()->index(row, column));
    }
}

// A value as the grid shows it without a format of its own: a stored fraction with the user's
// decimal mark, as every box shows it; whole numbers and text as stored.
QString shownValue(const Value& v)
{
    // Real values are written by `numberText` with `userDecimalMark`; every other kind uses
    // `Value::toString`.
    if (v.kind() == Value::Kind::Real)
        return QString::fromStdString(numberText(v.real(), userDecimalMark()));
    return QString::fromStdString(v.toString());
}

} // namespace

RecordsetGridModel::RecordsetGridModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

// An out-of-range column is ignored; only the one changed section is reported to the header.
void RecordsetGridModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<size_t>(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Out-of-range columns are ignored. No signal is emitted, so views see the change when they next
// ask `flags()`.
void RecordsetGridModel::setReadOnly(int column, bool readOnly)
{
    if (column >= 0 && column < static_cast<int>(columns_.size()))
        columns_[static_cast<size_t>(column)].readOnly = readOnly;
}

// `at()` throws `std::out_of_range` for a bad index, unlike the setters, which ignore one.
const GridColumn& RecordsetGridModel::column(int index) const
{
    return columns_.at(static_cast<size_t>(index));
}

// Reads the recordset's current row into one string per column, in column order. A column whose
// field was not found (index below 0) gets an empty string. A `format_` callback, when set,
// decides the text; otherwise `shownValue` does.
void RecordsetGridModel::readRow(std::vector<QString>& cells) const
{
    cells.clear();
    cells.reserve(fieldIndexes_.size());
    for (size_t c = 0; c < fieldIndexes_.size(); ++c) {
        const int f = fieldIndexes_[c];
        if (f < 0)
            cells.emplace_back();
        else if (format_)
            cells.push_back(format_(columns_[c], rs_->Field(f)));
        else
            cells.push_back(shownValue(rs_->Field(f)));
    }
}

// Walks the whole set from its first row and then puts the cursor back. A set that had a current
// row returns to that bookmark; one that had none lands on its first row, or before it again when
// it stood at BOF. For example, a 3-row set standing at BOF gives hadRow false and beforeFirst
// true, so the loop is followed by MoveFirst and then MovePrevious.
void RecordsetGridModel::readAll(std::vector<std::vector<QString>>& cells,
                                 std::vector<Recordset::BookmarkId>& bookmarks) const
{
    const bool hadRow = rs_->HasCurrentRow();
    // A set standing before its first row has no row chosen: reading it for the grid chooses none.
    const bool beforeFirst = !hadRow && rs_->Bof() && !rs_->Eof();
    const Recordset::BookmarkId keep = hadRow ? rs_->Bookmark() : 0;
    // The count only sizes the reservations, and a negative count is clamped to 0. The loop itself
    // reads until EOF whatever the count says.
    const auto count = static_cast<size_t>(std::max(0L, rs_->RecordCount()));
    cells.reserve(count);
    bookmarks.reserve(count);
    for (rs_->MoveFirst(); !rs_->Eof(); rs_->MoveNext()) {
        cells.emplace_back();
        readRow(cells.back());
        bookmarks.push_back(rs_->Bookmark());
    }
    // With no current row and no rows read, the cursor is left where the loop ended.
    if (hadRow) {
        rs_->SetBookmark(keep);
    } else if (!bookmarks.empty()) {
        rs_->MoveFirst();
        if (beforeFirst)
            rs_->MovePrevious();
    }
}

void RecordsetGridModel::bind(Recordset* rs)
{
    beginResetModel();
    rs_ = rs;
    cells_.clear();
    bookmarks_.clear();
    selected_.clear();
    fieldIndexes_.clear();
    // A missing or closed set leaves the model with its columns but no rows.
    if (rs_ && rs_->State() == Recordset::kStateOpen) {
        for (const GridColumn& c : columns_)
            fieldIndexes_.push_back(rs_->FieldIndex(c.field.toStdString()));
        // Field indexes are looked up by name once per bind, in column order, and `readRow` relies
        // on that order.
        guarded([this] { readAll(cells_, bookmarks_); }); // shows the rows read so far
    }
    endResetModel();
}

void RecordsetGridModel::reread()
{
    if (!rs_ || rs_->State() != Recordset::kStateOpen) {
        bind(rs_);
        return;
    }
    // Reading into fresh vectors leaves the shown rows untouched when the read fails; the model is
    // then rebuilt by `bind`.
    std::vector<std::vector<QString>> cells;
    std::vector<Recordset::BookmarkId> bookmarks;
    if (!guarded([&] { readAll(cells, bookmarks); })) {
        bind(rs_); // shows the rows that can still be read
        return;
    }
    // A different bookmark list means rows were added, removed or reordered, so views must drop
    // their row indexes through a reset. For example, bookmarks {5,6,7} becoming {5,7} resets
    // rather than emitting `dataChanged`. An empty result resets as well.
    if (cells.empty() || bookmarks != bookmarks_) {
        bind(rs_);
        return;
    }
    cells_ = std::move(cells);
    // With identical bookmarks only the texts can differ, so one `dataChanged` over the whole
    // table is enough. The check skips it for a model with no columns, where no valid index
    // exists.
    if (!columns_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// 0 means "no row", and `isRowSelected` depends on that.
Recordset::BookmarkId RecordsetGridModel::bookmarkAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(bookmarks_.size()))
        return 0;
    return bookmarks_[static_cast<size_t>(row)];
}

// Linear search; the answer is -1 when the bookmark is not among the shown rows.
int RecordsetGridModel::rowOfBookmark(Recordset::BookmarkId bookmark) const
{
    const auto it = std::find(bookmarks_.begin(), bookmarks_.end(), bookmark);
    return it == bookmarks_.end() ? -1 : static_cast<int>(it - bookmarks_.begin());
}

int RecordsetGridModel::currentRow() const
{
    // A row being added has no place in the grid yet.
    if (!rs_ || !rs_->HasCurrentRow() || rs_->EditMode() == Recordset::EditState::Add)
        return -1;
    return rowOfBookmark(rs_->Bookmark());
}

// Swapping first empties `selected_` before any row repaints, so `data()` already sees the rows as
// unselected. Bookmarks no longer shown give row -1, which `refreshRow` ignores.
void RecordsetGridModel::clearSelectedBookmarks()
{
    std::vector<Recordset::BookmarkId> old;
    old.swap(selected_);
    for (const Recordset::BookmarkId b : old)
        refreshRow(rowOfBookmark(b));
}

// A bookmark already selected is ignored, so each one appears at most once.
void RecordsetGridModel::addSelectedBookmark(Recordset::BookmarkId bookmark)
{
    if (std::find(selected_.begin(), selected_.end(), bookmark) != selected_.end())
        return;
    selected_.push_back(bookmark);
    refreshRow(rowOfBookmark(bookmark));
}

// A row outside the table maps to bookmark 0, which is never treated as selected.
bool RecordsetGridModel::isRowSelected(int row) const
{
    const Recordset::BookmarkId b = bookmarkAt(row);
    return b != 0 && std::find(selected_.begin(), selected_.end(), b) != selected_.end();
}

int RecordsetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int RecordsetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordsetGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(cells_.size()) ||
        index.column() >= static_cast<int>(columns_.size()))
        return {};
    // Display and edit both return the cached text, so an editor opens with the text as shown,
    // including the decimal mark or format.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cells_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    case Qt::BackgroundRole:
        // Selected rows get a fixed dark-blue background and white text, whatever the view's
        // palette is.
        return isRowSelected(index.row()) ? QVariant(QBrush(QColor(0, 0, 128))) : QVariant();
    case Qt::ForegroundRole:
        return isRowSelected(index.row()) ? QVariant(QBrush(QColor(255, 255, 255))) : QVariant();
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = columns_[static_cast<size_t>(index.column())].alignment;
        // An empty alignment returns nothing, so the view uses its default.
        return a == Qt::Alignment() ? QVariant() : QVariant(a.toInt());
    }
    default:
        return {};
    }
}

QVariant RecordsetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Everything other than horizontal display captions falls back to the base class; vertical
    // headers there show row numbers counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_[static_cast<size_t>(section)].caption;
}

bool RecordsetGridModel::setHeaderData(int section, Qt::Orientation orientation,
                                       const QVariant& value, int role)
{
    // Edit and display roles both set the same caption through `setCaption`, which emits the
    // header change.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        section < 0 || section >= static_cast<int>(columns_.size()))
        return false;
    setCaption(section, value.toString());
    return true;
}

Qt::ItemFlags RecordsetGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when its column is not read-only and a recordset is bound. The set
    // does not have to be open for this check.
    if (index.isValid() && index.column() < static_cast<int>(columns_.size()) &&
        !columns_[static_cast<size_t>(index.column())].readOnly && rs_ != nullptr)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !rs_ ||
        index.row() >= static_cast<int>(cells_.size()) ||
        index.column() >= static_cast<int>(columns_.size()))
        return false;
    const GridColumn& col = columns_[static_cast<size_t>(index.column())];
    if (col.readOnly)
        return false;
    // Without a check callback the typed text is stored unchanged as a string value. With one, the
    // callback receives the row, the column and the text, and answers with a value or a message.
    const QString text = value.toString();
    GridCellVerdict verdict;
    if (check_)
        verdict = check_(index.row(), col, text);
    else
        verdict.value = Value(text.toStdString());
    // A refusal with an empty message returns false silently, and the cell keeps its cached text.
    if (!verdict.value) {
        if (!verdict.message.isEmpty())
            cellMessage(index, verdict.message, verdict.title);
        return false;
    }
    const auto row = static_cast<size_t>(index.row());
    try {
        // The recordset's cursor is moved to the edited row and is not moved back afterwards.
        rs_->SetBookmark(bookmarks_[row]);
        rs_->SetField(col.field.toStdString(), *verdict.value);
        rs_->Update();
        // Only this row's texts are read again, so the stored value shows as formatted at once;
        // other rows keep their snapshot.
        readRow(cells_[row]);
    } catch (const DbError& e) {
        // A pending edit is cancelled only while the set is still open and in an edit state. The
        // message is in German when Language is 0.
        if (rs_->State() == Recordset::kStateOpen && rs_->EditMode() != Recordset::EditState::None)
            rs_->CancelUpdate();
        const bool german = Language == 0;
        cellMessage(index,
                    withDataFault(german ? QStringLiteral("Die Änderung konnte nicht gespeichert "
                                                          "werden.")
                                         : QStringLiteral("The change could not be stored."),
                                  e),
                    german ? QStringLiteral("Datenfehler") : QStringLiteral("Data error"));
        return false;
    }
    // `readRow` refreshed every column of the row, so the whole row is reported as changed.
    emit dataChanged(this->index(index.row(), 0),
                     this->index(index.row(), static_cast<int>(columns_.size()) - 1));
    // `cellStored_` runs last, after views were told, with the edited row and column.
    if (cellStored_)
        cellStored_(index.row(), index.column());
    return true;
}

void RecordsetGridModel::refreshRow(int row)
{
    if (row < 0 || columns_.empty())
        return;
    // Only the colour roles are named, so views repaint the highlight without reading the texts
    // again.
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

} // namespace tv
