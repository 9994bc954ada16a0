// The chart window and the two-point window, offscreen, on a program folder made by code.
#include "calibration/MapPicture.h"
#include "calibration/frmCalRect.h"
#include "calibration/frmCalibrate.h"
#include "core/Variablen.h"
#include "core/forms/Forms.h"
#include "core/forms/VbTimer.h"
#include "map/DrawSurface.h"
#include "platform/Recordset.h"
#include "schema/TestDb.h"
#include "support/HeldDataFile.h"
#include "support/Keyboard.h"
#include "support/LockWaits.h"
#include "support/Mouse.h"
#include "support/ReplacedFile.h"
#include "support/WindowTestBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the event with both the widget position and its screen position, then delivers it
// synchronously, so the window's handler has run before this returns. `button` is the button that
// changed and `buttons` the ones held after the event; a release therefore passes NoButton as
// `buttons`.
void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sends a press and then its release, each delivered synchronously. `text` carries the typed
// character for line edits; control keys such as Return pass none.
void key(QWidget* w, int code, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types `text` into a box key by key, as a pilot would.
void type(QLineEdit* box, const QString& text)
{
    // Focus first, as the pilot's typing would have it; the keys are then sent straight to the box
    // rather than through the focus chain.
    box->setFocus();
    // Qt's letter key codes equal the upper-case character codes, so a lower-case letter is sent
    // under its upper-case code while the text keeps the letter as typed. Example: 'b' goes as
    // Qt::Key_B with text "b"; ',' and digits go under their own code.
    for (const QChar c : text)
        key(box, c.unicode() >= 'a' && c.unicode() <= 'z' ? c.toUpper().unicode() : c.unicode(),
            QString(c));
}

// Fixture for the chart list window on a program folder made by the base. `raw` is a second handle
// on data.tvd, used to arrange Maps rows before the window reads them and to check what the window
// wrote, independently of the window's own connection.
class ChartWindow : public tvtest::WindowTestBase
{
protected:
    // The base's SetUp comes first because `dir` and the recorded `messages` come from it; the raw
    // handle is opened last, once the program folder holds its data file.
    void SetUp() override
    {
        WindowTestBase::SetUp();
        // A German default locale makes the window show decimals with a comma, which is why the
        // tests type "47,4" and expect "8,5" back in the boxes.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        layout();
        openMainConnection();
        raw = std::make_unique<tvtest::TestDb>(dir / "data.tvd");
    }
    // Puts the C locale back so the German one does not reach the next test.
    void TearDown() override
    {
        WindowTestBase::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // The chart folder inside the program folder; one test removes it to see how the window copes.
    fs::path karten() const { return dir / "Karten"; }

    // Writes a white image with a red vertical line every 50 pixels in the given format. The
    // ASSERT inside a void helper ends only this helper on failure; the calling test carries on.
    void chart(const std::string& name, int width, int height, const char* format)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < width; x += 50)
            for (int y = 0; y < height; ++y)
                image.setPixel(x, y, qRgb(200, 0, 0));
        ASSERT_TRUE(image.save(QString::fromStdString((karten() / name).string()), format));
    }

    // The caller's text is spliced into the statement as is, so it must list values in the column
    // order shown: Name, Unten, Oben, Links, Rechts, Breite, Höhe, Active. Example: "'demo.bmp',
    // 47.4, 48.1, 8.5, 9.3, 64, 48, 1" is a 64 by 48 chart between 47.4 and 48.1, active.
    void mapsRow(const std::string& values)
    {
        raw->exec("INSERT INTO Maps (Name, Unten, Oben, Links, Rechts, Breite, \"Höhe\", Active) "
                  "VALUES (" +
                  values + ")");
    }

    // The column name is spliced in double quotes, so "Höhe" works too; the chart name is bound as
    // a parameter. An empty result means the chart has no row.
    std::vector<std::string> field(const std::string& column, const std::string& name)
    {
        return raw->column("SELECT \"" + column + "\" FROM Maps WHERE Name = ?", {name});
    }

    // Tests also call this alone, to have the window open before acting on it.
    tv::frmCalibrate& window() { return tv::forms().get<tv::frmCalibrate>(); }

    // Entry texts in the order the list shows them.
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < window().listKarten->count(); ++i)
            names << window().listKarten->item(i)->text();
        return names;
    }

    // The active charts the grid shows.
    QStringList activeShown()
    {
        QStringList names;
        // Reads column 0 of every grid row, which holds the chart name.
        const QAbstractItemModel* grid = window().gridMaps->model();
        for (int row = 0; row < grid->rowCount(); ++row)
            names << grid->index(row, 0).data().toString();
        return names;
    }

    // Exactly one entry must carry the name, or the helper stops before making anything current.
    void select(const QString& name)
    {
        const auto found = window().listKarten->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // A click: the press makes the chart current, the release clicks it.
        window().listKarten->setCurrentItem(found.front());
        // Calls the click handler directly, after the entry has been made current, instead of
        // sending mouse events.
        window().listKarten_Click();
    }

    // Each box is cleared before typing so the typed text replaces the old one; the boxes are
    // filled in the order lower, upper, left, right.
    void typeEdges(const QString& unten, const QString& oben, const QString& links,
                   const QString& rechts)
    {
        const QString values[4] = {unten, oben, links, rechts};
        for (size_t i = 0; i < 4; ++i) {
            window().tKarten[i]->clear();
            type(window().tKarten[i], values[i]);
        }
    }

    // The pilot picks "N", "S", "E" or "W" in an edge's selector.
    void choose(size_t edge, const QString& letter)
    {
        QComboBox* selector = window().cmbLatLong[edge];
        // findText gives -1 for a letter the selector lacks, which would leave no entry selected.
        selector->setCurrentIndex(selector->findText(letter));
    }

    // The pilot's click on the tick of list entry `item`, or on its name (the window is shown).
    void clickEntry(int item, bool onTick)
    {
        // Asks the list's style where it draws the check indicator for this row, so the click
        // lands on the tick whatever the style; a click on the name lands 5 pixels inside the
        // row's right end at the tick's height.
        QListWidget* list = window().listKarten;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(list->item(item));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QPointF tick =
            list->style()
                ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
                .center();
        // Item views take mouse input on their viewport, not on the list widget itself.
        tvtest::clickAt(list->viewport(),
                        onTick ? tick : QPointF(option.rect.right() - 5, tick.y()));
    }

    // The four selector texts in edge order, e.g. "NNEE" for a chart north of the equator and east
    // of Greenwich.
    QString shownHemispheres()
    {
        QString letters;
        for (QComboBox* selector : window().cmbLatLong)
            letters += selector->currentText();
        return letters;
    }

    std::unique_ptr<tvtest::TestDb> raw;
};

