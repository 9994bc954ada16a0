// The words a pilot reads when a data file fails underneath the program.

#include "core/DataFileFault.h"

#include <gtest/gtest.h>

using tv::DataFault;

TEST(DataFileFaultText, EveryReasonNamesTheFile)
{
    const std::string file = "/home/pilot/tramvik/data.tvd";
    // Every fault, None included, must name the full path in its text, in both languages 0 and 1.
    for (const DataFault fault : {DataFault::Locked, DataFault::NoPermission, DataFault::DiskFull,
                                  DataFault::DiskError, DataFault::Missing, DataFault::Changed,
                                  DataFault::Damaged, DataFault::OutOfMemory, DataFault::None})
        for (const int language : {0, 1})
            EXPECT_NE(tv::dataFaultText(fault, file, language).find(file), std::string::npos);
    // Language 0 gives German, and the disk-full wording is checked word for word.
    EXPECT_EQ(tv::dataFaultText(DataFault::DiskFull, file, 0),
              "Der Datenträger der Datei /home/pilot/tramvik/data.tvd ist voll.");
}
