/*
 * Checks and saves a chart's edges and size. The text boxes are parsed and validated into
 * ChartEdges, saveChart writes the Maps row and the .crm calibration file together, and
 * setChartActive writes the tick. Both writes first check the stored row against the one the
 * window showed (requireShownChart), so a change made elsewhere in the meantime throws a DbError
 * instead of being overwritten. Helpers read and write the calibration file and the hemisphere
 * settings file through SettingsReader and SettingsWriter, and a file is put back when a commit
 * fails.
 */
#include "calibration/ChartSave.h"

#include "core/GeoMath.h"
#include "core/NameLength.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/UnsavedFile.h"
#include "platform/AtomicFile.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/TextFold.h"
#include "platform/Value.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tv {
namespace {

// Indices 0-3 follow ChartEdges::edges: the two latitudes, then the two longitudes. tickFields and
// writeEdgesAndSize both rely on this order.
constexpr const char* kFieldOf[4] = {"Unten", "Oben", "Links", "Rechts"};

// Each field a tick writes, and its value.
std::vector<std::pair<std::string, Value>> tickFields(bool active,
                                                      const std::optional<ChartEdges>& chart)
{
    // Active is always written, but edges and size only when the boxes validated. So an untick
    // with bad boxes leaves the stored edges as they are.
    std::vector<std::pair<std::string, Value>> fields{{"Active", Value(active ? 1 : 0)}};
    if (chart) {
        for (size_t i = 0; i < 4; ++i)
            fields.emplace_back(kFieldOf[i], Value(chart->edges[i]));
        fields.emplace_back("Breite", Value(chart->breite));
        fields.emplace_back("Höhe", Value(chart->hoehe));
    }
    return fields;
}

// Throws DbError (DataFault::Changed) unless the file still holds the chart's row as it was
// shown, or still none when it was shown without one.
void requireShownChart(Connection& connection, const std::string& chartName,
                       const std::optional<StoredChart>& shown)
{
    // With a shown row, the stored row must still match it. Without one, any row of the name that
    // has appeared since counts as a change.
    if (shown)
        connection.RequireRow(shown->row);
    else if (findChartRow(connection, chartName))
        throw DbError("a row of " + chartName + " appeared in Maps of " + connection.path(), 0,
                      DataFault::Changed, connection.path());
}

void writeEdgesAndSize(Recordset& maps, const ChartEdges& chart)
{
    for (int i = 0; i < 4; ++i)
        maps.SetField(kFieldOf[i], Value(chart.edges[static_cast<size_t>(i)]));
    maps.SetField("Breite", Value(chart.breite));
    maps.SetField("Höhe", Value(chart.hoehe));
}

// The window's chart recordset positioned on the chart's row (EOF when it has none).
void seekChart(Recordset& maps, Connection& connection, const std::string& chartName)
{
    maps.Open("SELECT * From Maps Order by NAME ASC", connection);
    // On an empty table nothing is sought, and the recordset has no current row, so saveChart adds
    // one.
    if (maps.RecordCount() > 0) {
        maps.MoveFirst();
        maps.Find("Name", CompareOp::Equal, Value(chartName));
    }
}

// What a file held before a save, so that a failed save can put it back.
struct FileBefore
{
    enum class Kind { Missing, Content, Unreadable } kind = Kind::Missing;
    std::string content;
};

FileBefore readFileBefore(const fs::path& file)
{
    std::error_code ec;
    // Missing is chosen only when the file is certainly absent. When exists itself fails, the read
    // below is tried instead.
    if (!fs::exists(file, ec) && !ec)
        return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    if (in)
        content << in.rdbuf();
    // An existing file that cannot be read becomes Unreadable, and restoreFile then leaves it as
    // the save wrote it rather than deleting it.
    if (!in || in.bad())
        return {FileBefore::Kind::Unreadable, {}};
    return {FileBefore::Kind::Content, content.str()};
}

// Puts a file back as it was before a save: its old content, or no file when it had none. A
// file whose old content could not be read is left as the save wrote it.
void restoreFile(const fs::path& file, const FileBefore& before)
{
    if (before.kind == FileBefore::Kind::Content) {
        // The failed commit is what the pilot is told; the file is a step behind it.
        if (!writeFileAtomically(file, before.content))
            passOverUnsaved(file, "the new edges stay in the file; the database error is shown");
    } else if (before.kind == FileBefore::Kind::Missing) {
        std::error_code ec;
        // A file that did not exist before the save is removed again; a failure to remove it is
        // ignored.
        fs::remove(file, ec);
    }
}

} // namespace