TEST_F(ChartWindow, ListsTheChartFolderAndDropsRowsOfGoneImages)
{
    // Three images on disk; two rows in Maps, one for an image that does not exist.
    chart("b.bmp", 120, 90, "BMP");
    chart("a.jpg", 200, 150, "JPEG");
    chart("DEMO.BMP", 64, 48, "BMP");
    mapsRow("'old.bmp', 47, 48, 8, 9, 100, 100, 1");
    mapsRow("'demo.bmp', 47.4, 48.1, 8.5, 9.3, 64, 48, 1");

    // The expected order is the one the window lists, not an alphabetical one.
    EXPECT_EQ(listed(), (QStringList{"b.bmp", "DEMO.BMP", "a.jpg"}));
    // The row of old.bmp, whose image is gone, has been deleted when the list was filled.
    EXPECT_TRUE(field("Name", "old.bmp").empty());
    // The active row for demo.bmp ticks the file DEMO.BMP, so the name match ignores case; b.bmp
    // has no row and stays unticked.
    EXPECT_EQ(window().listKarten->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(window().listKarten->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window().tPath->text().toStdString(), karten().string());
    EXPECT_EQ(activeShown(), (QStringList{"demo.bmp"}));
}

TEST_F(ChartWindow, AMissingChartFolderIsNamedAndNothingIsDeleted)
{
    mapsRow("'demo.bmp', 47.4, 48.1, 8.5, 9.3, 64, 48, 1");
    // The row stays while the folder it points into is gone.
    fs::remove_all(karten());

    EXPECT_TRUE(listed().isEmpty());
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.front().text.contains(QString::fromStdString(karten().string())));
    // The row survives: a missing folder is named in a message instead of counting every chart as
    // gone.
    EXPECT_EQ(field("Name", "demo.bmp"), (std::vector<std::string>{"demo.bmp"}));
}

TEST_F(ChartWindow, SavesTheTypedEdgesUnderAGermanLocale)
{
    chart("demo.bmp", 1200, 900, "BMP");
    // Opens the window before selecting, so the chart list exists.
    window();
    select("demo.bmp");
    EXPECT_EQ(window().lblBreite->text(), "1200");
    EXPECT_EQ(window().lblHoehe->text(), "900");

    // Comma and point are both taken as decimal separators here: "8.5" is typed with a point, the
    // rest with commas.
    typeEdges("47,4", "48,1", "8.5", "9,3");
    ASSERT_TRUE(window().cmdSpeichern_Click());

    // The calibration file stores the four edges with points, one per line with CR LF, in the
    // order lower, upper, left, right.
    EXPECT_EQ(tvtest::readFile(karten() / "demo.crm"), "47.4\r\n48.1\r\n8.5\r\n9.3\r\n");
    EXPECT_EQ(field("Links", "demo.bmp"), (std::vector<std::string>{"8.5"}));
    EXPECT_EQ(field("Breite", "demo.bmp"), (std::vector<std::string>{"1200"}));
    // Saving does not tick the chart: it is stored inactive.
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(window().tKarten[2]->text(), "8,5") << "shown in the user's format";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChartWindow, RefusesEdgesThatGiveNoMap)
{
    chart("demo.bmp", 1200, 900, "BMP");
    window();
    select("demo.bmp");
    // Four ways to fail: lower equal to upper, an empty upper edge, a right edge that is no
    // number, and an upper latitude of 95, beyond the pole.
    for (const auto& edges : std::vector<QStringList>{{"48,1", "48,1", "8,5", "9,3"},
                                                      {"47,4", "", "8,5", "9,3"},
                                                      {"47,4", "48,1", "8,5", "abc"},
                                                      {"47,4", "95", "8,5", "9,3"}}) {
        messages.clear();
        typeEdges(edges[0], edges[1], edges[2], edges[3]);
        EXPECT_FALSE(window().cmdSpeichern_Click());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front().title, "Datenfehler");
    }
    // None of the four attempts leaves a calibration file or a row behind.
    EXPECT_FALSE(fs::exists(karten() / "demo.crm"));
    EXPECT_TRUE(field("Name", "demo.bmp").empty());
}

TEST_F(ChartWindow, AnotherChartsEdgesAndSizeNeverStay)
{
    chart("a.bmp", 1200, 900, "BMP");
    tvtest::writeFile(karten() / "broken.jpg", "no jpeg at all");
    // The left edge is stored signed: -8.5 stands for 8.5 west.
    mapsRow("'a.bmp', 47.4, 48.1, -8.5, 9.3, 1200, 900, 0");
    window();
    select("a.bmp");
    // The box shows the magnitude and the selector the hemisphere taken from the sign.
    EXPECT_EQ(window().tKarten[2]->text(), "8,5");
    EXPECT_EQ(window().cmbLatLong[2]->currentText(), "W");

    // An image that cannot be read clears the size and every edge box, so nothing of a.bmp is left
    // on screen.
    select("broken.jpg");
    EXPECT_EQ(window().lblBreite->text(), "");
    for (QLineEdit* box : window().tKarten)
        EXPECT_EQ(box->text(), "");

    // A check of the unreadable chart cannot make it active: the tick goes back.
    messages.clear();
    // Ticking the box directly, as the list would on a click.
    window().listKarten->currentItem()->setCheckState(Qt::Checked);
    EXPECT_EQ(window().listKarten->currentItem()->checkState(), Qt::Unchecked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().title, "Datenfehler");
    // The refused tick writes no row.
    EXPECT_TRUE(field("Name", "broken.jpg").empty());
}

TEST_F(ChartWindow, APreviewThatCannotBeDrawnStillShowsSizeAndEdges)
{
    // A bitmap header without any picture behind it.
    std::string header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    header[14] = 40;
    header[18] = static_cast<char>(0xB0); // 1200
    header[19] = 0x04;
    header[22] = static_cast<char>(0x84); // 900
    header[23] = 0x03;
    // Only a header, no pixel data, so the preview cannot be drawn from it.
    tvtest::writeFile(karten() / "cut.bmp", header);
    mapsRow("'cut.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 1");
    // Preview on before selecting, so selecting tries to draw the picture.
    window().chkVorschau->setChecked(true);
    select("cut.bmp");

    // No picture, yet the size comes from the header and the edge from the row.
    EXPECT_TRUE(window().picMap->pixmap().isNull());
    EXPECT_EQ(window().lblBreite->text(), "1200");
    EXPECT_EQ(window().lblHoehe->text(), "900");
    EXPECT_EQ(window().tKarten[1]->text(), "48,1");
}

