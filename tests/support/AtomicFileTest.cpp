/*
 * Checks writeFileAtomically and its companions from the caller's side: a save replaces the file
 * whole or leaves the old one, keeps why it failed per path until the next success, keeps a
 * replaced file's mode and gives a new one 0666 less the umask. Leftover temporary files, named
 * with a leading dot, the file name, ".tvsave-" and six letters or digits, must go once stale: in
 * the next save of the same file in its folder, or at start through removeStaleTemporaryFiles and
 * removeStaleSaves. The program-folder hook and the case-folding comparisons are checked at the
 * end.
 */
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

using tvtest::readFile;
using tvtest::TempDir;
using tvtest::writeFile;

TEST(AtomicFileWrite, ReplacesOldContentAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const auto file = dir / "lang.crm";
    writeFile(file, "old\r\n");
    ASSERT_TRUE(tv::writeFileAtomically(file, "1\r\n"));
    EXPECT_EQ(readFile(file), "1\r\n");
    // Counting every entry in the folder shows the save left nothing beside the target: exactly
    // one entry, no temporary file.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// A failed write keeps the old file, and why it failed until a write of that file succeeds.
TEST(AtomicFileWrite, FailedWriteKeepsTheOldFileAndWhy)
{
    TempDir dir;
    const auto file = dir / "symbol.crm";
    writeFile(file, "2\r\n");
    {
        // The guard is scoped to this block, so the write fails only here and the checks after it
        // can read the file and write it again.
        tvtest::ReadOnlyFolder readOnly(dir.path());
        EXPECT_FALSE(tv::writeFileAtomically(file, "1\r\n"));
    }
    EXPECT_EQ(readFile(file), "2\r\n");
    // The path carries a "." component, yet the error recorded under the plain path is expected
    // back, so the record must be found by the file and not by the spelling of its path.
    EXPECT_EQ(tv::lastWriteError(dir.path() / "." / "symbol.crm"), EACCES);
    // A missing parent folder gives ENOENT rather than EACCES, each kept under its own path.
    EXPECT_FALSE(tv::writeFileAtomically(dir / "missing/sub.crm", "x"));
    EXPECT_EQ(tv::lastWriteError(dir / "missing/sub.crm"), ENOENT);
    // A successful write of the same file clears its recorded error to 0.
    ASSERT_TRUE(tv::writeFileAtomically(file, "1\r\n"));
    EXPECT_EQ(tv::lastWriteError(file), 0);
}

namespace {

// Only the permission bits, with file type and special bits masked off, so they compare directly
// with the modes set in the tests.
std::filesystem::perms permsOf(const std::filesystem::path& p)
{
    return std::filesystem::status(p).permissions() & std::filesystem::perms::mask;
}

// Sets the umask for the life of the object.
class Umask
{
public:
    // ::umask returns the mask it replaces; keeping it lets the destructor put it back, so one
    // test's mask never leaks into the next.
    explicit Umask(mode_t mask) : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }

private:
    mode_t before_;
};

} // namespace

TEST(AtomicFileWrite, ReplacedFileKeepsItsPermissions)
{
    using P = std::filesystem::perms;
    TempDir dir;
    const auto file = dir / "data.crm";
    // Three different modes are set on the same file in turn, and each save must keep the one just
    // set, including group write and others read.
    for (const P mode :
         {P::owner_read | P::owner_write, P::owner_read | P::owner_write | P::group_read,
          P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read}) {
        writeFile(file, "old\r\n");
        std::filesystem::permissions(file, mode);
        ASSERT_TRUE(tv::writeFileAtomically(file, "\"3\"\r\n"));
        EXPECT_EQ(permsOf(file), mode);
        EXPECT_EQ(readFile(file), "\"3\"\r\n");
    }
}

