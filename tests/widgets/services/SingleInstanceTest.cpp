#include "platform/services/SingleInstance.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kWaitMs = 5000;
const QString kName = "Test Instance";

void RestoreVariable(const char* name, const QByteArray& saved) {
    if (saved.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, saved);
    }
}

class SingleInstanceTest : public testing::Test {
protected:
    QString Path(const std::string& name) const { return QString::fromStdString(folder / name); }
    bool Claim(SingleInstance& instance) {
        return instance.Claim([this] { ++shown; });
    }

    TempFolder folder;
    int shown = 0;
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstToShowItself) {
    SingleInstance first(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(first));
    EXPECT_TRUE(QFileInfo::exists(Path("Test_Instance.lock")));
    EXPECT_TRUE(QFileInfo::exists(Path("Test_Instance.socket")));

    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(kName, QString::fromStdString(folder.str()));
        bool laterShown = false;
        EXPECT_FALSE(later.Claim([&] { laterShown = true; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == start; }, kWaitMs));
        EXPECT_FALSE(laterShown);
    }
    EXPECT_EQ(shown, 2);

    SingleInstance other("Other Instance", QString::fromStdString(folder.str()));
    EXPECT_TRUE(Claim(other)) << "another name is another program";
}

// A run that crashed leaves its lock (naming a process that is gone) and its socket file.
TEST_F(SingleInstanceTest, TheLockAndSocketOfACrashedRunAreTakenOver) {
    const pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        QLockFile lock(Path("Test_Instance.lock"));
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(Path("Test_Instance.lock")));

    const int leftover = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "Test_Instance.socket";
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(leftover);

    SingleInstance restarted(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(restarted));
    SingleInstance later(kName, QString::fromStdString(folder.str()));
    EXPECT_FALSE(later.Claim([] {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, kWaitMs));
}

TEST(SingleInstanceNames, KeepOnlyPlainCharacters) {
    EXPECT_EQ(SingleInstance::SafeName(SingleInstance::kDefaultName), "VELMOR_TORVIK_Config");
    EXPECT_EQ(SingleInstance::SafeName("../a/b c\\d:e"), ".._a_b_c_d_e");
}

// Without XDG_RUNTIME_DIR the folder lies in the temp folder, where others could plant one.
class RuntimeFolderTest : public testing::Test {
protected:
    void SetUp() override {
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTemp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QByteArray::fromStdString(temp.str()));
    }
    void TearDown() override {
        RestoreVariable("XDG_RUNTIME_DIR", savedRuntime);
        RestoreVariable("TMPDIR", savedTemp);
    }

    TempFolder temp;
    const std::string own = temp / ("torvik-" + std::to_string(getuid()));
    QByteArray savedRuntime;
    QByteArray savedTemp;
};

TEST_F(RuntimeFolderTest, IsAPrivateFolderOfTheUserInTheTempFolder) {
    namespace fs = std::filesystem;
    fs::create_directory(own);
    fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);

    EXPECT_EQ(SingleInstance::RuntimeFolder().toStdString(), own);
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(RuntimeFolderTest, IsCreatedWhenMissing) {
    EXPECT_EQ(SingleInstance::RuntimeFolder().toStdString(), own);
    EXPECT_EQ(std::filesystem::status(own).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(RuntimeFolderTest, APlantedLinkIsNotUsed) {
    TempFolder elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.str(), own);
    EXPECT_EQ(SingleInstance::RuntimeFolder(), QString());
}

TEST(RuntimeFolder, IsXdgRuntimeDirWhenSet) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(SingleInstance::RuntimeFolder(), "/run/user/4242");
    RestoreVariable("XDG_RUNTIME_DIR", saved);
}

} // namespace
