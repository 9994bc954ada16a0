/*
 * Reads the track list into entries, builds the bound point query for ticked tracks, deletes
 * ticked tracks, formats point grid cells, and supplies the German or English texts the window
 * shows. deleteTracks runs in one transaction: it first checks every shown row, then writes the
 * backup, then deletes points before list rows, and commits only at the end. Any throw before that
 * leaves the transaction uncommitted. Each text function picks German for language 0 and English
 * for anything else.
 */
#include "tracks/TrackList.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "tracks/GpxDocument.h"
#include "tracks/TrackBackup.h"

#include <optional>

namespace tv {
namespace {

// "(?, ?, ?)" for `n` values, n >= 1.
std::string placeholders(size_t n)
{
    // Worked example: n = 3 starts with "(?" and adds ", ?" twice, then ")", giving "(?, ?, ?)".
    std::string text = "(?";
    for (size_t i = 1; i < n; ++i)
        text += ", ?";
    text += ')';
    return text;
}

std::vector<Value> boundNumbers(const std::vector<std::int64_t>& numbers)
{
    // Each number becomes one Value in the same order, matching the placeholders one to one.
    return {numbers.begin(), numbers.end()};
}

} // namespace

std::vector<TrackEntry> trackEntries(Recordset& list)
{
    std::vector<TrackEntry> entries;
    // An empty set returns at once, without moving the cursor or reserving space.
    if (list.RecordCount() == 0)
        return entries;
    entries.reserve(static_cast<size_t>(list.RecordCount()));
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
        const Value name = list.Field("Name");
        entries.push_back({list.Field("Index").toInt(), QString::fromStdString(name.toString()),
                           list.RowAsRead()});
    }
    // The loop ends at Eof; rewinding here is what leaves the set on its first row.
    list.MoveFirst();
    return entries;
}

BoundSql pointQuery(const std::vector<std::int64_t>& ticked)
{
    // placeholders cannot make an empty IN list, so nothing ticked takes a fixed query with no
    // bound values.
    if (ticked.empty())
        return {R"(SELECT * FROM "track" WHERE "Index" = -2)", {}};
    // Ticked {3, 5} gives IN (?, ?) with 3 and 5 bound, and the rows come sorted by track and then
    // by point.
    return {R"(SELECT * FROM "track" WHERE "Index" IN )" + placeholders(ticked.size()) +
                R"( ORDER BY "Index" ASC, "Number" ASC)",
            boundNumbers(ticked)};
}

void deleteTracks(Connection& connection, const std::vector<TrackEntry>& ticked,
                  const std::filesystem::path& backup)
{
    Connection::Transaction transaction(connection);
    // Every row is checked before the backup, so a changed file throws before track.bak is
    // touched.
    for (const TrackEntry& track : ticked)
        connection.RequireRow(track.row);
    if (!backup.empty()) {
        try {
            backupTrackDb(connection, backup);
        } catch (const DbError& e) {
            // Rethrowing as BackupFailed lets the caller tell a failed backup from a failed
            // delete.
            throw BackupFailed(e);
        }
    }
    // With nothing ticked, the backup is still made but nothing is executed or committed.
    if (ticked.empty())
        return;
    const std::string in = placeholders(ticked.size());
    std::vector<Value> params;
    for (const TrackEntry& track : ticked)
        params.emplace_back(track.index);
    // Points go before their List rows, and both statements share the same bound numbers.
    connection.Execute(R"(DELETE FROM "track" WHERE "Index" IN )" + in, params);
    connection.Execute(R"(DELETE FROM "List" WHERE "Index" IN )" + in, params);
    transaction.commit();
}

QString pointCellText(const QString& field, const Value& value, char decimalMark)
{
    const std::optional<double> number = value.asNumber();
    // A value with no number, even in Lat or Long, falls through to the stored text.
    if (number && (field == QLatin1String("Lat") || field == QLatin1String("Long")))
        return QString::fromStdString(gpxCoordinate(*number, decimalMark));
    if (number && field == QLatin1String("Height"))
        return QString::fromStdString(gpxElevation(value).value_or(value.toString()));
    return QString::fromStdString(value.toString());
}

QString pointCountCaption(long count, int language)
{
    // Only a count of exactly 1 takes the singular, so 17 gives "17 Trackpunkte" and 0 gives "0
    // trackpoints".
    const char* unit = language == 0 ? (count == 1 ? " Trackpunkt" : " Trackpunkte")
                                     : (count == 1 ? " trackpoint" : " trackpoints");
    return QString::number(count) + QLatin1String(unit);
}

QString deleteQuestion(const std::vector<std::int64_t>& ticked, int language)
{
    if (ticked.empty())
        return language == 0 ? QStringLiteral("Es wurden keine Tracks ausgewählt")
                             : QStringLiteral("No tracks selected");
    // Ticked {3, 5} builds "Track: | 3 | 5 | " before the sentence is appended.
    QString text = QStringLiteral("Track: | ");
    for (const std::int64_t index : ticked)
        text += QString::number(index) + QStringLiteral(" | ");
    // Two blanks between the last bar and the words: the bar's own and the sentence's.
    text += language == 0 ? QStringLiteral(" werden gelöscht ! ")
                          : QStringLiteral(" will be deleted ! ");
    return text;
}

QString deleteQuestionTitle(int language)
{
    return language == 0 ? QStringLiteral("Achtung") : QStringLiteral("Attention");
}

QString trackFileFailedMessage(int language)
{
    return language == 0 ? QStringLiteral("Die Trackdatei track.tvd konnte nicht geöffnet "
                                          "werden. Es werden keine Tracks angezeigt.")
                         : QStringLiteral("The track file track.tvd could not be opened. No "
                                          "tracks are shown.");
}

QString pointsFailedMessage(int language)
{
    return language == 0
               ? QStringLiteral("Die Trackpunkte konnten nicht aus track.tvd gelesen werden.")
               : QStringLiteral("The track points could not be read from track.tvd.");
}

QString backupFailedMessage(int language)
{
    return language == 0 ? QStringLiteral("Die Sicherungskopie track.bak konnte nicht "
                                          "geschrieben werden. Es wurde nichts gelöscht.")
                         : QStringLiteral("The backup copy track.bak could not be written. "
                                          "Nothing was deleted.");
}

QString deleteFailedMessage(int language)
{
    return language == 0 ? QStringLiteral("Die Tracks konnten nicht aus track.tvd gelöscht "
                                          "werden. Es wurde nichts gelöscht.")
                         : QStringLiteral("The tracks could not be deleted from track.tvd. "
                                          "Nothing was deleted.");
}

QString listRereadFailedMessage(int language)
{
    return language == 0 ? QStringLiteral("Die Tracks wurden gelöscht; die Liste konnte nicht neu "
                                          "aus track.tvd gelesen werden.")
                         : QStringLiteral("The tracks were deleted; the list could not be read "
                                          "again from track.tvd.");
}

} // namespace tv