bool edgeBoxesAreNumbers(const EdgeEntry& entry)
{
    for (const std::string& box : entry.boxes)
        if (!readStrictNumber(box))
            return false;
    return true;
}

bool isPlaceCoordinate(double ddmm, bool latitude)
{
    // Latitudes must lie within 90 degrees and longitudes within 180, in DD.MM form.
    return IsDDMMWithin(ddmm, latitude ? 90.0 : 180.0);
}

std::optional<ChartEdges> validateEdgeEntry(const EdgeEntry& entry)
{
    ChartEdges chart;
    for (size_t i = 0; i < 4; ++i) {
        const auto value = readStrictNumber(entry.boxes[i]);
        if (!value)
            return std::nullopt;
        const double magnitude = std::fabs(*value);
        // The sign comes from the hemisphere choice, not from the typed value: "-48.30" and
        // "48.30" are read the same.
        if (!isPlaceCoordinate(magnitude, i < 2)) // boxes 0, 1 are latitudes
            return std::nullopt;
        // Hemisphere 1 makes the edge negative (south or west); for example, box "48.30" with
        // hemisphere 1 gives -48.30. A zero always stays +0.0.
        chart.edges[i] = magnitude == 0.0 ? 0.0 : entry.hemisphere[i] == 1 ? -magnitude : magnitude;
    }
    // Checked after signing: south must lie below north and west below east. Unten 48.00 with Oben
    // 49.00 passes, while equal edges are rejected.
    if (chart.edges[0] >= chart.edges[1] || chart.edges[2] >= chart.edges[3])
        return std::nullopt;
    // Both pixel sizes must be present and positive.
    if (!entry.widthPx || !entry.heightPx || *entry.widthPx <= 0 || *entry.heightPx <= 0)
        return std::nullopt;
    chart.breite = *entry.widthPx;
    chart.hoehe = *entry.heightPx;
    return chart;
}

EdgeMessage edgeDataError(int16_t language)
{
    if (language == 0)
        return {"Bitte Kartendaten checken.Daten können nicht gespeichert werden.", "Datenfehler"};
    return {"Please check map data.Data can not be saved.", "Data error"};
}

std::string edgeText(double ddmm, char decimalMark)
{
    return numberText(std::fabs(ddmm), decimalMark);
}

fs::path calibrationFilePath(const fs::path& chartFolder, const std::string& chartName)
{
    // The last three characters are replaced by "crm", so "bench.jpg" gives "bench.crm". A name
    // shorter than three characters gets a dot first, so "ab" gives "ab.crm".
    const std::string stem =
        chartName.size() >= 3 ? chartName.substr(0, chartName.size() - 3) : chartName + ".";
    return chartFolder / (stem + "crm");
}

bool writeCalibrationFile(const fs::path& file, const std::array<double, 4>& edges)
{
    SettingsWriter writer;
    for (const double edge : edges)
        writer.writeNumber(edge == 0.0 ? 0.0 : edge);
    return writer.save(file);
}

std::optional<std::array<double, 4>> readCalibrationFile(const fs::path& file)
{
    SettingsReader reader(file);
    std::array<double, 4> edges{};
    // A single missing or unreadable number rejects the whole file.
    for (double& edge : edges) {
        const auto value = reader.readNumber();
        if (!value)
            return std::nullopt;
        edge = *value;
    }
    return edges;
}

std::string StoredChart::name() const
{
    for (const auto& [column, value] : row.columns)
        if (column == "Name")
            return value.toString();
    return {};
}

std::vector<StoredChart> readStoredCharts(Connection& connection)
{
    Recordset maps;
    // rowid comes first, so row.columns.front() is the rowid that DELETE and UPDATE use.
    maps.Open("SELECT rowid, * From Maps Order by NAME ASC", connection);
    std::vector<StoredChart> charts;
    for (; !maps.Eof(); maps.MoveNext()) {
        charts.push_back(
            StoredChart{maps.RowAsRead(), readChartRow(maps), maps.Field("Active").toBool()});
    }
    return charts;
}

std::optional<StoredChart> findChartRow(Connection& connection, const std::string& chartName)
{
    for (StoredChart& chart : readStoredCharts(connection))
        if (equalsNoCase(chart.name(), chartName))
            return std::move(chart);
    return std::nullopt;
}

