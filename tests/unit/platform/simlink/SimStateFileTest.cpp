/*
 * Checks the saved simulator memory from both sides: which bytes a save puts on disk, and what a
 * load refuses. A patterned memory goes through a file and back, its encoded bytes are then
 * damaged one way at a time, and last the paths themselves are made unusable. A failure shows as a
 * false result plus a message in the caller's error string, and the tests pin part or all of that
 * text.
 */
#include "sim/SimStateFile.h"

#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace torvik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Derives each byte from its offset and slot, so swapped slots or bytes shifted by one fail the
// comparison. Offset 5 of image 2, for example, holds 5 * 7 + 2 * 31 = 97.
VirtualMouse::Memory SampleMemory() {
    VirtualMouse::Memory memory;
    for (std::size_t slot = 0; slot < memory.images.size(); ++slot) {
        for (std::size_t i = 0; i < Image::Size; ++i) {
            memory.images[slot][i] = static_cast<std::uint8_t>(i * 7 + slot * 31);
        }
    }
    memory.activeSlot = 3;
    return memory;
}

class SimStateFileTest : public testing::Test {
protected:
    TempFolder folder;
    std::string path = folder / "mouse.state";
};

TEST_F(SimStateFileTest, RoundTripsThroughAFile) {
    std::string error;
    // Saving a default memory first makes the second save replace an existing file instead of
    // creating one.
    ASSERT_TRUE(SimStateFile::Save(path, VirtualMouse::Memory{}, error)) << error;
    const VirtualMouse::Memory memory = SampleMemory();
    ASSERT_TRUE(SimStateFile::Save(path, memory, error)) << error;

    EXPECT_EQ(SimStateFile::Load(path, error), memory) << error;
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), SimStateFile::kSize);
    // The signature fills offsets 0 to 7, the version starts at 8, the active slot is at 10 and a
    // reserved byte at 11. The images follow in slot order, so image 2 starts at 12 + 2 *
    // Image::Size.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              (Bytes{'T', 'R', 'V', 'K', 'S', 'I', 'M', '\n', 1, 0, 3, 0}));
    EXPECT_EQ(bytes[12 + 2 * Image::Size + 5], memory.images[2][5]);
    // Nothing but the state file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.str()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SimStateFileTest, RejectsWhatItDidNotWrite) {
    const Bytes good = SimStateFile::Encode(SampleMemory());
    // Alters a single byte of a fresh copy, so nothing else in the file can be the cause of the
    // refusal.
    const auto changed = [&](std::size_t offset, std::uint8_t value) {
        Bytes bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a torvik-sim state file"},
        {"foreign", changed(0, 'X'), "not a torvik-sim state file"},
        {"newer version", changed(8, 2), "version 2 is not supported"},
        {"truncated", Bytes(good.begin(), good.end() - 1), "10251 bytes instead of 10252"},
        {"header only", Bytes(good.begin(), good.begin() + 12), "12 bytes"},
        {"too long",
         [&] {
             Bytes bytes = good;
             bytes.push_back(0);
             return bytes;
         }(),
         "10253 bytes"},
        {"active slot 5", changed(10, 5), "bad header"},
        {"reserved byte set", changed(11, 1), "bad header"},
    };
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        std::string error;
        EXPECT_FALSE(SimStateFile::Load(path, error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(SimStateFileTest, ReportsFilesItCannotUse) {
    std::string error;
    EXPECT_FALSE(SimStateFile::Load(folder / "missing", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // A pipe would hold the simulator's start until someone wrote into it.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(SimStateFile::Load(folder / "pipe", error));
    EXPECT_EQ(error, "cannot read " + folder / "pipe" + ": not a regular file");
    // A regular file used as a parent folder makes the save fail even for root, which a permission
    // bit would not.
    WriteBytes(folder / "file", {1});
    EXPECT_FALSE(SimStateFile::Save(folder / "file/state", SampleMemory(), error));
    EXPECT_EQ(error, "cannot write " + folder / "file/state" + ": Not a directory");
}

} // namespace
} // namespace torvik::test
