/*
 * Exercises how data files are read, replaced, cleaned up and set aside when things go wrong.
 * Reads must refuse anything but a regular file within the size limit. Writes go through a
 * temporary file in the same folder, so a failed or killed write leaves the old content whole, and
 * a later cleanup removes the temporary that a dead writer left. The tests provoke this with
 * pipes, links, file size limits and a forked child, then compare the folder's contents with what
 * should remain.
 */
#include "profiles/DataFile.h"

#include "../TestFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvik {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Status = FileResult::Status;

constexpr std::size_t kLimit = 100;

// Directory iteration has no fixed order, so the names are sorted to make them comparable with a
// list. The order is by character value: the temporary prefix comes before capitals, and those
// before small letters.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A result is false for each refusal, and its status tells a missing file, a wrong kind of file
// and an oversized one apart.
TEST(ReadDataFile, RefusesWhatIsNotAFileOfItsSizeWithoutReadingOrWaiting) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Reading this device never reaches an end, so a size check on the bytes read so far would
    // come too late without a limit.
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_directory(folder / "folder");
    // Sparse: a terabyte that costs nothing, and that a read without a limit would never finish.
    test::WriteBytes(folder / "huge", {1});
    ASSERT_EQ(::truncate((folder / "huge").c_str(), off_t(1) << 40), 0);
    // One byte over the limit is already too much; the limit itself is accepted, as
    // ReadsAFileUpToItsLimitWhole shows.
    test::WriteBytes(folder / "over", std::vector<std::uint8_t>(kLimit + 1, 7));

    struct Case {
        const char* name;
        Status status;
        const char* reason;
    };
    for (const Case& c : {Case{"missing", Status::Missing, "No such file"},
                          Case{"pipe", Status::NotRegular, "not a regular file"},
                          Case{"zero", Status::NotRegular, "not a regular file"},
                          Case{"folder", Status::NotRegular, "not a regular file"},
                          Case{"huge", Status::TooLarge, "damaged: 1099511627776 bytes"},
                          Case{"over", Status::TooLarge, "damaged: 101 bytes"}}) {
        // Starts with content so that the check below proves a refused read empties the caller's
        // vector.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        const FileResult result = ReadDataFile(folder / c.name, kLimit, bytes);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_THAT(result.reason, HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
    }
}

TEST(ReadDataFile, APipeWithAWriterIsRefusedToo) {
    test::TempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // On Linux, O_RDWR opens a pipe at once, while O_WRONLY would wait here for a reader that
    // never comes. With a writer present but no data, a blocking read waits instead of returning
    // end of file.
    const int writer = ::open(pipe.c_str(), O_RDWR); // keeps the pipe open: a read would wait
    ASSERT_GE(writer, 0);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadDataFile(pipe, kLimit, bytes).status, Status::NotRegular);
    ::close(writer);
}

TEST(ReadDataFile, ReadsAFileUpToItsLimitWhole) {
    test::TempFolder folder;
    // Covers both ends of the range. An empty file is a success with no bytes, not a failure.
    for (const std::size_t size : {std::size_t(0), std::size_t(1), kLimit}) {
        std::vector<std::uint8_t> written(size);
        for (std::size_t i = 0; i < size; ++i) {
            written[i] = std::uint8_t(i * 7);
        }
        test::WriteBytes(folder / "file", written);
        std::vector<std::uint8_t> bytes;
        const FileResult result = ReadDataFile(folder / "file", kLimit, bytes);
        EXPECT_TRUE(result) << size << ": " << result.reason;
        EXPECT_EQ(bytes, written) << size;
    }
}

TEST(ReadDataFile, AnUnreadableFileGivesTheSystemsReason) {
    // Root can read a file whatever its mode, so the refusal could not be provoked.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    test::TempFolder folder;
    test::WriteBytes(folder / "locked", {1, 2});
    ::chmod((folder / "locked").c_str(), 0);
    std::vector<std::uint8_t> bytes;
    const FileResult result = ReadDataFile(folder / "locked", kLimit, bytes);
    EXPECT_EQ(result.status, Status::Failed);
    // Describe puts the name it is given before the system's reason, not the path that was read.
    EXPECT_EQ(result.Describe("locked"), "locked: Permission denied");
}

