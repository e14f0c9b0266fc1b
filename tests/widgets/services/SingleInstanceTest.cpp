/*
 * Runs several instances inside one process to check that the first claim of a name wins and that
 * later ones are refused and become show requests. The fixture's Claim connects the winner to a
 * counter and a token list. A later start or a raw socket client then sends, and qWaitFor turns
 * the event loop until the winner has read it, so the first claim must come before any sending and
 * a wait after it. The closing tests change environment variables to check how the launcher's
 * token and the runtime folder are found, then put them back.
 */
#include "platform/services/SingleInstance.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace torvik;
using namespace torvik::test;

namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 5000;
const QString kName = "Test Instance";

// A null array stands for a variable that was unset, which differs from one set to an empty value.
// Tests share the process environment, so the difference has to survive the restore.
void RestoreVariable(const char* name, const QByteArray& saved) {
    if (saved.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, saved);
    }
}

// The zeroed struct and the copy of at most one byte less than the array keep the path terminated.
// A longer path is cut without notice, so callers pass one that fits.
sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A client that is not a later start: it connects, sends what it likes and stays.
class Peer {
public:
    // The socket is already open here, through the initializer of fd_. connect succeeds once the
    // connection is queued, before the running instance accepts it, which matters because both
    // ends live on one thread.
    Peer(const std::string& socketPath, const QByteArray& sends) {
        const sockaddr_un address = SocketAddress(socketPath);
        EXPECT_EQ(connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(send(fd_, sends.constData(), static_cast<std::size_t>(sends.size()), 0),
                  sends.size());
    }
    ~Peer() { close(fd_); }
    // A copy would close the same descriptor a second time.
    Peer(const Peer&) = delete;
    // Ends its sending, as a later start does once its request is out.
    void HangUp() const { shutdown(fd_, SHUT_WR); }
    Peer& operator=(const Peer&) = delete;

    // True once the running instance has closed its end.
    bool Dropped() const {
        char byte = 0;
        // recv gives 0 at the end of the stream and -1 while the connection is open with nothing
        // to read. MSG_DONTWAIT keeps it from blocking the thread on which the instance has to
        // close its end.
        return recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

class SingleInstanceTest : public testing::Test {
protected:
    QString Path(const std::string& name) const { return QString::fromStdString(folder / name); }
    // Claims as the program does, listening when it is the first.
    bool Claim(SingleInstance& instance) {
        if (!instance.Claim()) {
            return false;
        }
        // The callback keeps a pointer to the fixture, so the instance must not outlive it.
        // Instances are locals of the test body, which ends before the fixture is destroyed.
        instance.Listen([this](const QByteArray& token) {
            ++shown;
            tokens.push_back(token);
        });
        return true;
    }

    TempFolder folder;
    // Counts over a whole test, while tokens is emptied between cases.
    int shown = 0;
    // The activation token of each show request, in order.
    std::vector<QByteArray> tokens;
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstToShowItself) {
    SingleInstance first(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(first));
    EXPECT_TRUE(QFileInfo::exists(Path("Test_Instance.lock")));
    struct stat socketInfo {};
    ASSERT_EQ(stat((folder / "Test_Instance.socket").c_str(), &socketInfo), 0);
    EXPECT_TRUE(S_ISSOCK(socketInfo.st_mode));
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(socketInfo.st_mode & 0777, 0600u) << "only the user may ask";

    // The second round shows that the first instance goes on listening after it has served a
    // request: shown goes from 0 to 1, then to 2.
    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(kName, QString::fromStdString(folder.str()));
        EXPECT_FALSE(later.Claim());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == start; }, kWaitMs));
    }
    EXPECT_EQ(shown, 2);

    // The lock and socket files are named after the instance, so two names can be held in the same
    // folder at once.
    SingleInstance other("Other Instance", QString::fromStdString(folder.str()));
    EXPECT_TRUE(Claim(other)) << "another name is another program";
}