SaveOutcome saveChart(Connection& connection, const fs::path& chartFolder,
                      const std::string& chartName, const std::optional<StoredChart>& shown,
                      const ChartEdges& chart)
{
    // The row and the file change together or not at all: the row is written inside a
    // transaction, then the file, and only then is the transaction committed. A file that
    // cannot be written rolls the row back; a commit that fails puts the old file back.
    if (!nameFits(chartName))
        return SaveOutcome::NameTooLong;
    const fs::path file = calibrationFilePath(chartFolder, chartName);
    // The old content is taken before the transaction, so a failed commit can put it back.
    const FileBefore oldFile = readFileBefore(file);
    Connection::Transaction transaction(connection);
    // The check runs inside the transaction, so it and the write see the same table.
    requireShownChart(connection, chartName, shown);
    {
        Recordset maps;
        seekChart(maps, connection, chartName);
        // With no row, a new one is added with Active 0: saving edges never ticks a chart.
        if (!maps.HasCurrentRow()) {
            maps.AddNew();
            maps.SetField("Name", Value(chartName));
            maps.SetField("Active", Value(0));
        }
        try {
            writeEdgesAndSize(maps, chart);
            maps.Update();
        } catch (const std::exception&) {
            // The pending edit is dropped before the error goes on. The transaction is left
            // uncommitted.
            maps.CancelUpdate();
            throw;
        }
    }
    // Returning before the commit leaves the row change uncommitted.
    if (!writeCalibrationFile(file, chart.edges))
        return SaveOutcome::FileNotWritten;
    try {
        transaction.commit();
    } catch (const DbError&) {
        // The file is put back first, and then the DbError reaches the caller.
        restoreFile(file, oldFile);
        throw;
    }
    return SaveOutcome::Saved;
}

CheckOutcome setChartActive(Connection& connection, const std::string& chartName,
                            const std::optional<StoredChart>& shown, bool active,
                            const EdgeEntry& entry)
{
    // An overlong name, or a tick with invalid boxes, returns before any transaction, so nothing
    // is written.
    if (!nameFits(chartName))
        return {true, true};
    const auto chart = validateEdgeEntry(entry);
    if (active && !chart)
        return {true, false};
    // Unticking a chart that has no row needs no write.
    if (!shown && !active)
        return {}; // no row, and none is needed
    Connection::Transaction transaction(connection);
    std::vector<std::pair<std::string, Value>> fields = tickFields(active, chart);
    std::string sql;
    std::vector<Value> params;
    requireShownChart(connection, chartName, shown);
    if (shown) {
        for (auto& [column, value] : fields) {
            // This builds, for example, UPDATE Maps SET "Active" = ?, "Unten" = ?, ..., "Höhe" = ?
            // WHERE rowid = ?, with each column name quoted.
            sql += (sql.empty() ? "UPDATE Maps SET \"" : ", \"") + column + "\" = ?";
            params.push_back(std::move(value));
        }
        sql += " WHERE rowid = ?";
        // The rowid comes from the shown row, which requireShownChart has just matched against the
        // file.
        params.push_back(shown->row.columns.front().second);
    } else {
        // A new row gets Name on top of the tick fields: 8 columns when the edges validated, 2
        // when they did not.
        fields.emplace_back("Name", Value(chartName));
        std::string columns;
        std::string marks;
        for (auto& [column, value] : fields) {
            columns += (columns.empty() ? "\"" : ", \"") + column + "\"";
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(std::move(value));
        }
        sql = "INSERT INTO Maps (" + columns + ") VALUES (" + marks + ")";
    }
    connection.Execute(sql, params);
    transaction.commit();
    return {};
}

LatSettings loadLatSettings(const fs::path& file)
{
    SettingsReader reader(file);
    LatSettings settings;
    bool good = true;
    // The file holds five whole numbers: four hemisphere flags, then preview, each 0 or 1.
    for (int i = 0; i < 5 && good; ++i) {
        const auto value = reader.readInt16();
        good = value && (*value == 0 || *value == 1);
        if (!good)
            break;
        if (i < 4)
            settings.hemisphere[static_cast<size_t>(i)] = *value;
        else
            settings.preview = *value;
    }
    if (good)
        return settings;
    // Any missing or out-of-range value drops the whole file for the defaults, which are written
    // back.
    const LatSettings defaults;
    if (!saveLatSettings(file, defaults))
        passOverUnsaved(file, "the file is repaired silently; its defaults apply");
    return defaults;
}

bool saveLatSettings(const fs::path& file, const LatSettings& settings)
{
    SettingsWriter writer;
    // Written in the order loadLatSettings reads.
    for (const int index : settings.hemisphere)
        writer.writeWhole(index);
    writer.writeWhole(settings.preview);
    return writer.save(file);
}

} // namespace tv