TEST_F(ChartWindow, TheCheckActsOnTheChartWhoseBoxChanged)
{
    chart("a.bmp", 1200, 900, "BMP");
    chart("b.bmp", 600, 400, "BMP");
    mapsRow("'b.bmp', 47.4, 48.1, 8.5, 9.3, 600, 400, 0");
    window();
    select("a.bmp");

    // Ticks b.bmp while a.bmp is current; the check acts on b.bmp and makes it current.
    window().listKarten->item(1)->setCheckState(Qt::Checked);

    EXPECT_EQ(window().listKarten->currentRow(), 1);
    EXPECT_EQ(field("Active", "b.bmp"), (std::vector<std::string>{"1"}));
    // Moving away from a.bmp did not save it.
    EXPECT_TRUE(field("Name", "a.bmp").empty());
    EXPECT_EQ(activeShown(), (QStringList{"b.bmp"}));

    window().listKarten->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(field("Active", "b.bmp"), (std::vector<std::string>{"0"}));
    EXPECT_TRUE(activeShown().isEmpty());
}

TEST_F(ChartWindow, AHeldDataFileIsNamedAndTheSameActionWorksOnceItIsFree)
{
    chart("demo.bmp", 1200, 900, "BMP");
    mapsRow("'demo.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 0");
    // Active and Unten of every row in one string each, e.g. "0 47.4".
    const auto stored = [this] { return raw->column("SELECT Active || ' ' || Unten FROM Maps"); };
    select("demo.bmp");
    {
        // While `held` exists another program keeps data.tvd locked; both the tick and the save
        // fail under it.
        tvtest::HeldDataFile held(dir / "data.tvd");
        window().listKarten->item(0)->setCheckState(Qt::Checked);
        window().cmdSpeichern->click(); // the edges shown stay for it
    }
    // The refused tick goes back, and the row is unchanged.
    EXPECT_EQ(window().listKarten->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(stored(), (std::vector<std::string>{"0 47.4"}));
    ASSERT_EQ(messages.size(), 2u) << "the tick and the save";
    EXPECT_EQ(messages[1].text, "Die Karte konnte nicht in die Datenbank geschrieben werden: "
                                "demo.bmp\n\nDie Datei " +
                                    QString::fromStdString((dir / "data.tvd").string()) +
                                    " wird von einem anderen Programm gesperrt.");
    // After the lock is gone, the same steps with a new lower edge go through without a further
    // message.
    typeEdges("47,5", "48,1", "8,5", "9,3");
    window().cmdSpeichern->click(); // the file is free again
    window().listKarten->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 47.5"}));
}

TEST_F(ChartWindow, AListShownWithoutTicksIsReadByTheNextTickOrWhenComingBack)
{
    chart("a.bmp", 1200, 900, "BMP");
    chart("b.bmp", 600, 400, "BMP");
    mapsRow("'a.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 1");
    mapsRow("'b.bmp', 46.4, 47.1, 8.5, 9.3, 600, 400, 1");
    // Each round starts with a closed window and opens it under the lock, which shows the charts
    // unticked.
    for (const bool tick : {true, false}) { // false: the pilot leaves and comes back
        closeAllWindows();
        messages.clear();
        {
            tvtest::HeldDataFile held(dir / "data.tvd");
            window();
        }
        ASSERT_EQ(messages.size(), 1u) << "the list shows the charts without ticks";
        // Either the next tick or a leave and come back re-reads the list.
        if (tick) {
            window().listKarten->item(0)->setCheckState(Qt::Checked);
        } else {
            window().Form_Deactivate();
            window().Form_Activate();
        }
        // The tick on entry 0, which was shown unticked, leaves both rows active, so the list was
        // read before the tick took effect.
        EXPECT_EQ(raw->column("SELECT Active FROM Maps"), (std::vector<std::string>{"1", "1"}));
        EXPECT_EQ(window().listKarten->item(1)->checkState(), Qt::Checked) << tick;
        EXPECT_EQ(activeShown(), (QStringList{"a.bmp", "b.bmp"})) << tick;
        EXPECT_EQ(messages.size(), 1u) << tick;
    }
}

// A click into the list while another program holds the file: one wait and one message, whether
// the pilot clicked the shown chart's tick (it goes back) or its name; once the file is free the
// same click does its work.
TEST_F(ChartWindow, AClickInTheListUnderAHeldFileWaitsAndTellsOnce)
{
    chart("demo.bmp", 1200, 900, "BMP");
    mapsRow("'demo.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 0");
    window().show();
    // First the tick, then the name; the second round starts from the state the first left.
    for (const bool onTick : {true, false}) {
        const QString told = onTick ? "Die Änderung konnte nicht gespeichert werden."
                                    : "Die Daten der Karte konnten nicht gelesen werden.";
        messages.clear();
        // Kept to see that the click under the lock changes no tick.
        const Qt::CheckState before = window().listKarten->item(0)->checkState();
        {
            tvtest::HeldDataFile held(dir / "data.tvd");
            tvtest::LockWaits waits;
            clickEntry(0, onTick);
            // LockWaits counts the waits on the locked file: one per click, not one per access the
            // click makes.
            EXPECT_EQ(waits.count(), 1) << onTick;
            ASSERT_EQ(messages.size(), 1u) << onTick;
            EXPECT_TRUE(messages[0].text.startsWith(told)) << messages[0].text.toStdString();
            EXPECT_EQ(window().listKarten->item(0)->checkState(), before) << onTick;
        }
        // With the file free the same click does its work and adds no message.
        clickEntry(0, onTick);
        EXPECT_EQ(messages.size(), 1u) << onTick;
    }
    // The tick click of the first round activated the chart; the name click did not undo it.
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(activeShown(), (QStringList{"demo.bmp"}));
}

// Opened while the file was held, the window shows the charts without ticks. While it is held a
// click into it waits once, tells once and does nothing else; once it is free, the next click
// anywhere in the window reads it, also one on the blank list, the preview or the folder field.
TEST_F(ChartWindow, AClickAnywhereInTheWindowReadsTheListALockLeftWithoutTicks)
{
    chart("a.bmp", 1200, 900, "BMP");
    chart("b.bmp", 600, 400, "BMP");
    mapsRow("'a.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 1");
    mapsRow("'b.bmp', 46.4, 47.1, 8.5, 9.3, 600, 400, 1");
    const std::pair<const char*, std::function<QWidget*()>> places[] = {
        {"blank list", [this] { return window().listKarten->viewport(); }},
        {"preview", [this] { return static_cast<QWidget*>(window().picMap); }},
        {"folder field", [this] { return static_cast<QWidget*>(window().tPath); }},
    };
    // Each place gets a freshly opened window under a lock that lasts until released below.
    for (const auto& [where, place] : places) {
        closeAllWindows();
        messages.clear();
        tvtest::HeldDataFile held(dir / "data.tvd");
        window().show();
        // Opening under the lock already tells once.
        ASSERT_EQ(messages.size(), 1u) << "the list shows the charts without ticks";
        {
            tvtest::LockWaits waits;
            // A click on the second chart's name under the lock waits once, tells once, and leaves
            // the first entry current.
            clickEntry(1, false);
            EXPECT_EQ(waits.count(), 1) << where;
            EXPECT_EQ(messages.size(), 2u) << where;
            EXPECT_EQ(window().listKarten->currentRow(), 0) << where;
        }
        // Frees the file before the click that should read the list.
        held.release();
        QWidget* target = place();
        // 5 pixels in from the left and 5 up from the bottom: on the list viewport that is blank
        // space below the two entries.
        tvtest::clickAt(target, QPointF(5, target->height() - 5));
        EXPECT_EQ(window().listKarten->item(0)->checkState(), Qt::Checked) << where;
        EXPECT_EQ(window().listKarten->item(1)->checkState(), Qt::Checked) << where;
        EXPECT_EQ(activeShown(), (QStringList{"a.bmp", "b.bmp"})) << where;
        // The upper edge of the current chart a.bmp is read along with the ticks.
        EXPECT_EQ(window().tKarten[1]->text(), "48,1") << where;
        EXPECT_EQ(messages.size(), 2u) << where;
    }
}

// Another pilot's data.tvd holds a.bmp and b.bmp under each other's row numbers.
TEST_F(ChartWindow, ATickOrSaveInADataFileReplacedSinceItWasReadChangesNoRowOfTheNewFile)
{
    // The two actions tried against a replaced file: an untick and a save of the shown edges.
    const std::function<void()> actions[] = {
        [this] { window().listKarten->item(0)->setCheckState(Qt::Unchecked); },
        [this] { window().cmdSpeichern->click(); },
    };
    chart("a.bmp", 1200, 900, "BMP");
    chart("b.bmp", 600, 400, "BMP");
    // Two versions of the data file: in theirs b.bmp is row 1 and a.bmp row 2 with other edges; in
    // ours a.bmp comes first.
    tvtest::TempDir other;
    mapsRow("'b.bmp', 46, 47, 7, 8, 600, 400, 1");
    mapsRow("'a.bmp', 47.5, 48.2, 8.5, 9.3, 1200, 900, 1");
    fs::copy_file(dir / "data.tvd", other / "theirs.tvd");
    raw->exec("DELETE FROM Maps");
    mapsRow("'a.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 1");
    mapsRow("'b.bmp', 46.4, 47.1, 8.5, 9.3, 600, 400, 0");
    fs::copy_file(dir / "data.tvd", other / "ours.tvd");
    // Each way of replacing the file is tried with each action.
    for (const auto how : {tvtest::Replacement::MovedIn, tvtest::Replacement::InPlace})
        for (const auto& act : actions) {
            SCOPED_TRACE(tvtest::describe(how));
            // Each round starts again from ours, read by a freshly opened window on a.bmp.
            tvtest::replaceFile(dir / "data.tvd", other / "ours.tvd", tvtest::Replacement::MovedIn);
            closeAllWindows();
            messages.clear();
            select("a.bmp");
            // The window read ours; theirs takes its place before the action.
            tvtest::replaceFile(dir / "data.tvd", other / "theirs.tvd", how);

            act();

            // Rows of the file in place, unchanged. Example: "1b.bmp46.01" is rowid 1, name b.bmp,
            // Unten 46.0 and Active 1.
            EXPECT_EQ(tvtest::TestDb(dir / "data.tvd")
                          .column("SELECT rowid || Name || Unten || Active FROM Maps"),
                      (std::vector<std::string>{"1b.bmp46.01", "2a.bmp47.51"}));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.endsWith(
                "data.tvd wurde seit dem Lesen von einem anderen Programm ersetzt oder geändert."));
            // The window now shows theirs: a.bmp ticked with upper edge 48.2 and both charts
            // active.
            EXPECT_EQ(window().listKarten->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(window().tKarten[1]->text(), "48,2");
            EXPECT_EQ(activeShown(), (QStringList{"a.bmp", "b.bmp"}));
        }
}

// Another window of the program changed a chart's row while the pilot was away (the two-point
// calibration saved its edges): coming back takes it in, so that the tick is not refused and
// keeps the other window's edges.
TEST_F(ChartWindow, ComingBackTakesInWhatAnotherWindowWrote)
{
    chart("a.bmp", 1200, 900, "BMP");
    mapsRow("'a.bmp', 47.4, 48.1, 8.5, 9.3, 1200, 900, 1");
    select("a.bmp");
    // The window is left while another connection changes the row.
    window().Form_Deactivate();
    // The program's main connection writes the upper edge, as another window would.
    tv::MainConnection->Execute("UPDATE Maps SET Oben = 48.2 WHERE Name = 'a.bmp'");
    // Coming back re-reads the row.
    window().Form_Activate();
    EXPECT_EQ(window().tKarten[1]->text(), "48,2");
    // The untick keeps the new upper edge from the other window and raises no message.
    window().listKarten->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(raw->column("SELECT Oben || ' ' || Active FROM Maps"),
              (std::vector<std::string>{"48.2 0"}));
}

TEST_F(ChartWindow, ACalibrationFileGivesTheEdgesOfAChartWithoutRow)
{
    chart("alpen.jpg", 300, 200, "JPEG");
    // No row for alpen.jpg, only a calibration file with signed edges; negative latitudes are
    // south.
    tvtest::writeFile(karten() / "alpen.crm", "-34.2\r\n-33.5\r\n18.3\r\n19.1\r\n");
    window();
    select("alpen.jpg");
    // The negative lower edge shows as its magnitude with S.
    EXPECT_EQ(window().tKarten[0]->text(), "34,2");
    EXPECT_EQ(window().cmbLatLong[0]->currentText(), "S");
    EXPECT_EQ(window().lblBreite->text(), "300");

    window().listKarten->currentItem()->setCheckState(Qt::Checked);
    // The tick writes a row from the file's edges, signed as in the file.
    EXPECT_EQ(field("Unten", "alpen.jpg"), (std::vector<std::string>{"-34.2"}));
    EXPECT_EQ(field("Active", "alpen.jpg"), (std::vector<std::string>{"1"}));
}

TEST_F(ChartWindow, AChartShowsItsOwnHemispheresAfterASessionWithAnother)
{
    struct Case
    {
        const char* session;          // the chart saved in the session before
        std::array<QString, 4> boxes; // Unten Oben Links Rechts
        QString hemispheres;
    };
    // The session before saves zuletzt.jpg with its own hemispheres: once straddling Greenwich,
    // once south and west.
    const Case cases[] = {
        {"across the meridian", {"47,4", "48,1", "1,3", "2,3"}, "NNWE"},
        {"south and west", {"34,2", "33,5", "58,3", "57,2"}, "SSWW"},
    };
    chart("demo.jpg", 400, 300, "JPEG");
    chart("zuletzt.jpg", 400, 300, "JPEG");
    mapsRow("'demo.jpg', 47.4, 48.1, 9, 11, 400, 300, 1");
    // For each case one session saves zuletzt.jpg, then a fresh window opens on demo.jpg.
    for (const Case& c : cases) {
        select("zuletzt.jpg");
        typeEdges(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]);
        for (size_t i = 0; i < 4; ++i)
            choose(i, c.hemispheres.at(static_cast<qsizetype>(i)));
        ASSERT_TRUE(window().cmdSpeichern_Click()) << c.session;
        closeAllWindows();

        // The next session opens on demo.jpg; the pilot retypes the upper latitude only.
        ASSERT_EQ(window().listKarten->currentItem()->text(), "demo.jpg") << c.session;
        // demo.jpg shows its own hemispheres, not those left by zuletzt.jpg.
        EXPECT_EQ(shownHemispheres(), "NNEE") << c.session;
        window().tKarten[1]->clear();
        type(window().tKarten[1], "48,2");
        ASSERT_TRUE(window().cmdSpeichern_Click()) << c.session;
        // The file keeps the edges as typed or stored, e.g. 9 and 11 without a decimal.
        EXPECT_EQ(tvtest::readFile(karten() / "demo.crm"), "47.4\r\n48.2\r\n9\r\n11\r\n")
            << c.session;
        // The database gives the same left edge back as 9.0.
        EXPECT_EQ(field("Links", "demo.jpg"), (std::vector<std::string>{"9.0"})) << c.session;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChartWindow, ThePreviewAndTheShownHemispheresAreKeptInLatData)
{
    chart("demo.bmp", 400, 300, "BMP");
    // A settings file written before the window opens.
    tvtest::writeFile(karten() / "LatData.crm", "1\r\n1\r\n0\r\n1\r\n0\r\n");
    // Whatever the file holds, a chart with no row and no calibration file starts north and east.
    EXPECT_EQ(shownHemispheres(), "NNEE") << "a chart never saved starts north and east";
    EXPECT_FALSE(window().chkVorschau->isChecked());

    window().chkVorschau->setChecked(true);
    ASSERT_FALSE(window().picMap->pixmap().isNull()) << "the preview is drawn";
    choose(0, "S");
    choose(1, "S");
    // Closing writes the settings file anew; its expected text differs from the one written at the
    // start, so the preview check and the two changed selectors were stored.
    closeAllWindows();
    EXPECT_EQ(tvtest::readFile(karten() / "LatData.crm"), "1\r\n1\r\n0\r\n0\r\n1\r\n");
}

TEST_F(ChartWindow, CaptionsInEnglish)
{
    // Language 1 is English, 0 German; Form_Activate applies the captions again in the current
    // language.
    tv::Language = 1;
    window().Form_Activate();
    EXPECT_EQ(window().windowTitle(), "Map Data");
    EXPECT_EQ(window().cmdFillList->text(), "Refresh Map List");
    EXPECT_EQ(window().Label[5]->text(), "Exp.: N 47°40': 47.4");
    tv::Language = 0;
    window().Form_Activate();
    EXPECT_EQ(window().Label[1]->text(), "Breitengrad oben");
}

// ------------------------------------------------------------------------------ two points

class TwoPointWindow : public ChartWindow
{
protected:
    // Stands in for the pilot at a modal dialog. For the two-point window it shows the window,
    // runs `drive` if set, and records whether the window was still visible afterwards; every
    // modal is answered with 0.
    int answerModal(tv::DialogForm& d) override
    {
        auto* w = dynamic_cast<tv::frmCalRect*>(&d);
        if (!w)
            return 0;
        opened = true;
        w->show();
        if (drive)
            drive(*w);
        stillOpen = w->isVisible();
        return 0;
    }

    // Moves the pointer over image pixel (x, y) and double-clicks there.
    static void doubleClickAt(tv::frmCalRect& w, double x, double y)
    {
        // Maps the image pixel into view coordinates; no value when the pixel is outside the shown
        // part, which stops the helper.
        const auto at = w.view().imageToView(QPointF(x, y));
        ASSERT_TRUE(at) << x << ", " << y;
        // The move comes first so the window knows the pointer position; press, release,
        // double-click and release follow in the order Qt delivers a real double-click.
        mouse(w.picMap, QEvent::MouseMove, *at, Qt::NoButton, Qt::NoButton);
        mouse(w.picMap, QEvent::MouseButtonPress, *at, Qt::LeftButton, Qt::LeftButton);
        mouse(w.picMap, QEvent::MouseButtonRelease, *at, Qt::LeftButton, Qt::NoButton);
        mouse(w.picMap, QEvent::MouseButtonDblClick, *at, Qt::LeftButton, Qt::LeftButton);
        mouse(w.picMap, QEvent::MouseButtonRelease, *at, Qt::LeftButton, Qt::NoButton);
    }

    // Holds the down arrow for `ticks` ticks of the scroll timer.
    static void scrollDown(tv::frmCalRect& w, int ticks)
    {
        // The press starts the scroll timer and each fired tick scrolls once; the release stops
        // it. Firing ticks by hand makes the distance scrolled exact.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w.picMap, &press);
        for (int tick = 0; tick < ticks; ++tick)
            w.timArr->fire();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w.picMap, &release);
    }

    // Types latitude and longitude, Enter after each: Enter in the longitude box saves.
    static void enterCoordinates(tv::frmCalRect& w, size_t point, const QString& lat,
                                 const QString& lon)
    {
        // Coordinates are typed as degrees and minutes: "48,3" is 48°30'.
        type(w.tLat[point], lat);
        key(w.tLat[point], Qt::Key_Return);
        type(w.tLong[point], lon);
        key(w.tLong[point], Qt::Key_Return);
    }

    // Shows the whole image width and places point 1 at image pixel (100, 100) as 48°30' N
    // 8°30' E.
    static void placePoint1(tv::frmCalRect& w)
    {
        // 100 on the slider shows the whole image width.
        w.SlideMap->setValue(100);
        doubleClickAt(w, 100, 100);
        enterCoordinates(w, 1, "48,3", "8,3");
    }

    // After placePoint1: scrolls down and double-clicks point 2 at image pixel (x, 700).
    static void placePoint2At(tv::frmCalRect& w, double x)
    {
        // Five ticks down bring the row at y = 700 into view.
        scrollDown(w, 5);
        doubleClickAt(w, x, 700);
    }

    // Both points, point 2 at image pixel (x2, 700) entered as 47°30' N and `lon2` east.
    static void placeBothPoints(tv::frmCalRect& w, const QString& lon2 = "9,3", double x2 = 900)
    {
        placePoint1(w);
        placePoint2At(w, x2);
        enterCoordinates(w, 2, "47,3", lon2);
    }

    // Messages from opening and selecting are cleared, so only the calibration's messages are
    // counted. The calibrate click opens the two-point window modally, which runs answerModal and
    // `drive` before the click returns.
    void openOn(const std::string& name)
    {
        window();
        select(QString::fromStdString(name));
        messages.clear();
        window().cmdCalibrate_Click();
    }

    // Set by each test before opening; `opened` and `stillOpen` are set only by answerModal.
    std::function<void(tv::frmCalRect&)> drive;
    bool opened = false;
    bool stillOpen = false;
};