// A run that crashed leaves its lock (naming a process that is gone) and its socket file.
TEST_F(SingleInstanceTest, TheLockAndSocketOfACrashedRunAreTakenOver) {
    const pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        QLockFile lock(Path("Test_Instance.lock"));
        // _exit skips destructors; otherwise QLockFile would unlock and remove its file. It also
        // keeps the child from running on into the remaining tests.
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Until it is reaped, the child stays a zombie whose process id still exists, and its lock
    // would look held.
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(Path("Test_Instance.lock")));

    // bind creates the socket file and close leaves it behind. Another bind to that path fails
    // while the file exists, so the restarted instance has to clear it away before it can listen.
    const int leftover = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(folder / "Test_Instance.socket");
    ASSERT_EQ(bind(leftover, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(leftover);

    SingleInstance restarted(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(restarted));
    SingleInstance later(kName, QString::fromStdString(folder.str()));
    EXPECT_FALSE(later.Claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, kWaitMs));
}

// The running instance reads on the user-interface thread: a peer that sends no request must
// neither hold it up nor be taken for one.
TEST_F(SingleInstanceTest, PeersThatSendNoRequestDoNotHoldUpLaterStarts) {
    struct Case {
        const char* what;
        QByteArray sends;
        // False where the bytes could still grow into a request: "sh" may become "show", but
        // "showme" and 100 bytes without a line end cannot.
        bool droppedAtOnce;
    };
    const Case cases[] = {
        {"silent", "", false},
        {"half a request", "sh", false},
        {"another line", "showme\n", true},
        {"a line without end", QByteArray(100, 's'), true},
    };
    SingleInstance first(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(first));
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Connects ahead of the later start and stays open for the whole round, so the instance
        // has to serve the second connection while the first is unfinished.
        const Peer peer(folder / "Test_Instance.socket", c.sends);
        SingleInstance later(kName, QString::fromStdString(folder.str()));
        EXPECT_FALSE(later.Claim());
        ++asked;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == asked; }, kWaitMs));
        if (c.droppedAtOnce) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Dropped(); }, kWaitMs));
        }
        // asked counts later starts alone. Had the peer been taken for a request too, the first
        // round would end with shown at 2 and asked at 1.
        EXPECT_EQ(shown, asked);
    }
}

// The launcher's token reaches the running instance when it is one; anything else is left out,
// and the window still shows.
TEST_F(SingleInstanceTest, ALaterStartHandsOverItsActivationToken) {
    struct Case {
        const char* what;
        QByteArray given;
        QByteArray received;
    };
    const QByteArray longest(SingleInstance::kMaxTokenBytes, 'a');
    const Case cases[] = {
        {"none", "", ""},
        {"a wlroots token", "8f0a2c5e9b7d4163a1e0f2b3c4d5e6f7", "8f0a2c5e9b7d4163a1e0f2b3c4d5e6f7"},
        {"a startup id", "gnome-shell/TORVIK Config/1234-0-host_TIME42",
         "gnome-shell/TORVIK Config/1234-0-host_TIME42"},
        {"a KDE startup id", "host;1234;5678;0_TIME42", "host;1234;5678;0_TIME42"},
        {"the longest", longest, longest},
        {"one too long", longest + 'a', ""},
        {"with a line end", "abc\nshow", ""},
        {"with a control character", "abc\x01", ""},
        {"beyond ASCII", "t\xc3\xb6ken", ""},
    };
    SingleInstance first(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(first));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the wait below would end at once on the token of the round before.
        tokens.clear();
        SingleInstance later(kName, QString::fromStdString(folder.str()));
        EXPECT_FALSE(later.Claim(c.given));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tokens.empty(); }, kWaitMs));
        // Comparing the whole vector checks the number of requests too: the "show" after the line
        // end in one token must not arrive as a second request.
        EXPECT_EQ(tokens, std::vector<QByteArray>{c.received});
    }
}

