// The flight window's track recording: the record buttons on the map and the timer that takes
// one point per tick and writes it into the track file. A recording runs exactly while
// timeTrack runs; what the buttons do, what is written, and the track being written, are
// TrackRecorder's. Points the file refuses wait in the recorder, and a notice on the map says
// why until they are written.

#include "flight/frmGPSmain.h"

#include "core/CoreSettings.h"
#include "core/Variablen.h"
#include "core/forms/MsgBox.h"
#include "flight/FlightLayout.h"
#include "map/PictureBox.h"
#include "platform/DbError.h"
#include "platform/ProgramFolder.h"

#include <QLabel>
#include <QPushButton>

namespace tv {

void frmGPSmain::showRecordCounter(int32_t points)
{
    const CounterFont size = recordCounterFont(points);
    QFont font = lblRecord->font();
    font.setPointSize(size.pointSize);
    lblRecord->setFont(font);
    lblRecord->move(lblRecord->x(), size.topTwips / 15);
}

void frmGPSmain::showRecording()
{
    lblRecord->setText(QStringLiteral("0"));
    cmdRecord->hide();
    cmdRecordAuto->hide();
    picRecord->show();
}

void frmGPSmain::showIdleRecordButtons()
{
    cmdRecord->setVisible(!TrackAutoOn);
    cmdRecordAuto->setVisible(TrackAutoOn);
    picRecord->hide();
}

void frmGPSmain::showNotice()
{
    const QString text = notices_.text(Language);
    lblNotice->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    lblNotice->setText(text);
    lblNotice->setGeometry(flightNoticePlace(
        picMap->width(), [&](int width) { return lblNotice->heightForWidth(width); }));
    lblNotice->raise();
}

void frmGPSmain::writeTrackPoints()
{
    trackRetry.setInterval(0);
    // Nothing waits (a recording that never began, a track file that never opened): nothing
    // to write and nothing to tell.
    if (recorder.waiting()) {
        try {
            recorder.write(openTrackFile(TrackConnection, programFile("track.tvd")),
                           TrackRecorder::trackName());
            notices_.trackWritten(timeTrack.interval() > 0);
        } catch (const DbError& e) {
            // Everything stays in the recorder for the next write: the pilot reads what waits
            // and why, for as long as it waits, and it is tried again until written.
            notices_.trackRefused(e, recorder.pendingPoints(), timeTrack.interval() > 0);
            trackRetry.setInterval(kTrackRetryMs);
        }
    }
    showNotice();
}

void frmGPSmain::stopTrackRecording()
{
    timeTrack.setInterval(0);
    notices_.recordingStartedOrStopped();
    showIdleRecordButtons();
    writeTrackPoints();
}

void frmGPSmain::writeTrackPointsOnClose()
{
    writeTrackPoints();
    trackRetry.setInterval(0);
    // Only the row of a track without points: nothing of the flight is lost.
    const int points = recorder.pendingPoints();
    if (const DbError* fault = notices_.trackFault(); fault && points > 0)
        MsgBox(withDataFault(unsavedPointsText(points, Language), *fault), QString(),
               MsgButtons::Ok, this);
}

void frmGPSmain::ToggleTrackRecording()
{
    switch (toggleRecording(nav_.hasFix(), TrackAutoOn, timeTrack.interval() > 0, TrackInterval)) {
    case RecordToggle::Nothing:
        return;
    case RecordToggle::Stop:
        stopTrackRecording();
        return;
    case RecordToggle::Idle:
        showIdleRecordButtons();
        return;
    case RecordToggle::Start:
        break;
    }
    try {
        openTrackFile(TrackConnection, programFile("track.tvd"));
    } catch (const DbError& e) {
        // No track file since the program started: nothing could ever be written. Automatic
        // recording asks again at every speed report: no box each second.
        showIdleRecordButtons();
        if (TrackAutoOn) {
            notices_.cannotStart(e);
            showNotice();
        } else {
            tell(cannotStartText(e, Language));
        }
        return;
    }
    notices_.recordingStartedOrStopped();
    recorder.startTrack(TrackRecorder::trackName());
    showRecordCounter(0);
    timeTrack.setInterval(TrackInterval);
    writeTrackPoints();
}

void frmGPSmain::cmdRecord_Click()
{
    if (nav_.hasFix())
        showRecording();
    ToggleTrackRecording();
    picMap->Refresh();
}

void frmGPSmain::picRecord_Click()
{
    TrackAutoOn = false;
    if (!WriteTrackRecordSwitch(TrackInterval))
        tellUnsaved(programFile("track.crm"));
    ToggleTrackRecording();
}

void frmGPSmain::timeTrack_Timer()
{
    if (!nav_.hasFix()) {
        // The track ends here; a later start opens a new one.
        stopTrackRecording();
        return;
    }
    if (!recorder.takePoint(nav_.fix(), nav_.units().altFeet, TrackRecorder::utcToday()))
        return; // no new position since the last point: the recording waits for one
    writeTrackPoints();
    // The counter sits on the record picture: while that is hidden, so is the count.
    showRecordCounter(recorder.TrackPointCount());
    lblRecord->setText(QString::number(recorder.TrackPointCount()));
}

} // namespace tv
