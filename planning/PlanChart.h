#pragma once

// The chart the plan map shows, held here once: the plan window's own set of active charts,
// whose current row is the chart on screen, and the chart shown when the window was left. The
// chart box is written from here; what the pilot picks or types in it comes in as `choose`.

#include "map/ActiveCharts.h"
#include "platform/DbError.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace tv {

class Connection;
class PlanMap;

class PlanChart
{
public:
    // Takes the data file `db` (none: no charts) and the chart the flight window showed last
    // (kartendaten.crm in `folder`; a file whose chart cannot be read is written anew with
    // "demo.bmp"). Nothing of `db` is read yet: the charts are unread until read().
    void open(Connection* db, const std::filesystem::path& folder);
    // Reads the active charts (again: the chart window may have changed them). The chart on
    // screen stays current, before the first read the flight window's last one; the first
    // when that one is not active. A file that cannot be read leaves the charts as they were,
    // and unread: the fault is given back. Throws nothing.
    std::optional<DbError> read();
    // No read of the charts has succeeded since open() or the last failed one.
    bool unread() const { return unread_; }
    // The charts are read again by the next read() (the window came back).
    void markUnread() { unread_ = db_ != nullptr; }

    bool hasCharts() const { return charts_.hasCharts(); }
    // The chart on screen (the current one); "" without charts.
    QString name() const { return charts_.currentName(); }
    // The names for the chart box, in their order.
    std::vector<QString> names() const;

    // The pilot picked or typed `name`: that chart becomes current; the first when no active
    // chart has that name (false).
    bool choose(const QString& name);

    enum class Load {
        NoCharts, // nothing to show: the map is blank
        Loaded,
        Failed, // no picture or edges without a scale: the map is blank, chartErrorMessage
    };
    // Loads the current chart into `map` from the chart folder `karten`.
    Load load(PlanMap& map, const std::filesystem::path& karten) const;

private:
    Connection* db_ = nullptr;
    ActiveCharts charts_;
    QString last_; // the flight window's last chart, current at the first read
    bool unread_ = true;
};

} // namespace tv
