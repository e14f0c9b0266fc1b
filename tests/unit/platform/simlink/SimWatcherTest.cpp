/*
 * Runs a watcher against a live simulator server and checks which plug events it hands out.
 * Control commands or transfers change the plug state, the server tells its watchers, and Drain
 * returns what has gathered since the last call. The descriptor is polled alongside, since a
 * caller's loop depends on it being readable when there is something to drain and quiet
 * afterwards.
 */
#include "platform/simlink/SimWatcher.h"

#include "SimServerFixture.h"
#include "platform/simlink/SimTransport.h"

#include <poll.h>

namespace torvik::test {
namespace {

using Kind = DeviceEvent::Kind;

// A timeout of 0 asks about this very moment. Poll also reports a hang-up or an error without
// being asked, so a false result means that the descriptor has none of these pending either.
bool Readable(int fd, int timeoutMs) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, timeoutMs) == 1;
}

class SimWatcherTest : public SimServerTest {
protected:
    DeviceEvent Event(Kind kind) const { return {kind, SimProtocol::SimDevicePath(socketPath)}; }
};

// The server sends the events before it answers the command that caused them, so they are
// there to drain as soon as Control returns.
TEST_F(SimWatcherTest, ReportsUnplugAndPlugOnce) {
    SimWatcher watcher(socketPath);
    ASSERT_GE(watcher.FileDescriptor(), 0);
    EXPECT_FALSE(Readable(watcher.FileDescriptor(), 0));
    EXPECT_TRUE(watcher.Drain().empty());

    ControlOk("unplug");
    EXPECT_TRUE(Readable(watcher.FileDescriptor(), 0));
    ControlOk("unplug");
    ControlOk("status");
    ControlOk("plug");
    ControlOk("plug");
    // Five commands give two events: repeating a state and asking for the status add nothing.
    EXPECT_EQ(watcher.Drain(), (std::vector{Event(Kind::Removal), Event(Kind::Arrival)}));
    EXPECT_FALSE(Readable(watcher.FileDescriptor(), 0));
}

TEST_F(SimWatcherTest, ReportsAnUnplugDuringTransfers) {
    SimWatcher watcher(socketPath);
    SimTransport transport(std::make_unique<SimConnection>(socketPath), socketPath);
    ControlOk("unplug-after 1");
    std::vector<std::uint8_t> request(CommandReport::Size);
    request[0] = CommandReport::Id;
    request[CommandReport::Command] = 0x02;
    // The transfer that uses up the count still succeeds; the removal follows from it. The event
    // is drained without polling first, so it must be there once the transfer returns.
    EXPECT_TRUE(transport.SetFeature(request));
    EXPECT_EQ(watcher.Drain(), std::vector{Event(Kind::Removal)});
}

TEST_F(SimWatcherTest, ManyWatchersAllHearIt) {
    SimWatcher first(socketPath);
    SimWatcher second(socketPath);
    ControlOk("press-profile-button"); // no plug change, no event
    ControlOk("unplug");
    // Draining the first watcher must not take the event away from the second.
    EXPECT_EQ(first.Drain(), std::vector{Event(Kind::Removal)});
    EXPECT_EQ(second.Drain(), std::vector{Event(Kind::Removal)});
}

TEST_F(SimWatcherTest, AnExitingSimulatorTakesAPluggedMouseWithIt) {
    struct Case {
        bool pluggedAtExit;
        std::vector<DeviceEvent> lastEvents;
    };
    const Case cases[] = {{true, {Event(Kind::Removal)}}, {false, {}}};
    for (const Case& c : cases) {
        // SetUp started the server for the first round, but each round ends by stopping it.
        if (!server) {
            StartServer();
        }
        ControlOk(c.pluggedAtExit ? "plug" : "unplug");
        // Connects after the command, so an event caused by setting up the round is not mistaken
        // for one caused by the exit.
        SimWatcher watcher(socketPath);
        StopServer();

        // The closed connection makes the descriptor readable even when the mouse was already
        // unplugged, and Drain then has no event to return.
        ASSERT_TRUE(Readable(watcher.FileDescriptor(), 2000));
        EXPECT_EQ(watcher.Drain(), c.lastEvents) << c.pluggedAtExit;
        // The descriptor stays valid but goes quiet, so a poll loop on it does not spin.
        EXPECT_GE(watcher.FileDescriptor(), 0);
        EXPECT_FALSE(Readable(watcher.FileDescriptor(), 0));
        EXPECT_TRUE(watcher.Drain().empty());
    }
}

TEST(SimWatcherWithoutSimulatorTest, HasNoDescriptorAndNoEvents) {
    TempFolder folder;
    SimWatcher watcher(folder / "nobody.sock");
    EXPECT_EQ(watcher.FileDescriptor(), -1);
    EXPECT_TRUE(watcher.Drain().empty());
}

} // namespace
} // namespace torvik::test
