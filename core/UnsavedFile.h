#pragma once

// A file the program saves by itself (a settings file) that could not be written. The pilot
// hears of it once per file and session, naming the file, in the window's language: a folder
// that refuses one save refuses the next one too, and a message each time would come on every
// click. The windows show the message (core/forms/MsgBox.h: reportUnsaved); this part decides
// whether and what.

#include <filesystem>
#include <optional>
#include <source_location>
#include <string>

namespace tv {

struct UnsavedNotice
{
    std::string text;
    std::string title;
};

// The message for a failed save of `file` in `language` (0 German, else English), "Die Änderung
// konnte nicht in der Datei <file> gespeichert werden. Sie gilt nur bis zum Programmende." /
// "Nicht gespeichert", a blank line and the reason (unsavedReason); empty when this file's
// failure was told before in this session.
// A file counts as told once its message is shown: this one counts it at once, for a box shown
// right away (reportUnsaved).
std::optional<UnsavedNotice> unsavedNotice(const std::filesystem::path& file, int language);
// The same message without counting the file as told, for a window that shows its messages
// later and may drop one (the flight window while another window is shown): it calls
// unsavedNoticeShown when the pilot is shown the message.
std::optional<UnsavedNotice> untoldUnsavedNotice(const std::filesystem::path& file, int language);
void unsavedNoticeShown(const std::filesystem::path& file);

// Why the last save of `file` failed, worded as for a data file (core/DataFileFault.h): "Der
// Datenträger der Datei <file> ist voll." / "The file <file> or its folder is read-only (no
// permission)."; empty when no failure of it is known (platform/AtomicFile.h: lastWriteError).
// A window's message about a file it could not save puts this under its own sentence.
std::string unsavedReason(const std::filesystem::path& file, int language);
// `first` (the window's own sentence), then a blank line and unsavedReason when one is known.
std::string withUnsavedReason(std::string first, const std::filesystem::path& file, int language);

// For a save whose failure the program passes over on purpose (a settings file repaired with
// its defaults at start): logged at debug level with `why`, nothing shown.
void passOverUnsaved(const std::filesystem::path& file, const char* why,
                     std::source_location where = std::source_location::current());

// Test hook: a new session, in which no file has been told yet.
void forgetUnsavedNoticesForTesting();

} // namespace tv
