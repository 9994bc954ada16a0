// In flight, another program holds data.tvd (a backup tool, the sqlite3 shell inside BEGIN
// EXCLUSIVE) while the receiver sends ten positions a second on a real serial line (a
// pseudo-terminal made by socat): nothing the window tells stops the reception.

#include "FlightWindowFixture.h"

#include "core/CoreSettings.h"
#include "map/PictureBox.h"
#include "platform/Connection.h"
#include "support/HeldDataFile.h"
#include "support/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>

namespace fwtest {
namespace {

// Another mode window of the main frame.
class OtherWindow : public tv::MdiForm
{
public:
    QString formName() const override { return QStringLiteral("OtherWindow"); }
};

using HeldDataFileInFlight = FlightWindowTest;

TEST_F(HeldDataFileInFlight, PositionsAndTrackPointsGoOnEverySecondWithNoBox)
{
    if (!tvtest::PseudoTerminalPair::socatInstalled())
        GTEST_SKIP() << "socat is not installed";
    addStandardChart();
    // A waypoint in the map's view: each redraw reads the waypoints from data.tvd.
    tv::MainConnection->Execute("INSERT INTO Waypoints (Name, Lat, Long, Kategorie) "
                                "VALUES ('Kirchheim', 48.30, 9.40, '')");
    tvtest::PseudoTerminalPair receiver;
    ASSERT_NO_FATAL_FAILURE(receiver.start(dir / "a", dir / "b"));
    port(3, dir / "a");
    writeFile("data.crm", "\"3\"\r\n\"4800\"\r\n");
    tv::TrackLoggerOn = true;
    tv::TrackInterval = 400;
    tv::frmGPSmain& w = openWindow();
    w.cmdGPS_Click();
    receiver.write(rmc(48.20, 9.30, 120.0));
    tvtest::settle(200);
    w.timerCheck.fire();
    w.timerCheck.fire();
    w.cmdRecord_Click();
    ASSERT_GT(w.timeTrack.interval(), 0);
    // The map redraws at every twentieth position: the next comes early in the flight below.
    for (int i = 0; i < 18; ++i)
        receiver.write(rmc(48.20, 9.30, 120.0));
    tvtest::settle(200);

    const tvtest::HeldDataFile held(dir / "data.tvd");
    constexpr int kSeconds = 3;
    QElapsedTimer clock;
    clock.start();
    const auto flyOn = [&] {
        while (clock.elapsed() < kSeconds * 1000 + 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // A pilot who leaves a box open for the rest of the flight.
    tv::setMsgBoxHook([&](const tv::MsgRecord& m) {
        messages.push_back(m);
        flyOn();
        return tv::MsgResult::Ok;
    });
    // The receiver: ten positions a second, northwards.
    double latDdmm = 48.20;
    QTimer tenHz;
    QObject::connect(&tenHz, &QTimer::timeout, [&] {
        latDdmm += 0.001;
        receiver.write(rmc(latDdmm, 9.30, 120.0));
    });
    tenHz.start(100);
    // Each second: the latitude shown and the points in track.tvd.
    std::vector<std::pair<QString, long>> seen;
    QTimer second;
    QObject::connect(&second, &QTimer::timeout, [&] {
        tv::Recordset rs;
        rs.Open(R"(SELECT count(*) AS n FROM "track")", *tv::TrackConnection);
        seen.emplace_back(w.lblLat->text(), rs.Field("n").toInt());
    });
    second.start(1000);
    flyOn();
    tenHz.stop();
    second.stop();

    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    ASSERT_GE(seen.size(), std::size_t{kSeconds});
    for (std::size_t s = 1; s < seen.size(); ++s) {
        EXPECT_NE(seen[s].first, seen[s - 1].first) << "position stood still in second " << s;
        EXPECT_GT(seen[s].second, seen[s - 1].second) << "no track point in second " << s;
    }
    EXPECT_FALSE(w.lblNotice->isHidden());
    EXPECT_TRUE(w.lblNotice->text().endsWith("data.tvd wird von einem anderen Programm gesperrt."))
        << w.lblNotice->text().toStdString();
}

// The flight window's messages come only while it is the window shown: one that it raised on
// the way to another window is not shown over that window, and a switch back to it under the
// lock tells one message, not one for each read that failed.
TEST_F(HeldDataFileInFlight, OnlyTheWindowShownTellsAndASwitchTellsOnce)
{
    addStandardChart();
    QMdiArea area;
    tv::forms().setMdiArea(&area);
    tv::frmGPSmain& w = tv::forms().get<tv::frmGPSmain>();
    tv::forms().showMaximized(w);
    QCoreApplication::processEvents();
    messages.clear();

    const tvtest::HeldDataFile held(dir / "data.tvd");
    w.Form_Activate(); // reads that fail on the way, as when a box of the frame closes
    tv::forms().showMaximized(tv::forms().get<OtherWindow>());
    QCoreApplication::processEvents();
    EXPECT_EQ(messageTexts(), std::vector<QString>{}) << "over the other window";

    tv::forms().showMaximized(w);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Die Routen konnten nicht gelesen werden."));
    closeAllWindows(); // before the area that holds them goes
    tv::forms().setMdiArea(nullptr);
}

} // namespace
} // namespace fwtest
