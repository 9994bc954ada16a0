#pragma once

// What the flight window tells the pilot, and when. In flight nothing may stop the reception of
// GPS data: a condition that lasts (a data file that cannot be read or written) is a notice on
// the map, shown for as long as it lasts and gone once the file works again (FlightNotices);
// what needs a message box is posted by the window and shown after the handler that raised it
// has returned, and only while the flight window is the window shown (FlightMessages).

#include "platform/DbError.h"

#include <QString>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

namespace tv {

// The notice while recorded points wait for the track file: what waits, then (after a blank
// line) `reason`, the file and why it refuses (dataFaultText). `running`: the recording goes
// on; else it has stopped with points still unsaved. `language` 0 is German.
QString trackWaitingNotice(int pendingPoints, bool running, const std::string& reason,
                           int language);

// The recording cannot begin: the track file was missing when the program started. `error`
// names it; a box when the pilot pressed REC, the notice in automatic recording.
QString cannotStartText(const DbError& error, int language);

// The box when the window closes with points the track file still refuses (before the file
// and the reason): "2 Punkte der Aufzeichnung konnten nicht gespeichert werden."
QString unsavedPointsText(int points, int language);

// The first sentence of a box when the routes could not be read (the route box keeps the
// route shown), and when the route `route` picked could not be loaded.
QString routesUnreadText(int language);
QString routeUnloadedText(const QString& route, int language);

// The notice while the map's reads of data.tvd fail: the map shows the waypoints read last.
QString mapReadNotice(const std::string& reason, int language);

// The notice on the map: the recording's points waiting for track.tvd, a recording that went
// on in a new track because track.tvd was replaced or changed under it, and the map's reads
// of data.tvd failing. Each part shows while its condition lasts; text() joins them.
class FlightNotices
{
public:
    // A redraw's reads of data.tvd: the first that failed (the map shows what was read last),
    // and whether one succeeded (the file is readable again).
    void mapRedrawn(const std::optional<DbError>& fault, bool readSucceeded)
    {
        if (fault)
            mapFault_ = fault;
        else if (readSucceeded)
            mapFault_.reset();
    }

    // A write of the recorder was refused by the file: `pendingPoints` wait. A refusal because
    // the track's row is no longer the one written (DataFault::Changed) makes the recording go
    // on in a new track, which is told from then on while the recording runs.
    void trackRefused(const DbError& error, int pendingPoints, bool running);
    // Why the recorder's last write was refused; null when it was not.
    const DbError* trackFault() const { return trackFault_ ? &trackFault_->error : nullptr; }
    // Nothing of the recording waits any more; `running`: the recording goes on (a note that
    // it went on in a new track stays while it does).
    void trackWritten(bool running)
    {
        trackFault_.reset();
        cannotStart_.reset();
        if (!running)
            newTrack_.reset();
    }
    // An automatic recording could not begin (cannotStartText).
    void cannotStart(const DbError& error) { cannotStart_ = error; }
    // A recording stopped or started: the note of a recording gone on in a new track goes.
    void recordingStartedOrStopped()
    {
        newTrack_.reset();
        cannotStart_.reset();
    }

    // The notice in `language`; empty while nothing is to be told.
    QString text(int language) const;

private:
    struct Waiting
    {
        DbError error;
        int points = 0;
        bool running = false;
    };
    std::optional<DbError> mapFault_;
    std::optional<Waiting> trackFault_;
    std::optional<DbError> newTrack_; // why the recording went on in a new track
    std::optional<DbError> cannotStart_;
};

// The flight window's message boxes, in the order raised. A box never opens inside a handler
// (the one that handles received GPS data least of all: while it waits for the pilot, no more
// data would arrive): the window queues the message and shows it once the handler returned.
// Only the window shown tells: what is raised while it is not shown is dropped. A message
// already waiting or on screen is not queued again, and a switch to the window tells at most
// one message (the first it raises).
class FlightMessages
{
public:
    struct Message
    {
        QString text;
        QString title;
        // The file whose "not saved" notice this is (core/UnsavedFile.h), empty for any other
        // message: it counts as told only once the message is shown.
        std::filesystem::path unsavedFile;
    };

    // The window is being switched to: what waits from before is dropped; until switchEnds()
    // only the first message raised is kept.
    void switchBegins();
    void switchEnds() { switching_ = false; }

    // Queues a message; false when it is not to be shown (the same text waits or shows, or
    // the switch has its message already).
    bool raise(const QString& text, const QString& title = QString(),
               const std::filesystem::path& unsavedFile = {});
    // The next message to show, taken from the queue (it counts as on screen until shown()).
    // `windowShown` false: the flight window is not the one shown and everything is dropped.
    std::optional<Message> take(bool windowShown);
    // The message taken last was closed by the pilot.
    void shown() { onScreen_.reset(); }

private:
    std::deque<Message> queue_;
    std::optional<QString> onScreen_;
    bool switching_ = false;
    bool switchTold_ = false;
};

} // namespace tv
