/*
 * Checks where the program keeps its data and settings, and how its folder helpers treat the file
 * system. The environment is set for the length of a block, so the expected paths do not depend on
 * the user running the tests. The remaining tests create, empty and delete folders below a
 * temporary root, and turn free text into file names that cannot lead out of their folder.
 */
#include "profiles/Folders.h"

#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace torvik;
using torvik::test::ScopedEnv;
namespace fs = std::filesystem;

namespace {

TEST(Folders, DataFoldersFollowXdgDataHome) {
    ScopedEnv home("HOME", "/home/u");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(AppDataFolder(), "/xdg");
        EXPECT_EQ(ProfileFolder(), "/xdg/Velmor/TORVIK/Profiles");
        EXPECT_EQ(MacroFolder(), "/xdg/Velmor/TORVIK/Macros");
    }
    // Each of these values falls back to the path below HOME. The cast is needed because nullptr
    // and the string literals would otherwise give the list no common type.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(AppDataFolder(), "/home/u/.local/share");
    }
}

TEST(Folders, SettingsFolderFollowsXdgConfigHome) {
    ScopedEnv home("HOME", "/home/u");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(ConfigFolder(), "/cfg");
        EXPECT_EQ(SettingsFolder(), "/cfg/Velmor/TORVIK");
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(SettingsFolder(), "/home/u/.config/Velmor/TORVIK");
    }
}

TEST(Folders, ProgramFolderHoldsThisExecutable) {
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
    // Ties the test to the name of its own executable: renaming the build target breaks it.
    EXPECT_TRUE(fs::exists(folder / "profiles_tests"));
}

TEST(Folders, CreateFolderChainSkipsAFileNameWithADot) {
    test::TempFolder root;
    // The last part is taken for a file name because of its dot, so just the folders above it are
    // made and a caller can pass the full path of a file it is about to write.
    EXPECT_TRUE(CreateFolderChain(root / "a/b/Default1.profile"));
    EXPECT_TRUE(fs::is_directory(root / "a/b"));
    EXPECT_FALSE(fs::exists(root / "a/b/Default1.profile"));
    EXPECT_TRUE(CreateFolderChain(root / "c/d"));
    EXPECT_TRUE(fs::is_directory(root / "c/d"));
    EXPECT_TRUE(CreateFolderChain(root / "c/d")) << "an existing path is fine";
    test::WriteBytes(root / "file", {});
    EXPECT_FALSE(CreateFolderChain(root / "file/e"));
}

TEST(Folders, EmptyFolderKeepsTheFolderAndNeverFollowsLinks) {
    test::TempFolder root;
    fs::create_directories(root / "macros/sub/deeper");
    test::WriteBytes(root / "macros/a.macro", {1});
    test::WriteBytes(root / "macros/sub/deeper/b", {2});
    fs::create_directories(root / "outside");
    test::WriteBytes(root / "outside/keep", {3});
    // The link itself must go with the rest, while the file behind it stays. Following it would
    // delete data outside the folder.
    fs::create_directory_symlink(root / "outside", root / "macros/link");

    EXPECT_TRUE(EmptyFolder(root / "macros"));
    EXPECT_TRUE(fs::is_directory(root / "macros"));
    EXPECT_TRUE(fs::is_empty(root / "macros"));
    EXPECT_TRUE(fs::exists(root / "outside/keep"));

    test::WriteBytes(root / "macros/c", {4});
    // Unlike EmptyFolder, this removes the folder as well as its contents.
    EXPECT_TRUE(DeleteFolderTree(root / "macros"));
    EXPECT_FALSE(fs::exists(root / "macros"));
    EXPECT_FALSE(EmptyFolder(root / "macros")) << "a missing folder is an error";
}

TEST(Folders, SafeFileNameStaysInsideItsFolder) {
    struct Case {
        std::u16string name;
        std::string file;
    };
    // Separators, reserved characters and control characters become underscores. Dots may stay
    // within a longer name, but ".." alone would mean the parent folder and gets an underscore in
    // front. The zero character is appended separately because a literal would end at it.
    for (const Case& c : {Case{u"Fire", "Fire"}, Case{u"../../x", ".._.._x"}, Case{u"..", "_.."},
                          Case{u"", "_"}, Case{u"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
                          Case{u"tab\there\nnul" + std::u16string(1, u'\0'), "tab_here_nul_"},
                          Case{u"Caf\u00e9", "Caf\xC3\xA9"}}) {
        EXPECT_EQ(SafeFileName(c.name), c.file);
    }
    EXPECT_EQ(SafeFileName(std::u16string(300, u'x')).size(), 200u);
    // The limit counts UTF-8 bytes: "a" takes one and the accented letter two, so with room for 2
    // the letter is dropped whole.
    EXPECT_EQ(SafeFileName(u"a\u00e9", 2), "a") << "never half a character";
}

} // namespace
