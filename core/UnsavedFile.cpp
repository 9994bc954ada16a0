/*
 * Builds the message for a settings file that could not be saved, and keeps the process-wide set
 * of files already told so each file is told once. unsavedNotice marks the file at once, while
 * untoldUnsavedNotice leaves the marking to unsavedNoticeShown. The reason line comes from the
 * last write error recorded for the file.
 */
#include "core/UnsavedFile.h"

#include "core/DataFileFault.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <mutex>
#include <set>

namespace tv {
namespace {

// Files whose message was shown, by normalized path. The mutex serializes every access to the set.
struct Told
{
    std::mutex lock;
    std::set<std::filesystem::path> files;
};

Told& told()
{
    static Told t;
    return t;
}

} // namespace

std::optional<UnsavedNotice> unsavedNotice(const std::filesystem::path& file, int language)
{
    std::optional<UnsavedNotice> notice = untoldUnsavedNotice(file, language);
    if (notice)
        unsavedNoticeShown(file);
    return notice;
}

void unsavedNoticeShown(const std::filesystem::path& file)
{
    Told& t = told();
    const std::lock_guard<std::mutex> guard(t.lock);
    // The path is normalized so that, for example, /a/./b.ini and /a/b.ini count as one file.
    t.files.insert(file.lexically_normal());
}

std::optional<UnsavedNotice> untoldUnsavedNotice(const std::filesystem::path& file, int language)
{
    {
        Told& t = told();
        const std::lock_guard<std::mutex> guard(t.lock);
        // The lock is held only for this lookup. The text is built after it is released.
        if (t.files.count(file.lexically_normal()) > 0)
            return std::nullopt;
    }
    const std::string path = file.string();
    if (language == 0)
        return UnsavedNotice{
            withUnsavedReason("Die Änderung konnte nicht in der Datei " + path +
                                  " gespeichert werden. Sie gilt nur bis zum Programmende.",
                              file, language),
            "Nicht gespeichert"};
    return UnsavedNotice{withUnsavedReason("The change could not be saved in the file " + path +
                                               ". It applies only until the program ends.",
                                           file, language),
                         "Not saved"};
}

std::string unsavedReason(const std::filesystem::path& file, int language)
{
    const int error = lastWriteError(file);
    // Error 0 means no failure is known. The reason is then empty, and withUnsavedReason leaves it
    // out together with its blank line.
    return error == 0 ? std::string() : dataFaultText(writeFault(error), file.string(), language);
}

void passOverUnsaved(const std::filesystem::path& file, const char* why, std::source_location where)
{
    const std::string what = "cannot write " + file.string();
    logPassedOver(what.c_str(), why, where);
}

void forgetUnsavedNoticesForTesting()
{
    Told& t = told();
    const std::lock_guard<std::mutex> guard(t.lock);
    t.files.clear();
}

std::string withUnsavedReason(std::string first, const std::filesystem::path& file, int language)
{
    const std::string why = unsavedReason(file, language);
    return why.empty() ? first : std::move(first) + "\n\n" + why;
}

} // namespace tv
