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

// Puts a copy of `other` in the place of `file`. Its change counter (bytes 24-27 and 92-95),
// by which SQLite notices another program's change, is set apart from the one in place.
inline void replaceFile(const std::filesystem::path& file, const std::filesystem::path& other,
                        Replacement how)
{
    std::string bytes = readFile(other);
    const char next = static_cast<char>(readFile(file).at(27) + 7);
    bytes.at(27) = bytes.at(95) = next;
    const std::filesystem::path target =
        how == Replacement::MovedIn ? std::filesystem::path(other.string() + ".moving") : file;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
    if (how == Replacement::MovedIn)
        std::filesystem::rename(target, file);
}

} // namespace tvtest
