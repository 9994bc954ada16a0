/*
 * Builds the chart window's list by joining the image files of a chart folder with the rows of the
 * Maps table. listChartImages gives the sorted file names, and chartList matches each stored row
 * to an entry by name, ignoring case. When asked, chartList also deletes rows whose image is gone,
 * all in one transaction; refillChartList and readChartList are its two modes. ChartList keeps the
 * last result together with a read flag and the connection's read clock, so isCurrent can tell
 * whether Maps changed since. rereadChart and rereadAfterWrite refresh one entry after a tick.
 */
#include "calibration/ChartList.h"

#include "core/FileHelpers.h"
#include "core/HandlerGuard.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/TextFold.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace tv {

std::optional<std::vector<std::string>> listChartImages(const fs::path& folder)
{
    std::vector<std::string> bmp;
    std::vector<std::string> jpg;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped rather than failing the whole listing.
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        const std::string ext = it->path().extension().string();
        if (equalsNoCase(ext, ".bmp"))
            bmp.push_back(name);
        else if (equalsNoCase(ext, ".jpg"))
            jpg.push_back(name);
    }
    // An error from increment ends up here, and the partial listing is dropped as unlistable.
    if (ec)
        return std::nullopt;
    const auto byName = [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
        // Names equal apart from case, such as "a.jpg" and "A.jpg", fall back to byte order, so
        // the result has one fixed order.
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(bmp.begin(), bmp.end(), byName);
    std::sort(jpg.begin(), jpg.end(), byName);
    bmp.insert(bmp.end(), jpg.begin(), jpg.end());
    return bmp;
}

namespace {

ChartListRefill chartList(Connection& connection, const fs::path& folder, bool dropGone)
{
    ChartListRefill out;
    auto names = listChartImages(folder);
    if (!names)
        return out;
    out.listed = true;
    out.names = std::move(*names);
    out.active.assign(out.names.size(), false);
    out.stored.assign(out.names.size(), std::nullopt);

    Connection::Transaction transaction(connection);
    std::vector<std::string> deleted;
    for (StoredChart& chart : readStoredCharts(connection)) {
        const std::string name = chart.name();
        // This is the same case-ignoring lookup that indexOf uses.
        const int entry = SearchList(out.names, name, true);
        if (entry < 0) {
            if (dropGone) {
                // The first column is rowid, because readStoredCharts selects "rowid, *".
                connection.Execute("DELETE FROM Maps WHERE rowid = ?",
                                   {chart.row.columns.front().second});
                deleted.push_back(name);
            }
        } else if (!out.stored[static_cast<size_t>(entry)]) {
            out.active[static_cast<size_t>(entry)] = chart.active;
            out.stored[static_cast<size_t>(entry)] = std::move(chart);
        }
    }
    transaction.commit();
    // Deleted names are reported only after the commit has gone through.
    out.deleted = std::move(deleted);
    return out;
}

} // namespace

ChartListRefill refillChartList(Connection& connection, const fs::path& folder)
{
    return chartList(connection, folder, true);
}

ChartListRefill readChartList(Connection& connection, const fs::path& folder)
{
    return chartList(connection, folder, false);
}

std::optional<DbError> ChartList::read(Connection* connection, const fs::path& folder,
                                       bool dropGone)
{
    std::optional<DbError> unread;
    if (connection) {
        try {
            list_ = chartList(*connection, folder, dropGone);
            read_ = true;
            // The clock is taken after a successful read, and isCurrent compares against it.
            readAt_ = connection->ReadClock();
            return std::nullopt;
        } catch (const DbError& e) {
            unread = e;
        }
    }
    // The folder without ticks: they are unknown, or there is no chart table to read them from.
    auto names = listChartImages(folder);
    list_ = ChartListRefill{};
    list_.listed = names.has_value();
    list_.names = std::move(names).value_or(std::vector<std::string>{});
    list_.active.assign(list_.names.size(), false);
    list_.stored.assign(list_.names.size(), std::nullopt);
    // Without a connection, unread is empty, so the list counts as read. After a failed read it
    // stays unread and the error is returned.
    read_ = !unread;
    return unread;
}

bool ChartList::isCurrent(const Connection* connection) const
{
    return read_ && (connection == nullptr || !connection->ChangedSince(readAt_, "Maps"));
}

void ChartList::rereadChart(Connection& connection, int item)
{
    if (!has(item))
        return;
    const size_t at = static_cast<size_t>(item);
    list_.stored[at] = findChartRow(connection, list_.names[at]);
    list_.active[at] = list_.stored[at] && list_.stored[at]->active;
}

void ChartList::rereadAfterWrite(Connection& connection, int item, bool active) noexcept
{
    // When the reread does not go through, the list is marked unread and the entry keeps the tick
    // the write left, so the next action reads everything again.
    if (guarded([&] { rereadChart(connection, item); }) || !has(item))
        return;
    read_ = false;
    list_.active[static_cast<size_t>(item)] = active;
}

const std::optional<StoredChart>& ChartList::stored(int item) const
{
    // The static empty value lets an out-of-range item still get a reference back.
    static const std::optional<StoredChart> none;
    return has(item) ? list_.stored[static_cast<size_t>(item)] : none;
}

int ChartList::indexOf(const std::string& name) const
{
    return SearchList(list_.names, name, true);
}

} // namespace tv