TEST(AtomicFileWrite, NewFileGetsTheUsualPermissionsUnderTheUmask)
{
    using P = std::filesystem::perms;
    TempDir dir;
    {
        // Under 022 the new file is expected at 0666 less 022, that is 0644; under 077 at 0600.
        Umask mask(022);
        ASSERT_TRUE(tv::writeFileAtomically(dir / "a.crm", "1\r\n"));
    }
    {
        Umask mask(077);
        ASSERT_TRUE(tv::writeFileAtomically(dir / "b.crm", "1\r\n"));
    }
    EXPECT_EQ(permsOf(dir / "a.crm"),
              P::owner_read | P::owner_write | P::group_read | P::others_read);
    EXPECT_EQ(permsOf(dir / "b.crm"), P::owner_read | P::owner_write);
}

TEST(AtomicFileLeftovers, AKilledSaveLeavesATemporaryFileThatTheNextStartRemoves)
{
    TempDir dir;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    // Ours have a leading dot, a file name, ".tvsave-" and six letters or digits. Each of theirs
    // misses one part: no ".tvsave-" at all, a suffix of five, a sixth character that is no letter
    // or digit, or no leading dot.
    const char* ours[] = {".lang.crm.tvsave-Ab12Cd", ".track.crm.tvsave-000000"};
    const char* theirs[] = {"lang.crm", ".lang.crm.backup", ".lang.crm.tvsave-Ab12C",
                            ".lang.crm.tvsave-Ab12C!", "notes.tvsave-Ab12Cd"};
    for (const char* name : ours)
        writeFile(dir / name, "1\r\n");
    for (const char* name : theirs)
        writeFile(dir / name, "keep");
    // Every entry so far is aged five minutes; the file written next keeps the current time and
    // must count as a save still running.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::last_write_time(e.path(), old);
    writeFile(dir / ".symbol.crm.tvsave-Zz9Zz9", "1\r\n");              // a save running right now
    // A directory with a leftover's name, aged too, must survive: only files are removed.
    std::filesystem::create_directory(dir / ".data.crm.tvsave-qwerty"); // no file of ours
    std::filesystem::last_write_time(dir / ".data.crm.tvsave-qwerty", old);

    // The count returned is of files removed: the two of ours and nothing else.
    EXPECT_EQ(tv::removeStaleTemporaryFiles(dir.path()), 2);
    for (const char* name : ours)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const char* name : theirs)
        EXPECT_EQ(readFile(dir / name), "keep") << name;
    EXPECT_TRUE(std::filesystem::exists(dir / ".symbol.crm.tvsave-Zz9Zz9"));
    EXPECT_TRUE(std::filesystem::exists(dir / ".data.crm.tvsave-qwerty"));
}

TEST(AtomicFileLeftovers, TheNextSaveOfAFileAndTheNextStartRemoveLeftoversInEveryFolder)
{
    namespace fs = std::filesystem;
    TempDir dir;
    for (const char* sub : {"Flugplan", "Karten", "Route"})
        fs::create_directory(dir / sub);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    // Writes a half-finished save at `name`, aged five minutes when `stale`, and returns its path.
    const auto leftover = [&](const std::string& name, bool stale) {
        writeFile(dir / name, "half a save");
        if (stale)
            fs::last_write_time(dir / name, old);
        return dir / name;
    };
    const auto stalePlan = leftover("Flugplan/.Stuttgart - Augsburg.tvsave-ReCfSC", true);
    const auto freshPlan = leftover("Flugplan/.Stuttgart - Augsburg.tvsave-Fresh1", false);
    const auto otherPlan = leftover("Flugplan/.Ulm - Augsburg.tvsave-ReCfSC", true);
    // No leading dot: a file of the pilot's that merely looks like a leftover, never to be
    // removed.
    const auto notOurs = leftover("Flugplan/Stuttgart - Augsburg.tvsave-ReCfSC", true);

    // Saving this plan sweeps only the stale leftovers of this same name in its own folder; the
    // three checks below tell which of them it touched.
    ASSERT_TRUE(tv::writeFileAtomically(dir / "Flugplan/Stuttgart - Augsburg", "plan"));
    EXPECT_FALSE(fs::exists(stalePlan)) << "the save of the same plan removes its leftover";
    EXPECT_TRUE(fs::exists(freshPlan)) << "a save under way is never touched";
    EXPECT_TRUE(fs::exists(otherPlan)) << "another plan's leftover waits for its save or the start";

    // What the start must remove: the other plan's leftover, which the save left alone, and stale
    // leftovers in each subfolder and at the top of the program folder, five in all.
    const fs::path atStart[] = {otherPlan, leftover("Karten/.demo.crm.tvsave-abc123", true),
                                leftover("Route/.Alpen.tvr.tvsave-abc123", true),
                                leftover(".track.bak.tvsave-abc123", true),
                                leftover(".position.crm.tvsave-abc123", true)};
    // removeStaleSaves takes no folder, so the hook points it at the temporary one; resetting the
    // hook right after keeps every later test on the executable's folder.
    tv::setProgramFolderForTesting(dir.path());
    EXPECT_EQ(tv::removeStaleSaves(), 5);
    tv::setProgramFolderForTesting({});
    for (const fs::path& p : atStart)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(freshPlan));
    EXPECT_EQ(readFile(notOurs), "half a save");
    EXPECT_EQ(readFile(dir / "Flugplan/Stuttgart - Augsburg"), "plan");
}