TEST(WriteDataFile, AFailedWriteSaysWhyAndKeepsTheOldFileWhole) {
    test::TempFolder folder;
    const std::string path = folder / "Default1.profile";
    ASSERT_TRUE(WriteDataFile(path, std::vector<std::uint8_t>{1, 2, 3}));
    {
        // The 4096 bytes below cannot fit in 1024, so the write fails partway with the system's
        // "File too large". The inner block keeps the limit object to this one write.
        const test::FileSizeLimit limit(1024);
        const FileResult result = WriteDataFile(path, std::vector<std::uint8_t>(4096, 9));
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.reason, "File too large");
    }
    EXPECT_EQ(test::ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(NamesIn(folder.str()), std::vector<std::string>{"Default1.profile"})
        << "no temporary file left behind";

    // A file in the place of the parent folder makes the write fail before there is any content to
    // store.
    test::WriteBytes(folder / "blocker", {1});
    EXPECT_THAT(WriteDataFile(folder / "blocker/inside", {}).reason, HasSubstr("Not a directory"));
}

TEST(WriteDataFile, AWriteKilledHalfwayLeavesTheOldFileAndATemporaryTheNextStartRemoves) {
    test::TempFolder folder;
    const std::string path = folder / "Default1.profile";
    ASSERT_TRUE(WriteDataFile(path, std::vector<std::uint8_t>{1, 2, 3}));
    // The write has to die with its process, so it runs in a child while the parent survives to
    // inspect the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed by SIGXFSZ in the middle of the write, as by a kill or a power cut.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Going past this limit raises SIGXFSZ, whose default action ends the process. The 4096
        // bytes are cut off after at most 1024.
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Should this return after all, _exit ends the child without a signal and the parent's
        // WIFSIGNALED check fails. It also skips destructors, so the child's copy of the
        // TempFolder does not act on the folder the parent still needs.
        WriteDataFile(path, std::vector<std::uint8_t>(4096, 9));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was expected to be killed";

    EXPECT_EQ(test::ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    std::vector<std::string> names = NamesIn(folder.str());
    ASSERT_EQ(names.size(), 2u);
    // A temporary's name is the prefix, the target's name, a dot and a varying ending, so only its
    // start can be compared.
    EXPECT_THAT(names[0], StartsWith(std::string(kTemporaryPrefix) + "Default1.profile."));

    // The system drops a process's file locks when it dies, so the child's file no longer looks
    // like a write in progress. The result is the number of files removed.
    EXPECT_EQ(RemoveLeftoverTemporaries(folder.str()), 1);
    EXPECT_EQ(NamesIn(folder.str()), std::vector<std::string>{"Default1.profile"});
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyDeadWritesOwnFiles) {
    test::TempFolder folder;
    const std::string prefix = kTemporaryPrefix;
    test::WriteBytes(folder / (prefix + "switching.conf.Ab12Cd"), {1});
    // A write still running holds its file locked, here or in another process.
    test::HeldFileLock running(folder / (prefix + "Default2.profile.Ef34Gh"));
    // Not ours, though alike.
    test::WriteBytes(folder / "Default1.profile", {3});
    // Similar text at the end of a name does not count; the prefix has to come first.
    test::WriteBytes(folder / "notes.torvik-tmp-", {4});
    // A matching name is not enough either: folders and links stay, whatever they are called.
    std::filesystem::create_directory(folder / (prefix + "folder"));
    std::filesystem::create_symlink(folder / "Default1.profile", folder / (prefix + "link"));

    EXPECT_EQ(RemoveLeftoverTemporaries(folder.str()), 1);
    EXPECT_EQ(NamesIn(folder.str()),
              (std::vector<std::string>{prefix + "Default2.profile.Ef34Gh", prefix + "folder",
                                        prefix + "link", "Default1.profile", "notes.torvik-tmp-"}));
    // The same file that was spared above is removed once its lock is gone, so the lock and not
    // the name made the difference.
    running.Release();
    EXPECT_EQ(RemoveLeftoverTemporaries(folder.str()), 1) << "its write has ended";
    // A missing folder counts as nothing to remove, not as an error.
    EXPECT_EQ(RemoveLeftoverTemporaries(folder / "missing"), 0);
}

TEST(KeepAside, NeverReplacesAnEarlierCopy) {
    test::TempFolder folder;
    for (const char* expected : {"Macros.damaged", "Macros.damaged.2", "Macros.damaged.3"}) {
        // Each round can create the folder anew because KeepAside has moved the previous one away.
        // The first copy gets a plain suffix, and numbering starts at 2.
        std::filesystem::create_directory(folder / "Macros");
        EXPECT_EQ(KeepAside(folder / "Macros"), folder / expected);
    }
    EXPECT_EQ(KeepAside(folder / "Macros"), "") << "nothing there to keep";
}

} // namespace
} // namespace torvik