TEST_F(TwoPointWindow, TwoDoubleClickedPointsCalibrateTheChart)
{
    chart("demo.bmp", 1000, 800, "BMP");
    drive = [](tv::frmCalRect& w) {
        w.SlideMap->setValue(100); // the whole image width
        doubleClickAt(w, 100, 100);
        // The first double-click shows point 1's entry panel.
        EXPECT_FALSE(w.frmP[1]->isHidden());
        enterCoordinates(w, 1, "48,3", "8,3");
        // Entering point 1 does not enable its save button.
        EXPECT_FALSE(w.cmdSave[1]->isEnabled());
        scrollDown(w, 5);
        doubleClickAt(w, 900, 700);
        // Placing point 2 hides point 1's panel.
        EXPECT_TRUE(w.frmP[1]->isHidden());
        enterCoordinates(w, 2, "47,3", "9,3");
    };
    openOn("demo.bmp");

    EXPECT_TRUE(opened);
    EXPECT_FALSE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "Karte wurde kalibriert.");
    EXPECT_EQ(messages.front().title, "Karte kalibriert");
    // Edges follow from the two points, in degrees and minutes. Latitude 48.5 at y = 100 and 47.5
    // at y = 700 give 1° per 600 pixels: top 48.5 + 100/600 = 48°40' ("48.4"), bottom 47°20'
    // ("47.2"). Longitude 8.5 at x = 100 and 9.5 at x = 900 give 1° per 800 pixels: left 8.375 =
    // 8°22.5' ("8.225"), right 9.625 = 9°37.5' ("9.375").
    EXPECT_EQ(tvtest::readFile(karten() / "demo.crm"), "47.2\r\n48.4\r\n8.225\r\n9.375\r\n");
    EXPECT_EQ(field("Oben", "demo.bmp"), (std::vector<std::string>{"48.4"}));
    EXPECT_EQ(field("Breite", "demo.bmp"), (std::vector<std::string>{"1000"}));
    // The chart window shows the new right edge with a comma.
    EXPECT_EQ(window().tKarten[3]->text(), "9,375");
}