// A running instance of another user (the folder is theirs to write, or they came first) must not
// get the launcher's token: the later start checks who serves the socket before it asks.
TEST_F(SingleInstanceTest, ALaterStartAsksOnlyAnInstanceOfTheSameUser) {
    if (getuid() != 0) {
        GTEST_SKIP() << "only root can run an instance as another user";
    }
    constexpr uid_t kOtherUser = 65534; // nobody
    // The other user has to create the lock and the socket in a folder that root made.
    std::filesystem::permissions(folder.str(), std::filesystem::perms::all);
    // One pipe, ready, serves both directions: the child writes when it listens, the parent when
    // the child may end. They cannot take their own bytes, since the parent reads before it
    // connects and the child reads only after that connection is over.
    int ready[2], report[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    // The group is given up before the user, because a process that is no longer root may not
    // change its group.
    if (other == 0) {
        // The other user's instance: holds the lock and reports how many bytes it was sent.
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) {
            _exit(1);
        }
        QLockFile lock(Path("Test_Instance.lock"));
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = SocketAddress(folder / "Test_Instance.socket");
        // Mode 0666 lets any user connect, so the socket's permissions are not what keeps the
        // request away.
        if (!lock.tryLock(0) ||
            bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            chmod(address.sun_path, 0666) != 0 || listen(listening, 1) != 0) {
            _exit(1);
        }
        (void)!write(ready[1], "r", 1);
        const int peer = accept(listening, nullptr, nullptr);
        char buffer[512];
        long received = 0;
        // read returns 0 once the later start has closed its end, so the reported count is
        // complete.
        for (ssize_t count; (count = read(peer, buffer, sizeof buffer)) > 0;) {
            received += count;
        }
        (void)!write(report[1], &received, sizeof received);
        char end = 0;
        (void)!read(ready[0], &end, 1); // until the test is done
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user's instance did not start";

    SingleInstance later(kName, QString::fromStdString(folder.str()));
    EXPECT_FALSE(later.Claim("secret-token")) << "the other user's instance holds the lock";
    // Starts at -1 so that a failed read does not pass for zero bytes.
    long received = -1;
    EXPECT_EQ(read(report[0], &received, sizeof received), ssize_t(sizeof received));
    EXPECT_EQ(received, 0) << "the request went to another user";

    (void)!write(ready[1], "e", 1);
    int status = 0;
    EXPECT_EQ(waitpid(other, &status, 0), other);
    for (const int end : {ready[0], ready[1], report[0], report[1]}) {
        close(end);
    }
}

// What arrives on the socket: the request of an older version (one line, then the hang-up), the
// token line, and token lines that are not to be trusted.
TEST_F(SingleInstanceTest, ReadsTheRequestLinesAsSent) {
    struct Case {
        const char* what;
        QByteArray sends;
        // After the "show" line a token line may still follow, so only the hang-up tells that
        // there is none. A finished second line needs no hang-up.
        bool hangsUp;
        QByteArray token;
    };
    const QByteArray longest(SingleInstance::kMaxTokenBytes, 'x');
    const Case cases[] = {
        {"an older version", "show\n", true, ""},
        {"an older version ending its line with CR LF", "show\r\n", true, ""},
        {"a token", "show\ntoken abc-123_TIME9\n", false, "abc-123_TIME9"},
        {"a token, then hanging up", "show\ntoken abc\n", true, "abc"},
        {"the longest token", "show\ntoken " + longest + "\n", false, longest},
        {"a token line cut short by the hang-up", "show\ntoken abc", true, ""},
        {"a token line without end", "show\ntoken " + longest + "xx", false, ""},
        {"a token of other characters", "show\ntoken a\tb\n", false, ""},
        {"an empty token", "show\ntoken \n", false, ""},
        {"another second line", "show\nraise now\n", false, ""},
    };
    SingleInstance first(kName, QString::fromStdString(folder.str()));
    ASSERT_TRUE(Claim(first));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tokens.clear();
        const Peer peer(folder / "Test_Instance.socket", c.sends);
        if (c.hangsUp) {
            // Closes the sending side alone; the peer can still read, so Dropped can see the
            // instance close its end.
            peer.HangUp();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tokens.empty(); }, kWaitMs));
        // Each case expects exactly one call: a bad second line costs the token, not the show
        // request.
        EXPECT_EQ(tokens, std::vector<QByteArray>{c.token});
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Dropped(); }, kWaitMs));
    }
}

