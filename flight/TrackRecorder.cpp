/*
 * Decides from plain values when recording starts or stops and how the record buttons look,
 * formats each point's time, date and height, and keeps a TrackRecorder's queue of tracks and
 * waiting points. A timer tick goes through takePoint, which asks nextPoint for a position not yet
 * taken and hands it to recordPoint, which queues it under the last track. write later moves every
 * queued List row and point into the file in one transaction. startTrack must come before the
 * first recordPoint, and takenPositionCount_ and gpsDate_ outlast each track.
 */
#include "flight/TrackRecorder.h"

#include "core/Units.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QRegularExpression>

#include <charconv>
#include <limits>

namespace tv {

namespace {

// Returns -1 unless the text is exactly two ASCII digits, so callers test one sign; from_chars
// cannot fail once both characters have passed the check.
int twoDigits(std::string_view text)
{
    int value = -1;
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return -1;
    std::from_chars(text.data(), text.data() + 2, value);
    return value;
}

} // namespace

AutoRecording automaticRecording(double groundSpeedKt, bool recording)
{
    constexpr double kRecordingSpeedKt = 30.0;
    // Both comparisons are strict: 31 kt with no recording gives Start, 29 kt gives Stop whether
    // recording or not, and exactly 30 kt falls through to Keep.
    if (groundSpeedKt > kRecordingSpeedKt && !recording)
        return AutoRecording::Start;
    if (groundSpeedKt < kRecordingSpeedKt)
        return AutoRecording::Stop;
    return AutoRecording::Keep;
}

RecordToggle toggleRecording(bool fix, bool automatic, bool running, int intervalMs)
{
    // The order matters: a missing fix or a running automatic recording blocks everything, so a
    // press never stops an automatic recording; only after that does a running recording stop.
    if (!fix || (automatic && running))
        return RecordToggle::Nothing;
    if (running)
        return RecordToggle::Stop;
    if (intervalMs <= 0)
        return RecordToggle::Idle;
    return RecordToggle::Start;
}

RecordButtons recordButtonsOnReturn(bool loggerOn, bool automatic, bool paused, int intervalMs)
{
    RecordButtons buttons;
    buttons.startButton = loggerOn && !automatic;
    buttons.autoIndicator = loggerOn && automatic;
    // Logger off or automatic recording sets the timer to 0, a paused manual recording gets its
    // interval back, and otherwise timerMs stays empty; for example, paused with 2000 ms gives
    // 2000 and keeps the indicator, while logger off gives 0 and hides it.
    if (!loggerOn || automatic) {
        buttons.timerMs = 0;
    } else if (paused) {
        buttons.timerMs = intervalMs;
    }
    // The indicator with its point counter stays only over a recording that goes on.
    buttons.hideRecording = !(buttons.timerMs && *buttons.timerMs > 0);
    return buttons;
}

CounterFont recordCounterFont(int32_t points)
{
    // 10000 points or more give 10 pt at 150 twips, 999 to 9999 give 12 pt at 130, and fewer keep
    // CounterFont's 14 pt at 100.
    if (points > 9998)
        return {10, 150};
    if (points > 998)
        return {12, 130};
    return {};
}

Connection& openTrackFile(const std::shared_ptr<Connection>& connection, const std::string& path)
{
    // A null pointer and a closed connection fail alike, with the same Missing fault naming the
    // path.
    if (!connection || !connection->IsOpen())
        throw DbError("the track file is not open", 0, DataFault::Missing, path);
    return *connection;
}

QString TrackRecorder::trackName(const QDateTime& localStart, const QLocale& locale)
{
    const QDate day = localStart.date();
    // Some languages abbreviate with a dot ("Dez."); the name keeps the letters only.
    QString month = locale.monthName(day.month(), QLocale::ShortFormat);
    month.remove(QLatin1Char('.'));
    // The day and year are zero-padded to two digits; ((y % 100) + 100) % 100 stays within 0..99
    // even for a negative year, where % alone gives a negative remainder, and 2026 gives 26.
    return QStringLiteral("%1%2%3 - %4")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(month)
        .arg(((day.year() % 100) + 100) % 100, 2, 10, QLatin1Char('0'))
        .arg(localStart.time().toString(QStringLiteral("HH:mm")));
}

std::optional<double> TrackRecorder::heightMetres(const GpsFix& fix, bool altitudeInFeet)
{
    const std::optional<double> shown = shownAltitude(fix, altitudeInFeet);
    if (!shown)
        return std::nullopt;
    // Feet are divided by kFeetPerMetre; metres pass through as shown.
    return altitudeInFeet ? *shown / kFeetPerMetre : *shown;
}

QString TrackRecorder::timeText(const QString& gpsTime)
{
    // Accepts hours and minutes of one or two digits, optional seconds and blanks around them, so
    // "9:5" becomes "09:05:00"; "25:00" matches but fails the range check below and comes back
    // unchanged.
    static const QRegularExpression kTime(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch m = kTime.match(gpsTime);
    if (!m.hasMatch())
        return gpsTime;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59)
        return gpsTime;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(min, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

std::optional<Date> TrackRecorder::parseGpsDate(std::string_view ddmmyy)
{
    // Only the exact shape "dd/mm/yy" passes: eight characters with slashes at positions 2 and 5.
    if (ddmmyy.size() != 8 || ddmmyy[2] != '/' || ddmmyy[5] != '/')
        return std::nullopt;
    const int d = twoDigits(ddmmyy.substr(0, 2));
    const int m = twoDigits(ddmmyy.substr(3, 2));
    const int y = twoDigits(ddmmyy.substr(6, 2));
    if (d < 0 || m < 0 || y < 0)
        return std::nullopt;
    // GPS dates begin in 1980.
    const Date date{std::chrono::year{y >= 80 ? 1900 + y : 2000 + y},
                    std::chrono::month{static_cast<unsigned>(m)},
                    std::chrono::day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks: "30/02/24" yields three numbers but no date, while
    // "31/12/79" gives 2079-12-31.
    if (!date.ok())
        return std::nullopt;
    return date;
}

void TrackRecorder::gpsDateChanged(std::string_view ddmmyy)
{
    // A text that does not parse keeps the previous date instead of clearing it.
    if (const auto date = parseGpsDate(ddmmyy))
        gpsDate_ = date;
}

Date TrackRecorder::utcToday()
{
    const QDate d = QDateTime::currentDateTimeUtc().date();
    return Date{std::chrono::year{d.year()}, std::chrono::month{static_cast<unsigned>(d.month())},
                std::chrono::day{static_cast<unsigned>(d.day())}};
}

Date TrackRecorder::pointDate(Date utcToday) const
{
    return gpsDate_ ? *gpsDate_ : utcToday;
}

std::optional<TrackPoint> TrackRecorder::nextPoint(const GpsFix& fix, bool altitudeInFeet) const
{
    // The fix's positionCount must have grown past the count recordPoint last noted; an equal
    // count is the same position again.
    if (!fix.valid || fix.positionCount <= takenPositionCount_)
        return std::nullopt;
    TrackPoint point;
    point.latDeg = fix.latDeg;
    point.longDeg = fix.lonDeg;
    point.heightM = heightMetres(fix, altitudeInFeet);
    point.time = timeText(QString::fromStdString(fix.utcTime));
    point.positionCount = fix.positionCount;
    return point;
}

bool TrackRecorder::takePoint(const GpsFix& fix, bool altitudeInFeet, Date utcToday)
{
    if (const std::optional<TrackPoint> point = nextPoint(fix, altitudeInFeet))
        recordPoint(*point, utcToday);
    // Returns waiting(), not whether a point was taken, so a tick that brings no new position
    // still reports the work already queued.
    return waiting();
}

void TrackRecorder::startTrack(const QString& name)
{
    // A track that has nothing left to write needs no keeping.
    if (!tracks_.empty() && tracks_.back().index != 0 && tracks_.back().pending.empty())
        tracks_.pop_back();
    // A previous track whose List row is unwritten stays even without points, so its row is still
    // added; one with waiting points stays so they are written first. The new track has index 0
    // and nothing written, so its numbers start at 1.
    tracks_.push_back(Track{0, name, 0, {}, {}});
}

void TrackRecorder::recordPoint(const TrackPoint& point, Date utcToday)
{
    // No track is created here, so startTrack must come first.
    if (tracks_.empty())
        throw DbError("no track has been started");
    tracks_.back().pending.push_back({point, pointDate(utcToday)});
    // The count is noted here and not in nextPoint, so a position counts as taken only once it is
    // queued.
    takenPositionCount_ = point.positionCount;
}

bool TrackRecorder::waiting() const
{
    for (const Track& track : tracks_) {
        // Index 0 means the List row still has to be added, which counts as waiting even with no
        // points.
        if (track.index == 0 || !track.pending.empty())
            return true;
    }
    return false;
}

int TrackRecorder::pendingPoints() const
{
    std::size_t points = 0;
    for (const Track& track : tracks_)
        points += track.pending.size();
    return static_cast<int>(points);
}

int32_t TrackRecorder::TrackPointCount() const
{
    if (tracks_.empty())
        return 0;
    // Only the current (last) track counts: 40 written and 3 waiting give 43.
    return tracks_.back().written + static_cast<int32_t>(tracks_.back().pending.size());
}

void TrackRecorder::write(Connection& connection, const QString& restartName)
{
    if (!waiting())
        return;
    // Both guards last for the whole write, and commit comes only at the end; a throw before it
    // leaves tracks_ as it was, except in the Changed case below.
    const Connection::ShortWait shortWait(connection);
    Connection::Transaction transaction(connection);
    // Worked on a copy: the recorder changes only once the file has taken everything.
    std::vector<Track> tracks = tracks_;
    std::optional<DbError> changed;
    for (Track& track : tracks) {
        if (track.index == 0 || track.pending.empty())
            continue;
        bool listed = false;
        // A track whose row is gone is restarted without throwing; the second loop adds its new
        // List row in this same transaction.
        connection.ForEachRow(R"(SELECT 1 FROM "List" WHERE "Index" = ?)", {Value(track.index)},
                              [&listed](const QueryRow&) { listed = true; });
        if (!listed) {
            // The track manager deleted the track while the recording paused: the points go
            // on as a new track, which this write adds.
            track = Track{0, restartName, 0, std::move(track.pending), {}};
            continue;
        }
        try {
            // Only DataFault::Changed is handled; any other fault is rethrown with tracks_
            // untouched.
            connection.RequireRow(track.listRow);
        } catch (const DbError& e) {
            if (e.fault() != DataFault::Changed)
                throw;
            // The loop goes on, so every changed track becomes a new track before the single throw
            // after it.
            changed = e;
            track = Track{0, restartName, 0, std::move(track.pending), {}};
        }
    }
    if (changed) {
        // Nothing goes into the file this time (the transaction is rolled back); the points go
        // on waiting, now as a new track that the next write adds.
        tracks_ = std::move(tracks);
        throw *changed;
    }
    for (Track& track : tracks) {
        if (track.index == 0) {
            connection.Execute(R"(INSERT INTO "List" ("Name") VALUES (?))",
                               {Value(track.name.toStdString())});
            const std::int64_t index = connection.LastInsertId();
            // The id must be positive and fit the int32 Index, since index 0 means the row is not
            // yet written.
            if (index <= 0 || index > std::numeric_limits<int32_t>::max())
                throw DbError("the new track got no usable number");
            track.index = static_cast<int32_t>(index);
            // The row is read back so that later writes have something for RequireRow to compare.
            connection.ForEachRow(
                R"(SELECT * FROM "List" WHERE "Index" = ?)", {Value(index)},
                [&track](const QueryRow& row) { track.listRow = row.rowAsRead(); });
        }
        for (const PendingPoint& p : track.pending) {
            // Number is written + 1, so a track with 5 points written goes on at 6 and a restarted
            // one begins at 1; a missing height is stored as an empty Value().
            connection.Execute(
                R"(INSERT INTO "track" ("Index", "Number", "Lat", "Long", "Height", "Date", "Time"))"
                R"( VALUES (?, ?, ?, ?, ?, ?, ?))",
                {Value(track.index), Value(track.written + 1), Value(p.point.latDeg),
                 Value(p.point.longDeg), p.point.heightM ? Value(*p.point.heightM) : Value(),
                 Value(formatIsoDate(p.date)), Value(p.point.time.toStdString())});
            ++track.written;
        }
        track.pending.clear();
    }
    transaction.commit();
    // After the commit every track has nothing left to write, so only the current one is kept.
    tracks_ = {std::move(tracks.back())};
}

} // namespace tv