TEST_F(TwoPointWindow, TheEdgesGoBackToTheOpenerWhoseAnswerClosesTheWindowOrNot)
{
    drive = [](tv::frmCalRect& w) {
        placeBothPoints(w);
        // When the opener refuses, point 2 is unlocked for another try.
        if (w.isVisible()) { // refused: point 2 is open for another try
            EXPECT_TRUE(w.cmdSave[2]->isEnabled());
            EXPECT_TRUE(w.tQuickfind[2]->isEnabled());
        }
    };
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const bool stored : {false, true}) {
        std::vector<tv::CalibrationResult> handed;
        messages.clear();
        // The two-point window is opened here by itself, with a callback that records the edges
        // and returns `stored` as the opener's answer.
        tv::frmCalRect& w = tv::forms().get<tv::frmCalRect>();
        w.InitializeData("demo.bmp", image, 1000, 800, tv::ChartHemispheres{},
                         [&](const tv::CalibrationResult& edges) {
                             handed.push_back(edges);
                             return stored;
                         });
        tv::forms().showModal(w);

        ASSERT_EQ(handed.size(), 1u) << stored;
        EXPECT_DOUBLE_EQ(handed[0].unten, 47.2);
        EXPECT_DOUBLE_EQ(handed[0].oben, 48.4);
        EXPECT_DOUBLE_EQ(handed[0].links, 8.225);
        EXPECT_DOUBLE_EQ(handed[0].rechts, 9.375);
        // A stored result closes the window, a refused one keeps it open.
        EXPECT_EQ(stillOpen, !stored);
        // Stored: the window says so; refused: the opener has said why.
        EXPECT_EQ(messages.size(), stored ? 1u : 0u);
    }
    // No chart window was made, and nothing was written to disk.
    EXPECT_EQ(tv::forms().find<tv::frmCalibrate>(), nullptr);
    EXPECT_FALSE(fs::exists(karten() / "demo.crm"));
}

