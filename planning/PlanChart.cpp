/*
 * Holds the plan window's chart choice. open only records the data file and the last chart without
 * reading anything. read refreshes the active charts while keeping the chart on screen current,
 * and load puts the current chart's picture into the map. Database faults are logged and then
 * either returned or swallowed, never thrown.
 */
#include "planning/PlanChart.h"

#include "map/ChartImage.h"
#include "planning/PlanMap.h"
#include "platform/DbError.h"
#include "platform/Log.h"

namespace tv {

void PlanChart::open(Connection* db, const std::filesystem::path& folder)
{
    db_ = db;
    charts_ = ActiveCharts();
    // Without a data file there is nothing to read, so unread stays false and read() returns at
    // once.
    unread_ = db != nullptr;
    const std::filesystem::path file = folder / "kartendaten.crm";
    const LastMapFile last = readLastMapFile(file);
    if (last.chart)
        last_ = QString::fromStdString(*last.chart);
    else
        repairLastMapFile(file, "the file is repaired silently; the first chart is shown");
}

std::optional<DbError> PlanChart::read()
{
    if (!db_)
        return std::nullopt;
    // Before any read has made a chart current, the flight window's last chart is the one sought
    // again. seek falls back to the first chart when the name is not active.
    const QString keep = hasCharts() ? name() : last_;
    try {
        charts_.reread(*db_);
    } catch (const DbError& e) {
        logIgnoredFault(e, "the charts stay as they were read; the pilot is told");
        unread_ = true;
        return e;
    }
    unread_ = false;
    charts_.seek(keep);
    return std::nullopt;
}

std::vector<QString> PlanChart::names() const
{
    try {
        return charts_.names();
    } catch (const DbError& e) {
        logIgnoredFault(e, "the chart box stays empty");
        return {};
    }
}

bool PlanChart::choose(const QString& name)
{
    return charts_.seek(name);
}

PlanChart::Load PlanChart::load(PlanMap& map, const std::filesystem::path& karten) const
{
    if (!hasCharts()) {
        map.clearChart();
        return Load::NoCharts;
    }
    std::optional<ChartRow> row;
    try {
        row = charts_.currentRow();
    } catch (const DbError& e) {
        logIgnoredFault(e, "a chart row that cannot be read is a chart error");
    }
    const QImage picture = readChartImage(karten / name().toStdString());
    // A chart row that could not be read and a picture the map refuses both end the same way: a
    // blank map and Failed.
    if (!row || !map.loadChart(*row, picture)) {
        map.clearChart();
        return Load::Failed;
    }
    return Load::Loaded;
}

} // namespace tv
