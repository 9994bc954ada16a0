/*
 * Checks and fills the plan window's waypoint boxes and the waypoint grid cells, and builds the
 * message boxes of the plan window. checkWaypointBoxes and checkWaypointCell both run nameFault
 * and coordinateFault, so a box and a grid cell are refused for the same reasons with the same
 * texts. Positions leave the boxes as signed DD.MM through joined and enter them as a magnitude
 * plus a hemisphere letter through takeMapPoint. Every message that reports a failed read or write
 * of the data file goes through withFault, which appends the file and the reason from
 * dataFaultText.
 */
#include "planning/WaypointEntry.h"

#include "core/DataFileFault.h"
#include "core/GeoMath.h"
#include "core/NameLength.h"

#include <cmath>

namespace tv {

namespace {

// Language 0 is German; every other value gives the English text.
bool german(int16_t language)
{
    return language == 0;
}

QString dataErrorTitle(int16_t language)
{
    return german(language) ? QStringLiteral("Datenfehler") : QStringLiteral("Data error");
}

PlanMessage nameMissing(WaypointEdit edit, int16_t language)
{
    if (!german(language))
        return {QStringLiteral("Please enter a name in the waypoint field"),
                dataErrorTitle(language)};
    // Only the German text tells adding from changing ("Waypoint" against "Wegpunkt"); the English
    // one is the same for both.
    return {edit == WaypointEdit::Add ? QStringLiteral("Bitte Name für den Waypoint eingeben")
                                      : QStringLiteral("Bitte Name für den Wegpunkt eingeben"),
            dataErrorTitle(language)};
}

PlanMessage latitudeNotNumeric(int16_t language)
{
    return {german(language) ? QStringLiteral("Bitte Nummer für den Breitengrad eingeben")
                             : QStringLiteral("Please enter a numeric value in the latitude field"),
            dataErrorTitle(language)};
}

PlanMessage longitudeNotNumeric(int16_t language)
{
    return {german(language)
                ? QStringLiteral("Bitte Nummer für den Längengrad eingeben")
                : QStringLiteral("Please enter a numeric value in the longitude field"),
            dataErrorTitle(language)};
}

// Positions are DD.MM: 90.00 is the pole, 180.00 the date line; minutes run to 59.99...
constexpr double kMaxLatitudeDDMM = 90.0;
constexpr double kMaxLongitudeDDMM = 180.0;

PlanMessage latitudeBeyondPole(int16_t language)
{
    return {german(language) ? QStringLiteral("Bitte einen Breitengrad bis 90° eingeben")
                             : QStringLiteral("Please enter a latitude of at most 90°"),
            dataErrorTitle(language)};
}

PlanMessage longitudeBeyondDateLine(int16_t language)
{
    return {german(language) ? QStringLiteral("Bitte einen Längengrad bis 180° eingeben")
                             : QStringLiteral("Please enter a longitude of at most 180°"),
            dataErrorTitle(language)};
}

// Degrees within the limit, but the fraction (minutes / 100) is 0.60 or more.
PlanMessage minutesTooLarge(const QString& typed, bool latitude, int16_t language)
{
    // The number is shown as typed, without surrounding blanks, not as it was read.
    const QString number = typed.trimmed();
    if (german(language))
        return {(latitude ? QStringLiteral("Die Minuten müssen unter 60 liegen (Breitengrad %1).")
                          : QStringLiteral("Die Minuten müssen unter 60 liegen (Längengrad %1)."))
                    .arg(number),
                dataErrorTitle(language)};
    return {(latitude ? QStringLiteral("The minutes must be below 60 (latitude %1).")
                      : QStringLiteral("The minutes must be below 60 (longitude %1)."))
                .arg(number),
            dataErrorTitle(language)};
}

// The first fault of a typed latitude or longitude: not a number, or no place on earth.
std::optional<PlanMessage> coordinateFault(const QString& typed, bool latitude, int16_t language)
{
    // No value means the text does not read as a number, which is reported before any range check.
    const std::optional<double> value = typedNumber(typed);
    if (!value)
        return latitude ? latitudeNotNumeric(language) : longitudeNotNumeric(language);
    const double limit = latitude ? kMaxLatitudeDDMM : kMaxLongitudeDDMM;
    // Within the limit and with minutes below 60 there is nothing to report, so the check passes.
    if (IsDDMMWithin(*value, limit))
        return std::nullopt;
    // The magnitude is inside the limit, so only the minutes can be at fault: 48.75 gives 48 < 90,
    // but 75 minutes, and thus minutesTooLarge. The fabs also lets a signed grid cell such as
    // -48.75 reach this branch.
    if (std::fabs(*value) <= limit)
        return minutesTooLarge(typed, latitude, language);
    // Only a magnitude beyond the limit is left here: 91 for a latitude or 180.5 for a longitude.
    return latitude ? latitudeBeyondPole(language) : longitudeBeyondDateLine(language);
}

PlanMessage withFault(const QString& first, const DbError& error, int16_t language)
{
    // The blank line separates the sentence about what failed from the file and reason that
    // dataFaultText gives.
    return {first + QStringLiteral("\n\n") + QString::fromStdString(dataFaultText(error, language)),
            dataErrorTitle(language)};
}

// The fault of a typed name: blank, or longer than the data file holds.
std::optional<PlanMessage> nameFault(const QString& name, WaypointEdit edit, int16_t language)
{
    // A name made of spaces only counts as missing, yet a name that passes is stored untrimmed.
    if (name.trimmed().isEmpty())
        return nameMissing(edit, language);
    // The length is checked on the UTF-8 bytes of the name, as the data file holds them.
    if (const auto tooLong = checkNameLength(NameKind::Waypoint, name.toStdString(), language))
        return PlanMessage{QString::fromStdString(*tooLong), dataErrorTitle(language)};
    return std::nullopt;
}

double joined(double magnitude, const QString& letter, QChar negative)
{
    // Only the exact letter given as negative flips the sign; any other text, an empty box
    // included, keeps the value positive. "12.3457" with "S" gives -12.3457; with "N" or "" it
    // gives 12.3457.
    return letter == QString(negative) ? -magnitude : magnitude;
}

} // namespace

WaypointCheck checkWaypointBoxes(const WaypointBoxes& boxes, WaypointEdit edit, int16_t language)
{
    // The checks run in a fixed order and stop at the first failure, so the message always names
    // the first box at fault and entry stays empty.
    WaypointCheck result;
    result.message = nameFault(boxes.name, edit, language);
    if (result.message)
        return result;
    result.message = coordinateFault(boxes.lat, true, language);
    if (result.message)
        return result;
    result.message = coordinateFault(boxes.lon, false, language);
    if (result.message)
        return result;
    // Both texts are read again here; the dereferences below depend on coordinateFault having
    // already accepted both of them.
    const std::optional<double> lat = typedNumber(boxes.lat);
    const std::optional<double> lon = typedNumber(boxes.lon);
    result.entry = WaypointEntry{boxes.name, joined(*lat, boxes.ns, QLatin1Char('S')),
                                 joined(*lon, boxes.ew, QLatin1Char('W'))};
    return result;
}

PlanMessage duplicateWaypointMessage(int16_t language)
{
    return {
        german(language)
            ? QStringLiteral("Der Wegpunkt existiert schon. Bitte einen anderen Namen vergeben.")
            : QStringLiteral("The waypoint already exists. Please choose another name."),
        dataErrorTitle(language)};
}

std::optional<DDMMPoint> boxesPosition(const WaypointBoxes& boxes)
{
    // Unlike checkWaypointBoxes, the ranges and the name are not checked: any two numbers, such as
    // 95 and 200, still give a position.
    const std::optional<double> lat = typedNumber(boxes.lat);
    const std::optional<double> lon = typedNumber(boxes.lon);
    if (!lat || !lon)
        return std::nullopt;
    return DDMMPoint{joined(*lat, boxes.ns, QLatin1Char('S')),
                     joined(*lon, boxes.ew, QLatin1Char('W'))};
}

WaypointBoxes boxesForWaypoint(const QString& name, double latDDMM, double lonDDMM,
                               NumberStyle style)
{
    WaypointBoxes boxes;
    boxes.name = name;
    takeMapPoint(boxes, latDDMM, lonDDMM, style);
    // takeMapPoint empties the name, so it has to be set again after that call.
    boxes.name = name;
    return boxes;
}

void takeMapPoint(WaypointBoxes& boxes, double latDDMM, double lonDDMM, NumberStyle style)
{
    // The name is cleared so a point taken from the map does not carry the name of the waypoint
    // that was shown before.
    boxes.name.clear();
    boxes.ns = latDDMM < 0 ? QStringLiteral("S") : QStringLiteral("N");
    boxes.ew = lonDDMM < 0 ? QStringLiteral("W") : QStringLiteral("E");
    // The boxes hold magnitudes only; the sign lives in the letter set just above, so -12.34567
    // becomes "12.3457" beside "S".
    boxes.lat = coordinateText(std::fabs(latDDMM), style);
    boxes.lon = coordinateText(std::fabs(lonDDMM), style);
}

QString toggledNorthSouth(const QString& letter)
{
    // Any text other than "N", an empty one included, becomes "N".
    return letter == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N");
}

QString toggledEastWest(const QString& letter)
{
    // Any text other than "W" becomes "W", so an empty box gives "W".
    return letter == QLatin1String("W") ? QStringLiteral("E") : QStringLiteral("W");
}

CellCheck checkWaypointCell(const QString& field, const QString& text, int16_t language)
{
    CellCheck result;
    // The field names are compared without regard to case; "name" and "NAME" both count as the
    // name column.
    if (field.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        // A grid cell always counts as a change, so the German message asks for the "Wegpunkt"
        // name.
        result.message = nameFault(text, WaypointEdit::Change, language);
        if (!result.message)
            result.value = Value(text.toStdString());
        return result;
    }
    // Every field that is not the name or Lat is checked as a longitude, "Long" included.
    const bool lat = field.compare(QLatin1String("Lat"), Qt::CaseInsensitive) == 0;
    result.message = coordinateFault(text, lat, language);
    if (!result.message)
        result.value = Value(*typedNumber(text));
    return result;
}

PlanMessage waypointNotStoredMessage(const DbError& error, int16_t language)
{
    return withFault(german(language)
                         ? QStringLiteral("Der Wegpunkt konnte nicht gespeichert werden.")
                         : QStringLiteral("The waypoint could not be stored."),
                     error, language);
}

PlanMessage waypointNotDeletedMessage(const DbError& error, int16_t language)
{
    return withFault(german(language) ? QStringLiteral("Der Wegpunkt konnte nicht gelöscht werden.")
                                      : QStringLiteral("The waypoint could not be deleted."),
                     error, language);
}

PlanMessage routeChangeNotStoredMessage(const DbError& error, int16_t language)
{
    return withFault(german(language)
                         ? QStringLiteral("Die Änderung konnte nicht gespeichert werden.")
                         : QStringLiteral("The change could not be stored."),
                     error, language);
}

PlanMessage waypointsNotReadMessage(const DbError& error, int16_t language)
{
    return withFault(german(language)
                         ? QStringLiteral("Die Wegpunkte konnten nicht gelesen werden. Die Liste "
                                          "zeigt den zuletzt gelesenen Stand.")
                         : QStringLiteral("The waypoints could not be read. The list shows what "
                                          "was read last."),
                     error, language);
}

PlanMessage routesNotReadMessage(const DbError& error, int16_t language)
{
    return withFault(german(language)
                         ? QStringLiteral("Die Strecken konnten nicht gelesen werden. Die Listen "
                                          "zeigen den zuletzt gelesenen Stand.")
                         : QStringLiteral("The routes could not be read. The lists show what was "
                                          "read last."),
                     error, language);
}

PlanMessage chartsNotReadMessage(const DbError& error, int16_t language)
{
    return withFault(german(language) ? QStringLiteral("Die Karten konnten nicht gelesen werden.")
                                      : QStringLiteral("The charts could not be read."),
                     error, language);
}

PlanMessage categoriesNotReadMessage(const DbError& error, int16_t language)
{
    return withFault(german(language)
                         ? QStringLiteral("Die Kategorien konnten nicht gelesen werden.")
                         : QStringLiteral("The categories could not be read."),
                     error, language);
}

PlanMessage pickedRouteNotReadMessage(const QString& kept, const DbError& error, int16_t language)
{
    const bool de = german(language);
    // The second sentence appears only when a route stays selected; `kept` empty leaves the first
    // sentence on its own.
    QString first = de ? QStringLiteral("Die gewählte Strecke konnte nicht gelesen werden.")
                       : QStringLiteral("The chosen route could not be read.");
    if (!kept.isEmpty())
        first += de ? QStringLiteral(" Die Strecke - %1 - bleibt gewählt.").arg(kept)
                    : QStringLiteral(" The route - %1 - stays selected.").arg(kept);
    return withFault(first, error, language);
}

PlanMessage boxesShowAnotherWaypointMessage(int16_t language)
{
    return {german(language)
                ? QStringLiteral("Die Felder zeigen nicht den gewählten Wegpunkt. Es wurde "
                                 "nichts geändert.")
                : QStringLiteral("The boxes do not show the selected waypoint. Nothing was "
                                 "changed."),
            dataErrorTitle(language)};
}

PlanMessage noRouteMessage(int16_t language)
{
    // This message has no title, unlike the data error messages above.
    return {german(language) ? QStringLiteral("Bitte zuerst eine Strecke anlegen.")
                             : QStringLiteral("Please add a route first."),
            QString()};
}

} // namespace tv
