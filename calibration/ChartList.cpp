#include "calibration/ChartList.h"

#include "core/FileHelpers.h"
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
    if (ec)
        return std::nullopt;
    const auto byName = [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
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
        const int entry = SearchList(out.names, name, true);
        if (entry < 0) {
            if (dropGone) {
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

} // namespace tv
