#pragma once

// Another pilot's data file takes the place of the one the program has open: moved into place
// (a backup put back: another inode) or copied over it in place (the same inode).

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace tvtest {

enum class Replacement { MovedIn, InPlace };
inline const char* describe(Replacement how)
{
    return how == Replacement::MovedIn ? "moved in" : "copied in place";
}

// Puts a copy of `other` in the place of `file`, byte for byte: its change counter, by which
// SQLite trusts its cached pages, may well be the one of the file in place.
inline void replaceFile(const std::filesystem::path& file, const std::filesystem::path& other,
                        Replacement how)
{
    const std::filesystem::path target =
        how == Replacement::MovedIn ? std::filesystem::path(other.string() + ".moving") : file;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << readFile(other);
    if (how == Replacement::MovedIn)
        std::filesystem::rename(target, file);
}

} // namespace tvtest
