#pragma once

// Another pilot's data file takes the place of the one the program has open: moved into place
// (a backup put back: another inode) or copied over it in place (the same inode).

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tvtest {

enum class Replacement { MovedIn, InPlace };

inline const char* describe(Replacement how)
{
    return how == Replacement::MovedIn ? "moved in" : "copied over in place";
}

// Puts a copy of `other` (a file no connection has open) in the place of `file`.
inline void replaceFile(const std::filesystem::path& file, const std::filesystem::path& other,
                        Replacement how)
{
    std::string bytes = readFile(other);
    // Two pilots' files never carry the same change counter (bytes 24-27, and its copy at
    // 92-95), by which SQLite notices a file changed by another program.
    const std::string now = readFile(file);
    if (bytes.size() < 100 || now.size() < 100)
        throw std::runtime_error("no database: " + other.string());
    unsigned counter = 0;
    for (int i = 24; i < 28; ++i)
        counter = counter << 8 | static_cast<unsigned char>(now[static_cast<size_t>(i)]);
    counter += 7;
    for (const size_t at : {size_t{24}, size_t{92}})
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(counter >> (24 - 8 * i) & 0xFF);
    const std::filesystem::path copy = other.string() + ".moving";
    const std::filesystem::path target = how == Replacement::MovedIn ? copy : file;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
    if (how == Replacement::MovedIn)
        std::filesystem::rename(copy, file);
}

} // namespace tvtest