TEST_F(TwoPointWindow, WaypointsStoredWestGiveWestEdgesAndTheChartStaysActive)
{
    chart("demo.bmp", 1000, 800, "BMP");
    // A chart stored west: negative left and right edges, active.
    mapsRow("'demo.bmp', 47, 48, -10, -8, 1000, 800, 1");
    // Two real waypoints west of Greenwich, and one whose underscore checks that the quick find
    // takes it literally.
    raw->exec("INSERT INTO Waypoints (Name, Lat, Long) VALUES ('Brest', 48.3, -9.3), "
              "('Bordeaux', 47.3, -8.3), ('B_Nord', 1, 1)");
    drive = [](tv::frmCalRect& w) {
        w.SlideMap->setValue(100);
        doubleClickAt(w, 100, 100);
        // Typing on the map starts the quick find.
        key(w.picMap, Qt::Key_B, "B");
        type(w.tQuickfind[1], "r");
        ASSERT_EQ(w.gridWay[1]->model()->rowCount(), 1);
        w.gridWay[1]->setCurrentIndex(w.gridWay[1]->model()->index(0, 0));
        // Making the row current fills the longitude box, signed and with a comma.
        EXPECT_EQ(w.tLong[1]->text(), "-9,3");
        w.gridWay[1]->setFocus(); // the pilot's click into the list gives it the keyboard
        key(w.gridWay[1], Qt::Key_Return);
        EXPECT_EQ(w.tQuickfind[1]->text(), "Brest");
        scrollDown(w, 5);
        doubleClickAt(w, 900, 700);
        // As a LIKE pattern "B_" would match all three names; as a prefix only B_Nord.
        w.tQuickfind[2]->setText("B_");
        w.QuickFind(2);
        EXPECT_EQ(w.gridWay[2]->model()->rowCount(), 1) << "a prefix, not a pattern";
        // "Bo" finds Bordeaux alone, and its row becomes point 2.
        w.tQuickfind[2]->setText("Bo");
        w.QuickFind(2);
        w.gridWay[2]->setCurrentIndex(w.gridWay[2]->model()->index(0, 0));
        w.cmdSave2_Click();
    };
    openOn("demo.bmp");

    EXPECT_FALSE(stillOpen);
    // The stored edges are west, from -9.5 at x = 100 and -8.5 at x = 900: left -9°37.5' and right
    // -8°22.5'.
    EXPECT_EQ(field("Links", "demo.bmp"), (std::vector<std::string>{"-9.375"}));
    EXPECT_EQ(field("Rechts", "demo.bmp"), (std::vector<std::string>{"-8.225"}));
    EXPECT_EQ(field("Active", "demo.bmp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(window().cmbLatLong[2]->currentText(), "W");
    // Calibrating a chart that was active leaves it ticked.
    EXPECT_EQ(window().listKarten->currentItem()->checkState(), Qt::Checked);
}

TEST_F(TwoPointWindow, AnEasternChartIsStoredEastWhateverTheChartBeforeIt)
{
    struct Case
    {
        const char* before;           // the chart saved just before
        std::array<QString, 4> boxes; // its edges, Unten Oben Links Rechts
        std::array<int, 4> selectors; // 1 = S or W
    };
    // Selector index 1 means S or W; the first case sets W for the left edge only, the second all
    // four.
    const Case cases[] = {
        {"across Greenwich", {"47,4", "48,1", "1,3", "0,5"}, {0, 0, 1, 0}},
        {"south and west", {"34,2", "33,5", "58,3", "57,2"}, {1, 1, 1, 1}},
    };
    // Point 2's longitude is 10°30' here, so the edges differ from the other tests.
    drive = [](tv::frmCalRect& w) { placeBothPoints(w, "10,3"); };
    int n = 0;
    for (const Case& c : cases) {
        const std::string before = "vorher" + std::to_string(++n) + ".bmp";
        const std::string after = "ost" + std::to_string(n) + ".bmp";
        chart(before, 400, 300, "BMP");
        chart(after, 1000, 800, "BMP");
        // Fills the list again so the two images written in this round appear.
        window().FillMapList();
        select(QString::fromStdString(before));
        typeEdges(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]);
        for (size_t i = 0; i < 4; ++i)
            window().cmbLatLong[i]->setCurrentIndex(c.selectors[i]);
        ASSERT_TRUE(window().cmdSpeichern_Click()) << c.before;

        openOn(after);
        ASSERT_EQ(messages.size(), 1u) << c.before;
        EXPECT_EQ(messages.front().text, "Karte wurde kalibriert.") << c.before;
        // 8.5 at x = 100 and 10.5 at x = 900 give 2° per 800 pixels: left 8.25 = 8°15' ("8.15"),
        // right 10.75 = 10°45' ("10.45"); the latitudes are as for the first calibration.
        EXPECT_EQ(tvtest::readFile(karten() / ("ost" + std::to_string(n) + ".crm")),
                  "47.2\r\n48.4\r\n8.15\r\n10.45\r\n")
            << c.before;
        EXPECT_EQ(field("Links", after), (std::vector<std::string>{"8.15"})) << c.before;
        // All four selectors end on N or E, whatever the chart saved before had.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(window().cmbLatLong[i]->currentIndex(), 0) << c.before << " selector " << i;
    }
}

TEST_F(TwoPointWindow, AWesternChartIsStoredWestWhetherTypedAsMagnitudesOrSigned)
{
    struct Case
    {
        const char* what;
        const char* row;  // the chart's stored row, or none
        bool chooseWest;  // the pilot picks W for both longitude edges first
        const char* lon1; // typed for point 1 at x = 100, then for point 2 at x = 900
        const char* lon2;
    };
    // West reached three ways: a stored west row, W chosen first, or minus signs typed.
    const Case cases[] = {
        {"magnitudes on a chart stored west", "-10, -8", false, "9,3", "8,3"},
        {"magnitudes after choosing W W", nullptr, true, "9,3", "8,3"},
        {"minus signs on a chart shown east", nullptr, false, "-9,3", "-8,3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "west" + std::to_string(++n) + ".jpg";
        chart(name, 1000, 800, "JPEG");
        // Example row: "'west1.jpg', 47, 49, -10, -8, 1000, 800, 0".
        if (c.row)
            mapsRow("'" + name + "', 47, 49, " + c.row + ", 1000, 800, 0");
        window().FillMapList();
        select(QString::fromStdString(name));
        if (c.chooseWest) {
            choose(2, "W");
            choose(3, "W");
        }
        // Point 2's latitude is typed as 48 and its longitude without Enter, so the shown reading
        // can be checked before the save.
        drive = [&c](tv::frmCalRect& w) {
            w.SlideMap->setValue(100);
            doubleClickAt(w, 100, 100);
            enterCoordinates(w, 1, "48,3", c.lon1);
            scrollDown(w, 5);
            doubleClickAt(w, 900, 700);
            type(w.tLat[2], "48");
            type(w.tLong[2], c.lon2);
            // Magnitudes and signed entries read the same: 8°30' west.
            EXPECT_EQ(w.takenAs[2]->text(), "N 48°00'  W 8°30'") << c.what << ", before saving";
            key(w.tLong[2], Qt::Key_Return);
        };
        messages.clear();
        window().cmdCalibrate_Click();

        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages.front().text, "Karte wurde kalibriert.") << c.what;
        // -9.5 at x = 100 and -8.5 at x = 900 give left -9.625 = -9°37.5' and right -8.375 =
        // -8°22.5'.
        EXPECT_EQ(field("Links", name), (std::vector<std::string>{"-9.375"})) << c.what;
        EXPECT_EQ(field("Rechts", name), (std::vector<std::string>{"-8.225"})) << c.what;
        EXPECT_EQ(shownHemispheres(), "NNWW") << c.what;
    }
}

TEST_F(TwoPointWindow, MinutesOfSixtyOrMoreAreRefusedInEveryBox)
{
    // box 0: the upper edge; 1: point 1's latitude; 2: point 2's longitude.
    const struct
    {
        // Box 0 goes through the chart window's save, boxes 1 and 2 through the calibration.
        int box;
        const char* typed;
        bool refused;
    } cases[] = {{0, "48,75", true}, {0, "48.75", true},  {0, "48,59", false}, {1, "48,75", true},
                 {1, "48.75", true}, {1, "48,59", false}, {2, "9,6", true}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string stem = "karte" + std::to_string(++n), what = stem + " " + c.typed;
        chart(stem + ".bmp", 1000, 800, "BMP");
        drive = [&c](tv::frmCalRect& w) {
            w.SlideMap->setValue(100);
            doubleClickAt(w, 100, 100);
            enterCoordinates(w, 1, c.box == 1 ? c.typed : "48,3", "8,3");
            placePoint2At(w, 900); // places point 1 again when it was refused
            enterCoordinates(w, 2, "47,3", c.box == 2 ? c.typed : "9,3");
        };
        select(QString::fromStdString(stem + ".bmp"));
        messages.clear();
        typeEdges("47,4", c.box == 0 ? c.typed : "48,1", "8,5", "9,3");
        // The upper edge is checked by the save button, the points by the calibrate button.
        c.box == 0 ? window().cmdSpeichern->click() : window().cmdCalibrate->click();
        // One message for any refusal and for a successful calibration; a successful save says
        // nothing.
        ASSERT_EQ(messages.size(), c.refused || c.box > 0 ? 1u : 0u) << what;
        if (c.refused) {
            EXPECT_EQ(messages.front().text,
                      "Bitte Kartendaten checken.Daten können nicht gespeichert werden.")
                << what;
        }
        // Only a refused point keeps the calibration window open.
        EXPECT_EQ(stillOpen, c.refused && c.box > 0) << what;
        EXPECT_EQ(fs::exists(karten() / (stem + ".crm")), !c.refused) << what;
        EXPECT_EQ(field("Name", stem + ".bmp").empty(), c.refused) << what;
        closeAllWindows();
        // `stillOpen` is set only when the window opens, which box 0 never does, so it is reset
        // here.
        stillOpen = false;
    }
}

TEST_F(TwoPointWindow, KeepsItsSizeWhilePointsArePlaced)
{
    chart("demo.bmp", 1000, 800, "BMP");
    drive = [](tv::frmCalRect& w) {
        // Pending events are processed before reading the size, so any relayout the last step
        // queued has happened.
        const auto settled = [&w] {
            QApplication::processEvents();
            return w.size();
        };
        const QSize atOpening = settled();
        w.SlideMap->setValue(100);
        doubleClickAt(w, 100, 100);
        EXPECT_EQ(settled(), atOpening) << "point 1 placed";
        enterCoordinates(w, 1, "48,3", "8,3");
        // Point 2 is placed without scrolling, at a spot already in view.
        doubleClickAt(w, 900, 300);
        EXPECT_FALSE(w.frmP[2]->isHidden());
        EXPECT_EQ(settled(), atOpening) << "point 2 placed";
        // Placing point 2 a second time must not change the size either.
        doubleClickAt(w, 900, 350);
        EXPECT_EQ(settled(), atOpening) << "point 2 placed again";
    };
    openOn("demo.bmp");
    EXPECT_TRUE(opened);
}

TEST_F(TwoPointWindow, ARefusedSaveKeepsTheWindowOpenWithPoint2Unlocked)
{
    chart("demo.bmp", 1000, 800, "BMP");
    // A folder takes the place of the calibration file, so writing it fails.
    fs::create_directory(karten() / "demo.crm"); // the calibration file cannot be written
    drive = [](tv::frmCalRect& w) {
        placeBothPoints(w);
        EXPECT_TRUE(w.cmdSave[2]->isEnabled());
        EXPECT_TRUE(w.tQuickfind[2]->isEnabled());
    };
    openOn("demo.bmp");

    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().title, "Datenfehler");
    // A failed file write stores no row.
    EXPECT_TRUE(field("Name", "demo.bmp").empty());
}