TEST(ProgramFolderHook, TestFolderOverridesTheExecutableFolder)
{
    TempDir dir;
    tv::setProgramFolderForTesting(dir.path());
    EXPECT_EQ(tv::programFolder(), dir.path());
    EXPECT_EQ(tv::programFile("data.tvd"), (dir / "data.tvd").string());
    tv::setProgramFolderForTesting({});
    // An empty path drops the override, so the folder is the executable's again and differs from
    // the temporary one.
    EXPECT_NE(tv::programFolder(), dir.path());
}

#include "platform/TextFold.h"

TEST(TextFoldNoCase, UmlautsAndAsciiMatchInEitherCase)
{
    EXPECT_TRUE(tv::equalsNoCase("MÜNCHEN", "münchen"));
    EXPECT_TRUE(tv::equalsNoCase("Öhringen", "öHRINGEN"));
    EXPECT_TRUE(tv::equalsNoCase("Äußere", "äUßERE"));
    // Folding does not strip umlauts: ü and u stay different letters.
    EXPECT_FALSE(tv::equalsNoCase("Mühle", "Muhle"));
    EXPECT_LT(tv::compareNoCase("alpha", "BRAVO"), 0);
    EXPECT_TRUE(tv::startsWithNoCase("Überlingen", "üBER"));
    // A prefix longer than the text never matches.
    EXPECT_FALSE(tv::startsWithNoCase("Ab", "Abc"));
}

#include <random>

TEST(TextFoldNoCase, ComparisonAgreesWithComparingFoldedCopies)
{
    // Bytes chosen to hit ASCII letters, C3 pairs (valid and broken) and the multiplication sign.
    const unsigned char alphabet[] = {'a', 'A', 'z', 'Z', '0', 0xC3, 0x84, 0xA4, 0x97, 0xB7, 0x9E};
    // A fixed seed makes a failure repeat on every run; the index streamed with the assertion
    // names the pair that failed.
    std::mt19937 rng(7);
    auto randomText = [&] {
        std::string s;
        // Lengths from 0 to 5, so empty strings and lone bytes are compared as well.
        const int len = static_cast<int>(rng() % 6);
        for (int i = 0; i < len; ++i)
            s.push_back(static_cast<char>(alphabet[rng() % sizeof alphabet]));
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = randomText();
        const std::string b = randomText();
        // The reference is the sign of a plain byte comparison of the two folded copies;
        // compareNoCase must return exactly -1, 0 or 1 to match it.
        const int expected = tv::foldCase(a).compare(tv::foldCase(b));
        const int sign = expected < 0 ? -1 : (expected > 0 ? 1 : 0);
        ASSERT_EQ(tv::compareNoCase(a, b), sign) << i;
    }
}
