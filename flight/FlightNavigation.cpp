/*
 * Implements FlightNavigation by passing events on to its fix builder, GPS link and active route,
 * and by keeping the texts that its labels show. Positions drive the redraw counter and end the
 * blanking that signal loss starts. The target (the picked direct point or the route's current
 * point) feeds updateTarget, and the distance text it sets is then used by updateRouteFigures for
 * the remaining distance. Refilling or choosing routes keeps the chosen route's key, name and the
 * route-box entries in step with ActiveRoute.
 */
#include "flight/FlightNavigation.h"

#include "core/GeoMath.h"
#include "map/NumberText.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "route/RouteData.h"

namespace tv {
namespace {

const QString kNone = QStringLiteral("---");

// The map is redrawn on the first position, then on every 21st.
constexpr int kPositionsPerRedraw = 21;

} // namespace

// The aircraft starts at kStartPosition without a fix, so the map has a place to open at before
// any position arrives.
FlightNavigation::FlightNavigation()
{
    fix_.placeWithoutFix(kStartPosition.latDeg, kStartPosition.lonDeg);
}

// The counter starts at -1, so the first position takes it to 0 and returns true. Later positions
// count it through 1..20, and the next one resets it to 0, so redraws fall on positions 1, 22, 43
// and so on.
bool FlightNavigation::positionArrived()
{
    figuresBlanked_ = false;
    ++refreshCounter_;
    if (refreshCounter_ == 0)
        return true;
    if (refreshCounter_ >= kPositionsPerRedraw) {
        refreshCounter_ = 0;
        return true;
    }
    return false;
}

// Only the target figures become "---"; the remaining distance and the route length keep their
// text.
void FlightNavigation::clearDisplays()
{
    fix_.clearShownValues();
    figures_.distance = kNone;
    figures_.course = kNone;
    figures_.time = kNone;
}

// updateTarget returns Blanked from now until positionArrived clears the flag.
void FlightNavigation::signalLost()
{
    fix_.loseFix();
    figuresBlanked_ = true;
    link_.enterNoSignalMode();
}

void FlightNavigation::gpsSwitchedOn()
{
    fix_.loseFix();
    link_.start();
}

void FlightNavigation::gpsSwitchedOff()
{
    fix_.loseFix();
    link_.off();
}

void FlightNavigation::noDataAtTick()
{
    fix_.loseFix();
    link_.silentAfterTick();
}

// The pick is converted to DD.MM, formatted, and then parsed back from that text. The stored
// numbers therefore equal what the labels show to three decimals, not the exact picked point.
void FlightNavigation::pickDirectTarget(GeoPos picked)
{
    DirectTarget target;
    target.latText = formatTargetCoordinate(DegreesToDDMM(picked.latDeg));
    target.lonText = formatTargetCoordinate(DegreesToDDMM(picked.lonDeg));
    const std::optional<double> lat = wholeNumber(target.latText);
    const std::optional<double> lon = wholeNumber(target.lonText);
    if (!lat || !lon)
        return; // a point off any number (not finite): the target stays as it was
    target.latDDMM = *lat;
    target.lonDDMM = *lon;
    direct_ = target;
}

// Each early return leaves the result empty and the instrument's bearing and distance unchanged;
// an empty station name also marks the station as unknown.
FlightNavigation::StationLookup FlightNavigation::lookUpStation(Connection* main)
{
    StationLookup result;
    if (!route_.pointsOpen() || !hasFix())
        return result;
    if (instrument_.vorName.isEmpty()) {
        instrument_.vorStationKnown = false;
        return result;
    }
    const VorLookupResult found = lookupSelectedVor(main, instrument_.vorName, instrument_);
    instrument_.vorStationKnown = found.waypoint.has_value();
    result.reportMissing = found.reportMissing;
    if (!found.waypoint)
        return result;
    // When calcNavToVor gives nothing, the stored bearing and distance keep their last values and
    // no distance text is returned.
    const std::optional<VorNav> toVor = calcNavToVor(
        DDMMToDegrees(found.waypoint->latDDMM), DDMMToDegrees(found.waypoint->longDDMM),
        aircraft().latDeg, aircraft().lonDeg, instrument_.vorBearing);
    if (!toVor)
        return result;
    instrument_.vorDistanceNm = toVor->distanceNm;
    instrument_.vorBearing = toVor->bearingDeg;
    result.distanceText = vorDistanceText(toVor->distanceNm);
    return result;
}

std::optional<FlightNavigation::Target> FlightNavigation::target() const
{
    if (!route_.pointsOpen())
        return std::nullopt;
    Target target;
    if (route_.flyingDirect()) {
        if (!direct_)
            return std::nullopt; // nothing picked yet
        target.position = {DDMMToDegrees(direct_->latDDMM), DDMMToDegrees(direct_->lonDDMM)};
        target.key.direct = true;
    } else {
        // A route chosen without points (or a set beyond its ends) has no target.
        const std::optional<RoutePoint> point = route_.targetPoint();
        if (!point)
            return std::nullopt;
        target.position = point->position();
        target.key.pointRowId = point->id;
    }
    target.key.latDeg = target.position.latDeg;
    target.key.lonDeg = target.position.lonDeg;
    return target;
}

// The ground speed is taken in the unit now shown. When the computation has no course text, the
// old course stays while the distance and time are replaced.
FlightNavigation::TargetUpdate FlightNavigation::updateTarget(const Target& target, QTime now)
{
    if (figuresBlanked_)
        return TargetUpdate::Blanked;
    TargetInputs in;
    in.target = target.position;
    in.own = aircraft();
    in.key = target.key;
    in.directFly = route_.flyingDirect();
    in.groundSpeed = shownSpeed(fix(), units_.speedKts);
    in.speedKts = units_.speedKts;
    in.showEte = units_.showEte;
    in.now = now;
    const std::optional<TargetFigures> computed = calcNavToTarget(targetState_, in);
    if (!computed)
        return TargetUpdate::Unchanged;
    figures_.distance = computed->distanceText;
    figures_.time = computed->timeText;
    if (computed->courseText)
        figures_.course = *computed->courseText;
    return computed->advance ? TargetUpdate::Passed : TargetUpdate::Computed;
}

// The remaining distance is built from figures_.distance, so calling this after updateTarget uses
// the distance just worked out.
bool FlightNavigation::updateRouteFigures()
{
    if (!route_.chosenRouteId())
        return false;
    const std::optional<int64_t> targetId = currentPointRowId(route_.pointSet());
    const RouteFigures legs = routeFigures(route_.points(), targetId);
    figures_.routeLength = routeLengthText(legs.totalNm);
    figures_.remaining = remainingDistanceText(legs, hasFix(), targetState_.PrevTargetDistance,
                                               route_.flyingDirect(), figures_.distance);
    return true;
}

// routeId, guideTarget, activePoint and directTarget are written only when there is something to
// put in them; otherwise they keep what the caller passed. A PointID that is not a number leaves
// pointId unset.
void FlightNavigation::fillOverlayInputs(OverlayInputs& in) const
{
    in.routePoints = route_.points();
    in.aircraft = aircraft();
    in.trackDeg = shownTrackDeg(fix());
    in.noFix = !hasFix();
    in.navigating = route_.navigating();
    if (in.navigating) {
        if (const std::optional<Target> t = target())
            in.guideTarget = t->position;
    }
    const Recordset& routes = route_.routeList();
    if (routes.HasCurrentRow())
        in.routeId = routes.Field("RouteID");
    if (route_.hasPoints()) {
        const Recordset& points = route_.pointSet();
        ActivePoint active;
        if (points.HasCurrentRow()) {
            active.name = QString::fromStdString(points.Field("Name").toString());
            const Value id = points.Field("PointID");
            if (id.asNumber())
                active.pointId = id.toInt();
        }
        in.activePoint = active;
    }
    if (route_.flyingDirect() && direct_)
        in.directTarget = {direct_->latDDMM, direct_->lonDDMM};
}

// Unlike clearDisplays, these figures become empty text rather than "---".
void FlightNavigation::clearTargetFigures()
{
    figures_.distance.clear();
    figures_.course.clear();
    figures_.time.clear();
}

ActiveRoute::Choice FlightNavigation::refillRoutes(Connection& main)
{
    // The target point shown before is made the target again.
    std::optional<int64_t> shownPoint;
    // The current point's id is read before route_.refresh, so that the same point can be made the
    // target again after the refresh.
    if (const Recordset& points = route_.pointSet();
        points.State() == Recordset::kStateOpen && !points.Bof() && !points.Eof())
        shownPoint = points.Field("PointID").toInt();
    ActiveRoute::Choice choice = route_.refresh(main, routeId_, routeName_);
    // The read clock is kept so that routesFromFileInPlace can later ask whether routes or points
    // have changed since this read.
    routesReadAt_ = main.ReadClock();
    routeEntries_ = choice.entries;
    // The key is cleared and taken again only from the chosen entry. With no entry chosen, the
    // name is cleared as well, so the next refill is given neither a key nor a name.
    routeId_.reset();
    if (choice.chosen >= 0) {
        const RouteEntry& chosen = routeEntries_[size_t(choice.chosen)];
        routeId_ = chosen.routeId;
        routeName_ = chosen.name;
    } else {
        routeName_.clear();
    }
    if (choice.hasPoints) {
        // Without a fix the map opens at the start of the route.
        const GeoPos start = routePointFromRow(route_.pointSet()).position();
        fix_.placeWithoutFix(start.latDeg, start.lonDeg);
        if (shownPoint)
            route_.restoreTarget(*shownPoint);
    }
    return choice;
}

bool FlightNavigation::routesFromFileInPlace(Connection& main)
{
    if (!routesReadAt_)
        return true; // not read yet: the activation reads them
    // A statement that reads nothing makes the connection look at its file now, before
    // ChangedSince is asked.
    main.ForEachRow("SELECT 1", {}, [](const QueryRow&) {});
    return !main.ChangedSince(*routesReadAt_, "Route") &&
           !main.ChangedSince(*routesReadAt_, "GpsPoints");
}

bool FlightNavigation::chooseRoute(Connection& main, int index)
{
    if (index < 0 || size_t(index) >= routeEntries_.size())
        return false;
    const RouteEntry& entry = routeEntries_[size_t(index)];
    // The key and name change only after route_.choose succeeds, so a false result or a throw
    // leaves them as they were.
    if (!route_.choose(main, entry.routeId))
        return false;
    routeId_ = entry.routeId;
    routeName_ = entry.name;
    return true;
}

int FlightNavigation::chosenEntry() const
{
    // The entry is matched by key; when no key is held, the loop does not run and the result is
    // -1.
    for (size_t i = 0; routeId_ && i < routeEntries_.size(); ++i)
        if (routeEntries_[i].routeId == *routeId_)
            return static_cast<int>(i);
    return -1;
}

} // namespace tv