TEST_F(TwoPointWindow, PointsTooCloseAskForOthers)
{
    chart("demo.bmp", 1000, 800, "BMP");
    drive = [](tv::frmCalRect& w) {
        // Point 2 at x = 110 lies 10 pixels from point 1 at x = 100.
        placeBothPoints(w, "9,3", 110);
        EXPECT_EQ(w.tLat[2]->text(), "47,3") << "the texts stay";
        EXPECT_TRUE(w.cmdSave[2]->isEnabled());
    };
    openOn("demo.bmp");

    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "Bitte andere Koordinatenpunkte aussuchen...");
    // Points too close write no file.
    EXPECT_FALSE(fs::exists(karten() / "demo.crm"));
}

TEST_F(TwoPointWindow, TheEnterThatClosesTheMessageDoesNotAskAgain)
{
    chart("demo.bmp", 1000, 800, "BMP");
    // Point 2 is placed too close, then saved with Enter on the window with its longitude box not
    // yet confirmed.
    drive = [this](tv::frmCalRect& w) {
        placePoint1(w);
        placePoint2At(w, 110);
        type(w.tLat[2], "47,3");
        key(w.tLat[2], Qt::Key_Return);
        type(w.tLong[2], "9,3");
        messages.clear();
        tvtest::EnterClosesMessages closer(messages);
        // Press and first release save and raise the message; the second release is the Enter that
        // closed it and must not save again.
        tvtest::pressKey(&w, Qt::Key_Return);
        tvtest::releaseKey(&w, Qt::Key_Return); // saves: the points are too close
        tvtest::releaseKey(&w, Qt::Key_Return); // the Enter that closed the message
    };
    openOn("demo.bmp");

    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "Bitte andere Koordinatenpunkte aussuchen...");
}