// A Unix socket address holds 107 bytes; a longer path must not be cut to another file's name.
TEST_F(SingleInstanceTest, ASocketPathTooLongStillKeepsToOneInstance) {
    // A folder name of 120 characters is valid on common file systems, yet already too long for a
    // socket address.
    const std::string deep = folder / std::string(120, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    SingleInstance first(kName, QString::fromStdString(deep));
    ASSERT_TRUE(Claim(first));
    SingleInstance later(kName, QString::fromStdString(deep));
    // The lock alone refuses this claim; with no socket to ask, no show request is awaited.
    EXPECT_FALSE(later.Claim());

    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(deep + "/Test_Instance.lock")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(deep + "/Test_Instance.socket")));
    // With a short temp path, cutting at 107 bytes would end among the d's and put a socket with a
    // shortened name beside the deep folder, making two entries.
    const auto entries = std::filesystem::directory_iterator(folder.str());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << "nothing beside the folder";
}

// Qt on X11 takes DESKTOP_STARTUP_ID away when it starts, so the token is read first, from the
// launcher's variables: the Wayland one wins, a bad one is passed over.
TEST(LauncherToken, IsTheFirstValidOfTheLaunchersVariables) {
    struct Case {
        const char* what;
        const char* activationToken; // null: unset
        const char* startupId;
        QByteArray token;
    };
    const Case cases[] = {
        {"neither", nullptr, nullptr, ""},
        {"the Wayland token", "wayland-token", nullptr, "wayland-token"},
        {"the startup id", nullptr, "host;1_TIME5", "host;1_TIME5"},
        {"both", "wayland-token", "host;1_TIME5", "wayland-token"},
        {"an empty Wayland token", "", "host;1_TIME5", "host;1_TIME5"},
        {"a Wayland token with a tab", "a\tb", "host;1_TIME5", "host;1_TIME5"},
        {"only bad ones", "a\tb", "c\nd", ""},
    };
    const QByteArray savedToken = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray savedId = qgetenv("DESKTOP_STARTUP_ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null pointer becomes a null QByteArray, which unsets the variable, so nothing is left
        // over from the case before.
        RestoreVariable("XDG_ACTIVATION_TOKEN", c.activationToken);
        RestoreVariable("DESKTOP_STARTUP_ID", c.startupId);
        EXPECT_EQ(SingleInstance::LauncherToken(), c.token);
    }
    RestoreVariable("XDG_ACTIVATION_TOKEN", savedToken);
    RestoreVariable("DESKTOP_STARTUP_ID", savedId);
}

// Slash, space, backslash and colon become underscores while dots stay, so "../a" turns into
// ".._a". Without a separator the result is a single file name and cannot lead out of its folder.
TEST(SingleInstanceNames, KeepOnlyPlainCharacters) {
    EXPECT_EQ(SingleInstance::SafeName(SingleInstance::kDefaultName), "VELMOR_TORVIK_Config");
    EXPECT_EQ(SingleInstance::SafeName("../a/b c\\d:e"), ".._a_b_c_d_e");
}

// Without XDG_RUNTIME_DIR the folder lies in the temp folder, where others could plant one.
class RuntimeFolderTest : public testing::Test {
protected:
    // temp is already built when SetUp runs, so the new TMPDIR has no say in where it lies.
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
    // Built from temp, so it must be declared after it. For user id 1000 the name is torvik-1000.
    const std::string own = temp / ("torvik-" + std::to_string(getuid()));
    QByteArray savedRuntime;
    QByteArray savedTemp;
};

TEST_F(RuntimeFolderTest, IsAPrivateFolderOfTheUserInTheTempFolder) {
    namespace fs = std::filesystem;
    // The folder starts at mode 0741, so RuntimeFolder has to tighten an existing folder to 0700,
    // not just return it.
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

// The link leads to a folder of the same user, so the owner of the target gives nothing away: the
// link itself has to be noticed. The answer is then an empty path.
TEST_F(RuntimeFolderTest, APlantedLinkIsNotUsed) {
    TempFolder elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.str(), own);
    EXPECT_EQ(SingleInstance::RuntimeFolder(), QString());
}

// Kept out of the fixture, which unsets this variable. The value comes back as given, and the test
// creates no such folder.
TEST(RuntimeFolder, IsXdgRuntimeDirWhenSet) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(SingleInstance::RuntimeFolder(), "/run/user/4242");
    RestoreVariable("XDG_RUNTIME_DIR", saved);
}

} // namespace
