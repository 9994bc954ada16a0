/*
 * Builds the German or English texts of the flight window's notices and message boxes, and keeps
 * the state those notices are made from. FlightNotices holds up to four optional conditions, each
 * set and cleared by its own update method. text() joins the parts present in a fixed order:
 * waiting track points or else the new-track note, then the cannot-start text, then the map read
 * fault. FlightMessages keeps a queue of boxes. raise() filters the queue, take() hands out the
 * next box and remembers its text as on screen until shown() clears it.
 */
#include "flight/FlightNotices.h"

#include "core/DataFileFault.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace tv {

QString trackWaitingNotice(int pendingPoints, bool running, const std::string& reason, int language)
{
    // Language 0 selects German and any other value selects English, here and in every text below.
    const bool de = language == 0;
    QString what;
    // Zero or a negative count means the track row itself is unsaved. Exactly 1 takes the
    // singular, and 3 gives "3 points are not saved yet.".
    if (pendingPoints <= 0) {
        what = de ? QStringLiteral("der neue Track ist noch nicht gespeichert.")
                  : QStringLiteral("the new track is not saved yet.");
    } else if (pendingPoints == 1) {
        what = de ? QStringLiteral("1 Punkt ist noch nicht gespeichert.")
                  : QStringLiteral("1 point is not saved yet.");
    } else {
        what = (de ? QStringLiteral("%1 Punkte sind noch nicht gespeichert.")
                   : QStringLiteral("%1 points are not saved yet."))
                   .arg(pendingPoints);
    }
    const QString state = running ? (de ? QStringLiteral("Die Aufzeichnung läuft weiter, ")
                                        : QStringLiteral("The recording goes on; "))
                                  : (de ? QStringLiteral("Die Aufzeichnung ist beendet, ")
                                        : QStringLiteral("The recording has stopped; "));
    // For example, running with 2 points gives "The recording goes on; 2 points are not saved
    // yet.", a blank line, then the reason.
    return state + what + QStringLiteral("\n\n") + QString::fromStdString(reason);
}

QString cannotStartText(const DbError& error, int language)
{
    return (language == 0 ? QStringLiteral("Die Aufzeichnung kann nicht beginnen.")
                          : QStringLiteral("The recording cannot start.")) +
           QStringLiteral("\n\n") + QString::fromStdString(dataFaultText(error, language));
}

QString unsavedPointsText(int points, int language)
{
    const bool de = language == 0;
    // Only exactly 1 is singular, so 0 takes the plural form ("0 points ...").
    if (points == 1)
        return de ? QStringLiteral("1 Punkt der Aufzeichnung konnte nicht gespeichert werden.")
                  : QStringLiteral("1 point of the recording could not be saved.");
    return (de ? QStringLiteral("%1 Punkte der Aufzeichnung konnten nicht gespeichert werden.")
               : QStringLiteral("%1 points of the recording could not be saved."))
        .arg(points);
}

QString routesUnreadText(int language)
{
    return language == 0 ? QStringLiteral("Die Routen konnten nicht gelesen werden.")
                         : QStringLiteral("The routes could not be read.");
}

QString routeUnloadedText(const QString& route, int language)
{
    return (language == 0 ? QStringLiteral("Die Route \u201E%1\u201C konnte nicht geladen werden.")
                          : QStringLiteral("The route \u201C%1\u201D could not be loaded."))
        .arg(route);
}

QString mapReadNotice(const std::string& reason, int language)
{
    return (language == 0 ? QStringLiteral("Die Wegpunkte der Karte konnten nicht gelesen werden. "
                                           "Die Karte zeigt die zuletzt gelesenen.")
                          : QStringLiteral("The map's waypoints could not be read. The map shows "
                                           "those read last.")) +
           QStringLiteral("\n\n") + QString::fromStdString(reason);
}

void FlightNotices::trackRefused(const DbError& error, int pendingPoints, bool running)
{
    // Each refusal replaces the one before, and the fault stays until trackWritten(). A Changed
    // fault also sets newTrack_, which can outlast trackFault_ while the recording runs.
    trackFault_ = Waiting{error, pendingPoints, running};
    if (error.fault() == DataFault::Changed)
        newTrack_ = error;
}

QString FlightNotices::text(int language) const
{
    QStringList parts;
    // The waiting notice already carries the fault's text, so the new-track note shows only once
    // trackFault_ has been cleared.
    if (trackFault_) {
        parts << trackWaitingNotice(trackFault_->points, trackFault_->running,
                                    dataFaultText(trackFault_->error, language), language);
    } else if (newTrack_) {
        parts << (language == 0 ? QStringLiteral("Die Aufzeichnung läuft in einem neuen Track "
                                                 "weiter.")
                                : QStringLiteral("The recording goes on in a new track.")) +
                     QStringLiteral("\n\n") +
                     QString::fromStdString(dataFaultText(*newTrack_, language));
    }
    if (cannotStart_)
        parts << cannotStartText(*cannotStart_, language);
    if (mapFault_)
        parts << mapReadNotice(dataFaultText(*mapFault_, language), language);
    // With no condition present the list is empty and the result is an empty string.
    return parts.join(QStringLiteral("\n\n"));
}

void FlightMessages::switchBegins()
{
    // Boxes queued before the switch are dropped. A box already taken keeps onScreen_, so its text
    // is still refused.
    queue_.clear();
    switching_ = true;
    switchTold_ = false;
}

bool FlightMessages::raise(const QString& text, const QString& title,
                           const std::filesystem::path& unsavedFile)
{
    // Only the text is compared, so the same text under another title or file is still refused.
    if (onScreen_ == text ||
        std::any_of(queue_.begin(), queue_.end(), [&](const Message& m) { return m.text == text; }))
        return false;
    // std::exchange returns the old flag, so the first raise during a switch sees false, sets the
    // flag and is queued, while every later one is refused. Outside a switch there is no limit.
    if (switching_ && std::exchange(switchTold_, true))
        return false;
    queue_.push_back({text, title, unsavedFile});
    return true;
}

std::optional<FlightMessages::Message> FlightMessages::take(bool windowShown)
{
    // When the window is not shown, everything queued is discarded and nothing is returned, but
    // onScreen_ is left as it was.
    if (!windowShown)
        queue_.clear();
    if (queue_.empty())
        return std::nullopt;
    Message next = std::move(queue_.front());
    queue_.pop_front();
    // Until shown() resets onScreen_, raise() refuses this same text.
    onScreen_ = next.text;
    return next;
}

} // namespace tv