TEST_F(TwoPointWindow, DoesNotOpenOnAChartThatCannotBeShown)
{
    tvtest::writeFile(karten() / "leer.bmp", "BM");
    // The explicit length keeps the zero byte that a plain C string would end on.
    tvtest::writeFile(karten() / "kaputt.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10", 6));
    for (const char* name : {"leer.bmp", "kaputt.jpg"}) {
        openOn(name);
        EXPECT_FALSE(opened) << name;
        ASSERT_FALSE(messages.empty()) << name;
        // The message names the file that could not be shown.
        EXPECT_TRUE(messages.back().text.contains(name)) << name;
    }
}

TEST_F(TwoPointWindow, TheViewShowsTheCrossHairAndTheMarkedPoint)
{
    chart("demo.bmp", 1000, 800, "BMP");
    drive = [](tv::frmCalRect& w) {
        // The view opens on half the image width: 500 of 1000 pixels.
        EXPECT_FLOAT_EQ(w.view().sourceWidth(), 500.0f) << "opens on the upper left half";
        doubleClickAt(w, 200, 150);
        const auto at = w.view().imageToView(QPointF(200, 150));
        ASSERT_TRUE(at);
        const tv::DrawSurface& s = w.picMap->surface();
        // Blue ring of radius 5, black ring of radius 8 around the mark (5 pixels wide each);
        // the cross-hair is black through the same point.
        EXPECT_EQ(s.Point(at->x() + 4, at->y()), 0xFF0000);
        EXPECT_EQ(s.Point(at->x() + 9, at->y()), 0x000000);
        EXPECT_EQ(s.Point(at->x(), at->y() + 40), 0x000000);
        // 40 right and 3 down is off every line and shows the chart's white.
        EXPECT_EQ(s.Point(at->x() + 40, at->y() + 3), 0xFFFFFF) << "chart white off the lines";
    };
    openOn("demo.bmp");
    EXPECT_TRUE(opened);
}

TEST_F(TwoPointWindow, ArrowKeysScrollByATwentiethOfTheImage)
{
    chart("demo.bmp", 1000, 800, "BMP");
    drive = [](tv::frmCalRect& w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // Arrow keys scroll even when sent to a coordinate box.
        QApplication::sendEvent(w.tLat[1], &press);
        EXPECT_TRUE(w.timArr->isRunning());
        for (int tick = 0; tick < 10; ++tick)
            w.timArr->fire();
        // Each tick moves a twentieth of the width, 1000 / 20 = 50 pixels; ten ticks reach 500,
        // where a 500-pixel-wide view meets the right edge of the image.
        EXPECT_FLOAT_EQ(w.view().sourceX(), 500.0f) << "stops at W - SW";
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(w.tLat[1], &release);
        // The release stops the timer.
        EXPECT_FALSE(w.timArr->isRunning());
    };
    openOn("demo.bmp");
    EXPECT_TRUE(opened);
}

} // namespace
