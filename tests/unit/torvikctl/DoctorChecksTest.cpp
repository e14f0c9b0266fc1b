// The doctor's checks one by one: the permission against where the udev rule is, another
// program holding the mouse, and how the results are printed.

#include "DoctorReport.h"
#include "FileHolders.h"
#include "MountOrSkip.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvikctl {
namespace {

using testing::HasSubstr;

FoundMouse NodeMouse(const std::string& node) {
    FoundMouse mouse;
    // All three flags are set, so a check goes on to the node itself and does not stop at "no
    // mouse was found". One path serves both for opening the mouse and for its lock.
    mouse.found = mouse.identified = mouse.usable = true;
    mouse.path = mouse.lockPath = node;
    return mouse;
}

TEST(DoctorPermission, TellsTheNodesAccessAndWhereTheRuleIs) {
    torvik::VirtualMouse virtualMouse;
    // Made from virtualMouse, which is declared first and so is destroyed after the node.
    torvik::test::FuseHidrawNode node(virtualMouse);
    // Where the node cannot be mounted the test ends here; a skip inside a helper leaves only the
    // helper, so the test has to return by itself.
    if (!torvik::test::MountOrSkip(node)) {
        return;
    }
    torvik::test::TempFolder folders;
    const std::string withRule = folders / "etc-rules";
    const std::string withoutRule = folders / "usr-rules";
    std::filesystem::create_directories(withRule);
    std::filesystem::create_directories(withoutRule);
    // The rule is looked for by its file name, so a file with just a comment sign counts as
    // installed.
    torvik::test::WriteBytes(withRule + "/" + kUdevRuleName, {'#', '\n'});
    struct Case {
        const char* name;
        // The errno that opening the node fails with; 0 lets it open.
        int openRefusal;
        std::vector<std::string> ruleFolders;
        CheckStatus status;
        std::string detail;
        std::string hint;
    };
    // The first row lists the folder without the rule first, so the search has to go on to the
    // next one. A node that opens without the rule is a warning, as access works for now. EACCES
    // and EPERM both count as refused, and the hint then depends on whether the rule is there;
    // ENODEV has nothing to do with permissions, so its hint is about the plug even with the rule
    // in place.
    const Case cases[] = {
        {"opens, rule installed",
         0,
         {withoutRule, withRule},
         CheckStatus::Ok,
         "udev rule " + withRule + "/" + kUdevRuleName,
         ""},
        {"opens, no rule",
         0,
         {withoutRule},
         CheckStatus::Warning,
         "the udev rule is not where udev reads it",
         "install the udev rule"},
        {"refused, rule installed",
         EACCES,
         {withRule},
         CheckStatus::Failed,
         "is installed, but not applied to this node",
         "sudo udevadm trigger"},
        {"refused, no rule",
         EPERM,
         {withoutRule},
         CheckStatus::Failed,
         "the udev rule is not installed where udev reads it",
         "install the udev rule"},
        {"gone",
         ENODEV,
         {withRule},
         CheckStatus::Failed,
         "cannot be opened: No such device",
         "plug the mouse in again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One node serves all rows, so the refusal is set anew before each check, and the 0 of the
        // rows that open is set as well.
        node.RefuseOpen(c.openRefusal);
        const CheckResult result = CheckPermission(NodeMouse(node.NodePath()), c.ruleFolders);
        EXPECT_EQ(result.name, "permission");
        EXPECT_EQ(result.status, c.status) << result.detail;
        EXPECT_THAT(result.detail, HasSubstr(c.detail));
        EXPECT_THAT(result.detail, HasSubstr(node.NodePath()));
        EXPECT_THAT(result.hint, HasSubstr(c.hint));
    }
}

TEST(DoctorPermission, NothingToCheckWithoutAMouse) {
    // A default FoundMouse stands for no mouse at all. The result is a warning that says "not
    // checked", so it is not mistaken for a refused permission.
    const CheckResult result = CheckPermission(FoundMouse{}, UdevRuleFolders());
    EXPECT_EQ(result.status, CheckStatus::Warning);
    EXPECT_EQ(result.detail, "not checked: no mouse was found");
}

// A child process that takes the exchange claim on path and keeps it until killed; the parent
// goes on once the claim is taken.
pid_t HoldExchange(const std::string& path) {
    // Carries one byte from the child: 1 once it has the claim, 0 if it could not get it. Without
    // it the parent might look before the claim is taken.
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    // If fork fails, child is -1 and the parent's path below is taken: the write end is closed,
    // the read finds the end of the pipe, and the caller gets -1.
    const pid_t child = ::fork();
    if (child == 0) {
        // flock belongs to the open file, so the child opens the path itself instead of sharing a
        // descriptor with the parent. The descriptor is never closed, which keeps the claim until
        // the process ends.
        const int fd = ::open(path.c_str(), O_RDWR);
        const char taken = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 1 : 0;
        (void)!::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ::close(ready[1]);
    // The parent has closed its own write end by now, so a child that dies without writing gives a
    // read of 0 bytes and not an endless wait.
    const bool held = ::read(ready[0], &taken, 1) == 1 && taken == 1;
    ::close(ready[0]);
    // The child is still running when its pid is returned; the caller has to kill it and wait for
    // it.
    return held ? child : -1;
}

TEST(DoctorOtherPrograms, AnExchangeThatDoesNotEndNamesItsHolder) {
    torvik::test::TempFolder folder;
    const std::string lock = folder / "sim.lock";
    torvik::test::WriteBytes(lock, {});
    FoundMouse mouse = NodeMouse(lock);
    // Starts as true, so the false expected below must have been written by the check.
    bool analysisElsewhere = true;
    CheckResult free = CheckOtherPrograms(mouse, analysisElsewhere);
    EXPECT_EQ(free.status, CheckStatus::Ok);
    EXPECT_EQ(free.detail, "no other program holds the mouse");
    EXPECT_FALSE(analysisElsewhere);

    const pid_t holder = HoldExchange(lock);
    // Has to stop the test on -1: passed to kill, that would mean every process the user may
    // signal.
    ASSERT_GT(holder, 0);
    const std::vector<FileHolder> holders = FileHolders(lock);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, holder);
    EXPECT_TRUE(holders[0].exchangeClaim);
    EXPECT_FALSE(holders[0].analysisClaim);

    // The holder never lets go, so the check waits as long as a command would and then fails with
    // the holder's pid.
    const CheckResult held = CheckOtherPrograms(mouse, analysisElsewhere);
    EXPECT_EQ(held.status, CheckStatus::Failed);
    EXPECT_THAT(held.detail, HasSubstr("(pid " + std::to_string(holder) +
                                       ") has held the mouse longer than a command waits"));
    EXPECT_THAT(held.hint, HasSubstr("end that program"));
    // The child holds the exchange claim, not the analysis claim, and only the latter may set this
    // flag.
    EXPECT_FALSE(analysisElsewhere);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

TEST(DoctorReport, TextAndJsonCarryEveryField) {
    // The three results cover each status, a hint and no hint, quotes inside a detail, and a name
    // too long for its column.
    const std::vector<CheckResult> checks = {
        {"mouse", CheckStatus::Ok, "/dev/hidraw3: 22d4:1316", ""},
        {"permission", CheckStatus::Failed, "may not open \"it\"", "install the rule"},
        {"a-very-long-check-name", CheckStatus::Warning, "detail", ""},
    };
    // The status takes 9 columns and the name 18, so a hint is indented by 27 to stand under the
    // detail. The last name has 22 characters; it is not cut, and one blank still parts it from
    // the detail. Quotes are printed as they are.
    EXPECT_EQ(DoctorText(checks), "ok       mouse             /dev/hidraw3: 22d4:1316\n"
                                  "failed   permission        may not open \"it\"\n"
                                  "                           what to do: install the rule\n"
                                  "warning  a-very-long-check-name detail\n");
    const QJsonObject json = DoctorJson(checks);
    EXPECT_EQ(json.keys(), QStringList{"checks"});
    const QJsonArray list = json["checks"].toArray();
    // Stops the test on a wrong count, since the loop uses the same index for the list and for
    // checks.
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject check = list[i].toObject();
        EXPECT_EQ(check["name"].toString().toStdString(), checks[i].name);
        // In the order of the checks above, not of the CheckStatus values.
        const std::array<const char*, 3> statuses{"ok", "failed", "warning"};
        EXPECT_EQ(check["status"].toString(), statuses[i]);
        EXPECT_EQ(check["detail"].toString().toStdString(), checks[i].detail);
        EXPECT_EQ(check["hint"].toString().toStdString(), checks[i].hint);
    }
}

} // namespace
} // namespace torvikctl
