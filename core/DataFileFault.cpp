/*
 * Turns a data-file fault into the sentence the pilot reads, German for language 0 and English
 * otherwise. Each text names the file by its path or, when the path is empty, as the data file.
 * The DbError overload words a change made in another window of this program itself and hands
 * every other case to the fault-and-file overload, which readOnlyAtStartText also builds on.
 */
#include "core/DataFileFault.h"

namespace tv {

std::string dataFaultText(DataFault fault, const std::string& file, int language)
{
    const bool de = language == 0;
    // This lower-case form is for use inside a sentence (after "Der Datenträger" or "for"); F
    // below is the form that starts a sentence.
    const std::string f = file.empty() ? std::string(de ? "der Datendatei" : "the data file")
                                       : (de ? "der Datei " : "the file ") + file;
    const std::string F = file.empty() ? std::string(de ? "Die Datendatei" : "The data file")
                                       : (de ? "Die Datei " : "The file ") + file;
    // DataFault::None, and any value without a case here, falls through to the generic sentence
    // after the switch.
    switch (fault) {
    case DataFault::Locked:
        return de ? F + " wird von einem anderen Programm gesperrt."
                  : F + " is locked by another program.";
    case DataFault::NoPermission:
        return de ? F + " oder ihr Ordner ist schreibgeschützt (keine Berechtigung)."
                  : F + " or its folder is read-only (no permission).";
    case DataFault::DiskFull:
        return de ? "Der Datenträger " + f + " ist voll." : "The disk of " + f + " is full.";
    case DataFault::DiskError:
        return de ? "Der Datenträger " + f + " meldet einen Fehler."
                  : "The disk of " + f + " reported an error.";
    case DataFault::Missing:
        return de ? F + " fehlt oder wurde ersetzt." : F + " is missing or was replaced.";
    case DataFault::Changed:
        return de ? F + " wurde seit dem Lesen von einem anderen Programm ersetzt oder geändert."
                  : F + " was replaced or changed by another program since it was read.";
    case DataFault::Damaged:
        return de ? F + " ist beschädigt." : F + " is damaged.";
    case DataFault::OutOfMemory:
        return de ? "Der Arbeitsspeicher reicht für " + f + " nicht aus."
                  : "There is not enough memory for " + f + ".";
    case DataFault::None:
        break;
    }
    return de ? F + " meldet einen Fehler." : F + " reported an error.";
}

std::string dataFaultText(const DbError& error, int language)
{
    // A Changed fault that changedHere marks gets its own wording, which also tells that the
    // window now shows what is stored. Every other Changed fault gets the plain Changed text.
    if (error.fault() == DataFault::Changed && error.changedHere()) {
        const std::string& file = error.file();
        if (language == 0)
            return (file.empty() ? std::string("Die Datendatei") : "Die Datei " + file) +
                   " wurde seit dem Lesen in einem anderen Fenster geändert. Das Fenster zeigt "
                   "jetzt, was gespeichert ist.";
        return (file.empty() ? std::string("The data file") : "The file " + file) +
               " was changed in another window since it was read. The window now shows what "
               "is stored.";
    }
    return dataFaultText(error.fault(), error.file(), language);
}

std::string readOnlyAtStartText(const std::string& file, int language)
{
    // The read-only reason as for NoPermission, then a blank line and the note that nothing can be
    // stored.
    return dataFaultText(DataFault::NoPermission, file, language) +
           (language == 0 ? "\n\nIhre Daten werden gezeigt, aber keine Änderung kann gespeichert "
                            "werden, bis die Datei wieder beschrieben werden darf."
                          : "\n\nIts data are shown, but no change can be stored until the file "
                            "may be written again.");
}

} // namespace tv
