#pragma once

// The chart images of the chart folder Karten (map/ChartImage.h) and the Maps table of data.tvd.
//
// Maps holds one row per chart image: Name (file name with extension, the key of every lookup,
// compared ignoring case), the edges Unten, Oben, Links, Rechts (DD.MM, south and west
// negative), the image size Breite, Höhe (pixels) and Active (0/1: offered in the flight and
// plan windows). Every reader relies on Unten < Oben, Links < Rechts and a true pixel size.

#include "calibration/ChartSave.h"
#include "platform/DbError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class Connection;

// The chart images of `folder`: the "*.bmp" files, then the "*.jpg" files, each extension
// matched ignoring case (DEMO.BMP is listed) and each group sorted by name ignoring case,
// because the order in which a folder lists its entries is arbitrary. Hidden files (names
// beginning with ".") and folders are left out. Empty when the folder is missing or cannot be
// listed.
std::optional<std::vector<std::string>> listChartImages(const std::filesystem::path& folder);

struct ChartListRefill
{
    bool listed = false;            // false: the folder is missing or cannot be listed
    std::vector<std::string> names; // the list, as listChartImages gives it
    std::vector<bool> active;       // per list entry: its Maps row is active (the tick)
    // Per list entry: its Maps row as read (the first of its name); empty: it has none.
    std::vector<std::optional<StoredChart>> stored;
    std::vector<std::string> deleted; // names of the Maps rows deleted (image gone)
};

// The refill of the chart list: lists `folder`, deletes the Maps rows whose image is not in
// the list (names compared ignoring case) in one transaction, and tells which entries are
// active. When the folder cannot be listed nothing is deleted and the list is empty. Throws
// DbError when the table cannot be read or changed (then nothing is deleted).
ChartListRefill refillChartList(Connection& connection, const std::filesystem::path& folder);
// The same list read again without deleting anything.
ChartListRefill readChartList(Connection& connection, const std::filesystem::path& folder);

// The chart list as the chart window shows it: each image of the chart folder with its tick and
// its Maps row as read, which a tick compares before it writes. While the rows could not be
// read, it holds the folder without ticks (isRead() false), and the next action reads it first.
class ChartList
{
public:
    // Reads the folder and the rows: the fill (`dropGone`: deleting the rows of images gone) or
    // a read again. The read that failed: the list then holds the folder without ticks. Without
    // a connection it holds the folder alone, and counts as read.
    std::optional<DbError> read(Connection* connection, const std::filesystem::path& folder,
                                bool dropGone);
    // Reads the row of entry `item` again, and its tick. Throws DbError.
    void rereadChart(Connection& connection, int item);
    // The same after a write that went through and left the chart `active`: a read that fails
    // is logged, and the next action reads the list again.
    void rereadAfterWrite(Connection& connection, int item, bool active) noexcept;

    bool isRead() const { return read_; }
    // Read, and the chart table unchanged since (by another window of the program, another
    // program or another file in place), as far as `connection` knows.
    bool isCurrent(const Connection* connection) const;
    bool listed() const { return list_.listed; }
    const std::vector<std::string>& names() const { return list_.names; }
    bool active(int item) const { return has(item) && list_.active[static_cast<size_t>(item)]; }
    // The row of entry `item` as read; empty when it has none, or `item` is no entry.
    const std::optional<StoredChart>& stored(int item) const;
    // The entry of `name` (ignoring case); -1 when none.
    int indexOf(const std::string& name) const;

private:
    bool has(int item) const { return item >= 0 && static_cast<size_t>(item) < list_.names.size(); }

    ChartListRefill list_;
    bool read_ = false;
    std::uint64_t readAt_ = 0; // Connection::ReadClock after the last read
};

} // namespace tv
