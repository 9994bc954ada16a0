/*
 * Runs the route export window: a folder label, a box of the stored routes and Save and close
 * buttons. Form_Load reads the route list into routes_, which holds the same entries as cmbRoute,
 * and keeps a read failure in unread_. Open then reports that failure and shows no window, or
 * preselects the plan window's route and shows the window modally. cmdExport_Click exports the
 * chosen route through exportRoute and shows the result with routeExportMessage.
 */
#include "planning/frmExport.h"

#include "core/HandlerGuard.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "core/windows/WindowLook.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace tv {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString byLanguage(const char* german, const char* english)
{
    // Reads the global Language on every call, so the texts follow a language switched while the
    // window exists.
    return QString::fromUtf8(Language == 0 ? german : english);
}

} // namespace

frmExport::frmExport()
{
    setWindowTitle(QStringLiteral("Strecke exportieren"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    paintBackground(this, fromBgr(0xC00000));

    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    for (QLabel* caption : {Label1, Label2}) {
        paintText(caption, fromBgr(0x00FFFF));
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
    }
    lblSave = new QLabel(this);
    lblSave->setMinimumHeight(40);
    lblSave->setWordWrap(true);
    lblSave->setTextInteractionFlags(Qt::TextSelectableByMouse);
    paintBackground(lblSave, fromBgr(0xFFC0C0));
    cmbRoute = new QComboBox(this);
    cmbRoute->setMinimumWidth(260);
    cmdExport = new QPushButton(this);
    cmdExport->setMinimumHeight(36);
    paintBackground(cmdExport, fromBgr(0x0080FF));
    cmdExit = new QPushButton(this);
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setIconSize(QSize(24, 24));
    cmdExit->setMinimumSize(48, 36);
    paintBackground(cmdExit, fromBgr(0xC0C000));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(lblSave, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(cmbRoute, 3, 0, 1, 2);
    grid->addWidget(cmdExport, 4, 0);
    grid->addWidget(cmdExit, 4, 1, Qt::AlignRight);
    resize(420, 240);

    // Each click handler runs inside guarded, as every handler of the window does.
    connect(cmdExport, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdExport_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { guarded([this] { cmdExit_Click(); }); });
    // Sets the captions at once; showEvent sets them again each time the window is shown.
    SetLanguage();
}

void frmExport::Open(std::optional<std::int64_t> routeId, QWidget* parent)
{
    frmExport& exporter = forms().get<frmExport>();
    // unread_ comes from Form_Load; the form is unloaded before the message is shown, so the next
    // Open reads the route list again.
    if (exporter.unread_) {
        const MessageText m = routeListUnreadMessage(*exporter.unread_, Language);
        forms().unload(&exporter);
        MsgBox(text(m.text), text(m.title), MsgButtons::Ok, parent);
        return;
    }
    // Selecting here lets the plan window's current route replace the first-route choice made at
    // load.
    exporter.selectRoute(routeId);
    forms().showModal(exporter);
}

void frmExport::Form_Load()
{
    // All state is reset first, so a load that fails or finds no routes leaves the box, the label
    // and unread_ empty instead of stale.
    routes_.clear();
    unread_.reset();
    cmbRoute->clear();
    lblSave->clear();
    if (!MainConnection)
        return;
    try {
        routes_ = listRoutes(*MainConnection);
    } catch (const DbError& e) {
        unread_ = e; // told by Open, which then shows no window
        return;
    }
    if (routes_.empty())
        return;
    for (const RouteChoice& r : routes_)
        cmbRoute->addItem(text(r.name), QVariant::fromValue<qlonglong>(r.routeId));
    selectRoute(std::nullopt);
    // Appending an empty element gives the folder path a trailing separator, so the label shows it
    // as a folder.
    showPath(QString::fromStdString((routeFolder(programFolder()) / "").string()));
}

void frmExport::selectRoute(std::optional<std::int64_t> routeId)
{
    cmbRoute->setCurrentIndex(preselectedRoute(routes_, routeId)); // -1: the box is empty
}

void frmExport::showPath(const QString& path)
{
    // The whole path when it fits the label; a longer one (a route name of 250 characters) is
    // cut in its middle, so that the window keeps its width. The tooltip holds the whole path.
    const QMargins margins = layout()->contentsMargins();
    // Before the window is shown the label may still be narrow, so the window's inner width is
    // taken whenever it is larger.
    const int width = std::max(lblSave->width(), this->width() - margins.left() - margins.right());
    lblSave->setText(lblSave->fontMetrics().elidedText(path, Qt::ElideMiddle, width));
    lblSave->setToolTip(path);
}

void frmExport::showEvent(QShowEvent* event)
{
    DialogForm::showEvent(event);
    Form_Activate();
}

void frmExport::Form_Activate()
{
    SetLanguage();
}

void frmExport::SetLanguage()
{
    setWindowTitle(byLanguage("Strecke exportieren", "Export route"));
    Label1->setText(byLanguage("Verzeichnis", "Directory"));
    Label2->setText(byLanguage("Strecke auswählen", "Select route"));
    cmdExport->setText(byLanguage("Speichern", "Save"));
}

void frmExport::cmdExport_Click()
{
    // With no routes the box is empty and there is nothing to save.
    const int index = cmbRoute->currentIndex();
    // The index is checked against routes_ as well as the box, so an empty box (-1) or a box out
    // of step with routes_ never reaches routes_[index].
    if (index < 0 || static_cast<std::size_t>(index) >= routes_.size() || !MainConnection)
        return;
    const RouteChoice& route = routes_[static_cast<std::size_t>(index)];
    const RouteExportResult result = exportRoute(*MainConnection, route, programFolder());
    // Only WriteFailed is logged; the other statuses are the pilot's to fix and are told by the
    // message alone.
    if (result.status == RouteExportStatus::WriteFailed)
        qWarning("frmExport: route %s not saved: %s", route.name.c_str(), result.reason.c_str());
    // After a save the label shows the written file in place of the folder.
    if (result.status == RouteExportStatus::Saved)
        showPath(QString::fromStdString(result.file.string()));
    const MessageText m = routeExportMessage(result, route.name, Language);
    MsgBox(text(m.text), text(m.title), MsgButtons::Ok, this);
}

void frmExport::cmdExit_Click()
{
    // The window is closed as rejected; nothing is undone, and exports already written stay.
    done(QDialog::Rejected);
}

} // namespace tv
