/*
 * Runs the simulator's server and its client side against each other over a real Unix socket.
 * SimBackend opens a SimTransport, whose feature calls travel as frames to the SimServer, which
 * passes them to the VirtualMouse; the control helpers reach the same mouse by text commands. The
 * tests follow errors, claims, unplugging and timeouts from one end to the other. A fixture with a
 * listener checks when changes are reported, and one without a running server checks how the
 * socket path is taken and given back.
 */
#include "SimServerFixture.h"
#include "device/DeviceCommands.h"
#include "device/ImageTestSupport.h"
#include "device/LinkTestSupport.h"
#include "platform/DeviceWatcher.h"
#include "platform/simlink/SimBackend.h"
#include "platform/simlink/SimTransport.h"
#include "sim/SimControl.h"

#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that are not set stay zero, and the report has its full size, since a shorter one would be
// refused.
Bytes CommandRequest(std::uint8_t command, std::uint8_t argument = 0) {
    Bytes report(CommandReport::Size);
    report[0] = CommandReport::Id;
    report[CommandReport::Command] = command;
    report[CommandReport::Argument] = argument;
    return report;
}

// A read needs just the report ID in byte 0; the rest of the buffer is there to be overwritten by
// the answer.
Bytes AnswerRequest() {
    return CommandRequest(0);
}

class SimLinkTest : public SimServerTest {
protected:
    // ASSERT cannot be used in a function that returns a value, so a failed open still returns its
    // pointer. Callers have to assert on it before use.
    std::unique_ptr<HidTransport> OpenTransport() {
        OpenResult result = backend.Open();
        EXPECT_EQ(result.status, OpenStatus::Opened);
        return std::move(result.transport);
    }

    // Built after the base class, which already holds socketPath at that point.
    SimBackend backend{socketPath};
};

TEST_F(SimLinkTest, BackendOpensThePluggedMouse) {
    const OpenResult result = backend.Open();
    ASSERT_EQ(result.status, OpenStatus::Opened);
    EXPECT_TRUE(result.transport);
    // The node is derived from the socket path and passes the same DevicePathMatches check as a
    // real device path.
    EXPECT_EQ(result.node, SimProtocol::SimDevicePath(socketPath));
    EXPECT_TRUE(DevicePathMatches(result.node));
}

// An unplugged mouse and a socket nobody serves look alike to the caller: NotFound, no transport
// and an empty node.
TEST_F(SimLinkTest, BackendFindsNoMouseWhenUnpluggedOrWithoutSimulator) {
    ControlOk("unplug");
    SimBackend nobody(folder / "nobody.sock");
    for (SimBackend* candidate : {&backend, &nobody}) {
        const OpenResult result = candidate->Open();
        EXPECT_EQ(result.status, OpenStatus::NotFound);
        EXPECT_FALSE(result.transport);
        EXPECT_EQ(result.node, "");
    }
}

// The whole command set through the device link, the socket and the server.
TEST_F(SimLinkTest, CommandsReachTheMouse) {
    FakeClock clock;
    DeviceLink link(backend, clock);
    ASSERT_TRUE(link.OpenDevice());

    std::uint16_t version = 0;
    EXPECT_EQ(ReadDeviceInfo(link, version), CommandStatus::Done);
    // 393 is the version the simulated mouse reports until a firmware command changes it.
    EXPECT_EQ(version, 393);

    Profile profile = ProfileInSlot(3);
    BindMacro(profile, 2, 120); // reaches into the second page
    EXPECT_EQ(WriteProfileImage(link, profile, 3), CommandStatus::Done);
    EXPECT_EQ(SelectProfile(link, 3), CommandStatus::Done);
    std::uint8_t slot = 0;
    EXPECT_EQ(ReadActiveProfile(link, slot), CommandStatus::Done);
    EXPECT_EQ(slot, 3);
    // Memory is read straight from the mouse, so this checks what was stored and does not rely on
    // the link's own reading.
    const VirtualMouse::Memory memory = mouse.GetMemory();
    EXPECT_EQ(memory.images[3], BuildConfigImage(profile));
    EXPECT_EQ(memory.activeSlot, 3);

    ControlOk("set-surface 77");
    // The busy answers fall into the analysis commands below, which must still end as Done. The
    // link is on the fake clock, so its pauses take no real time.
    ControlOk("busy 2");
    std::uint8_t quality = 0;
    EXPECT_EQ(StartSurfaceAnalysis(link), CommandStatus::Done);
    EXPECT_EQ(ReadSurfaceAnalysis(link, quality), CommandStatus::Done);
    EXPECT_EQ(quality, 77);
}

TEST_F(SimLinkTest, FailedTransfersKeepTheirErrorKind) {
    const std::unique_ptr<HidTransport> transport = OpenTransport();
    ASSERT_TRUE(transport);
    for (TransportError kind :
         {TransportError::NotReady, TransportError::Crc, TransportError::WriteFault,
          TransportError::InvalidParameter, TransportError::FunctionFailed,
          TransportError::AccessDenied, TransportError::NoDevice, TransportError::Other}) {
        // A count of 2 covers one set and one get. The third transfer, further down, must then
        // succeed and put LastError() back to None.
        ControlOk(std::string("fail 2 ") + TransportErrorName(kind));
        EXPECT_FALSE(transport->SetFeature(CommandRequest(0x03)));
        EXPECT_EQ(transport->LastError(), kind);
        Bytes answer = AnswerRequest();
        EXPECT_FALSE(transport->GetFeature(answer));
        EXPECT_EQ(transport->LastError(), kind);
        EXPECT_EQ(answer, AnswerRequest()) << "a failed read leaves the buffer alone";

        ASSERT_TRUE(transport->SetFeature(CommandRequest(0x03)));
        EXPECT_EQ(transport->LastError(), TransportError::None);
    }
}

TEST_F(SimLinkTest, MalformedReportsAreRefused) {
    const std::unique_ptr<HidTransport> transport = OpenTransport();
    ASSERT_TRUE(transport);
    Bytes shortReport(10, 0x60);
    // With the type byte in front, this report is one byte more than a frame may carry, so it
    // can't be sent at all.
    Bytes oversized(SimProtocol::kMaxPayload, 0x60);
    EXPECT_FALSE(transport->SetFeature(shortReport));
    EXPECT_EQ(transport->LastError(), TransportError::InvalidParameter);
    EXPECT_FALSE(transport->GetFeature(shortReport));
    EXPECT_EQ(transport->LastError(), TransportError::InvalidParameter);
    EXPECT_FALSE(transport->SetFeature(oversized));
    EXPECT_EQ(transport->LastError(), TransportError::InvalidParameter);
    // The refusals above must not cost the connection: a proper report still goes through on the
    // same transport.
    EXPECT_TRUE(transport->SetFeature(CommandRequest(0x02)));
}

TEST_F(SimLinkTest, AnExitedSimulatorMeansNoDevice) {
    const std::unique_ptr<HidTransport> transport = OpenTransport();
    ASSERT_TRUE(transport);
    StopServer();
    // The first attempt meets the connection as the server left it, and the second uses a
    // transport that has already failed. Both have to report NoDevice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(transport->SetFeature(CommandRequest(0x02)));
        EXPECT_EQ(transport->LastError(), TransportError::NoDevice);
    }
    EXPECT_EQ(backend.Open().status, OpenStatus::NotFound);
}

TEST_F(SimLinkTest, ASilentSimulatorTimesOut) {
    constexpr std::chrono::milliseconds kTimeout{50};
    // Built by hand instead of through the backend, so that the timeout can be 50 ms.
    SimTransport transport(std::make_unique<SimConnection>(socketPath, kTimeout), socketPath);
    // One good transfer first proves that the later failure comes from the silence and not from a
    // connection that never worked.
    ASSERT_TRUE(transport.SetFeature(CommandRequest(0x02)));
    PauseServer();
    const auto start = std::chrono::steady_clock::now();
    Bytes answer = AnswerRequest();
    EXPECT_FALSE(transport.GetFeature(answer));
    EXPECT_EQ(transport.LastError(), TransportError::NoDevice);
    // The elapsed time shows that the call waited for an answer and did not fail at once for some
    // other reason.
    EXPECT_GE(std::chrono::steady_clock::now() - start, kTimeout);
    // A late answer must not be taken for the next one: the connection is given up.
    EXPECT_FALSE(transport.SetFeature(CommandRequest(0x02)));
    EXPECT_EQ(transport.LastError(), TransportError::NoDevice);
}

TEST_F(SimLinkTest, OneExchangeAtATimeAcrossConnections) {
    // Two programs on one simulator: the second waits while the first holds the mouse.
    const std::unique_ptr<HidTransport> first = OpenTransport();
    const std::unique_ptr<HidTransport> second = OpenTransport();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->TryLockExchange());
    // A held claim is reported at once as false; the call itself does not wait, so waiting is left
    // to the caller.
    EXPECT_FALSE(second->TryLockExchange());
    first->UnlockExchange();
    EXPECT_TRUE(second->TryLockExchange());
    EXPECT_FALSE(first->TryLockExchange());
    second->UnlockExchange();
}

TEST_F(SimLinkTest, AnAnalysisIsSeenByOtherConnectionsUntilReleasedOrClosed) {
    // Not const like the second one, because it is closed by reset() below.
    std::unique_ptr<HidTransport> first = OpenTransport();
    const std::unique_ptr<HidTransport> second = OpenTransport();
    ASSERT_TRUE(first && second);
    first->ClaimAnalysis();
    EXPECT_TRUE(second->AnalysisElsewhere());
    EXPECT_FALSE(first->AnalysisElsewhere()) << "its own analysis is not another's";
    // The exchange claim is apart: the measuring program still reads its result.
    ASSERT_TRUE(second->TryLockExchange());
    EXPECT_FALSE(first->TryLockExchange());
    second->UnlockExchange();
    EXPECT_TRUE(first->TryLockExchange());
    first->UnlockExchange();

    first->ReleaseAnalysis();
    EXPECT_FALSE(second->AnalysisElsewhere());
    // A program that ends without releasing it gives it up with its connection.
    first->ClaimAnalysis();
    ASSERT_TRUE(second->AnalysisElsewhere());
    // The next query passes only if the server has handled this close before it answers on the
    // other connection.
    first.reset();
    EXPECT_FALSE(second->AnalysisElsewhere());
}

TEST_F(SimLinkTest, UnplugMakesOpenTransportsStale) {
    const std::unique_ptr<HidTransport> before = OpenTransport();
    ASSERT_TRUE(before);
    ControlOk("unplug");
    ControlOk("plug");
    // The mouse is plugged in again by now, yet the old transport stays dead. A caller has to open
    // a new one after a replug.
    EXPECT_FALSE(before->SetFeature(CommandRequest(0x02)));
    EXPECT_EQ(before->LastError(), TransportError::NoDevice);

    const std::unique_ptr<HidTransport> after = OpenTransport();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->SetFeature(CommandRequest(0x02)));
}

TEST_F(SimLinkTest, UnplugAfterTakesEffectBetweenTransfers) {
    const std::unique_ptr<HidTransport> transport = OpenTransport();
    ASSERT_TRUE(transport);
    // The set and the get below use up the count of 2, so the third transfer finds the mouse gone.
    ControlOk("unplug-after 2");
    EXPECT_TRUE(transport->SetFeature(CommandRequest(0x02)));
    Bytes answer = AnswerRequest();
    EXPECT_TRUE(transport->GetFeature(answer));
    // The version arrives low byte first: 393 is 0x0189, so this byte is 0x89.
    EXPECT_EQ(answer[CommandReport::Result], 393 & 0xFF);
    EXPECT_FALSE(transport->SetFeature(CommandRequest(0x02)));
    EXPECT_EQ(transport->LastError(), TransportError::NoDevice);
    EXPECT_EQ(backend.Open().status, OpenStatus::NotFound);
}

TEST_F(SimLinkTest, ControlCommandsAnswerWithText) {
    ControlOk("firmware 401");
    ControlOk("press-profile-button");
    // The single press moved the active slot from 0 to 1.
    EXPECT_EQ(Control("status"),
              (SimProtocol::ControlReply{true, "plugged yes\nactive 1\nfirmware 401\n"}));

    VirtualMouse::Memory memory;
    memory.images[1].fill(0x5A);
    mouse.SetMemory(memory);
    // The reply must carry a whole dump, 128 lines of text, in one control frame.
    EXPECT_EQ(Control("dump 1"),
              (SimProtocol::ControlReply{true, FormatHexDump(memory.images[1])}));

    const SimProtocol::ControlReply unknown = Control("replug");
    // A bad command still gets a reply, with ok false and the parser's reason as its text.
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.text, "unknown command 'replug'");
}

TEST_F(SimLinkTest, AGarblingClientIsDroppedAndOthersAreServed) {
    // A bare socket is used because the client classes send well-formed frames, and this test
    // needs a broken one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Read as a frame length, these four bytes claim 4294967295 bytes, far above the limit.
    const std::uint8_t hugeLength[] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(::send(fd, hugeLength, sizeof hugeLength, MSG_NOSIGNAL), 4);

    pollfd hangUp{fd, POLLIN, 0};
    // The two-second limit makes the test fail, not hang, if the server keeps the connection open.
    ASSERT_EQ(::poll(&hangUp, 1, 2000), 1);
    char byte = 0;
    // Zero from recv means the peer closed the stream in order; -1 would be an error.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "the server closes the connection";
    ::close(fd);
    // The server itself must survive and serve a new connection.
    EXPECT_TRUE(Control("status").ok);
}

// The state file hangs on this: it must see every change, once, before the reply.
class SimMemoryListenerTest : public SimLinkTest {
protected:
    // Replaces the inherited set-up so that the server starts with the listener already in place.
    void SetUp() override {
        // Members, not locals of the test: the server thread uses them until TearDown.
        StartServer([this](const VirtualMouse::Memory& memory) {
            // A slow save: a reply sent before the listener is done would be seen before this.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The listener runs on the server thread while the test thread reads the list, so both
            // take the mutex.
            std::lock_guard lock(mutex);
            seen.push_back(memory);
        });
    }
    std::size_t SeenCount() {
        std::lock_guard lock(mutex);
        return seen.size();
    }

    std::mutex mutex;
    std::vector<VirtualMouse::Memory> seen;
};

TEST_F(SimMemoryListenerTest, SeesEachChangeBeforeTheReply) {
    const std::unique_ptr<HidTransport> transport = OpenTransport();
    ASSERT_TRUE(transport);
    ConfigImage image{};
    image[0] = 2;
    image[1500] = 0x77;
    // The last argument picks the second page, counted from 0, and that page holds byte 1500. One
    // page is one change.
    ASSERT_TRUE(transport->SetFeature(BuildUploadReport(image, 2, 1)));
    EXPECT_EQ(SeenCount(), 1u);
    Bytes answer = AnswerRequest();
    ASSERT_TRUE(transport->GetFeature(answer));
    ControlOk("status");
    EXPECT_EQ(SeenCount(), 1u) << "reads change nothing";
    ControlOk("press-profile-button");
    // An ASSERT, since seen[1] is read below.
    ASSERT_EQ(SeenCount(), 2u);

    std::lock_guard lock(mutex);
    EXPECT_EQ(seen[0].images[2][1500], 0x77);
    // An upload to slot 2 does not select it; the active slot moves from 0 to 1 with the button
    // press.
    EXPECT_EQ(seen[0].activeSlot, 0);
    EXPECT_EQ(seen[1].activeSlot, 1);
    EXPECT_EQ(seen[1], mouse.GetMemory());
}

class SimListenTest : public testing::Test {
protected:
    // The server lives just for this call: its destructor runs before the result is looked at. An
    // empty string means that listening worked.
    std::string Listen(const std::string& path) {
        SimServer server(mouse, path);
        std::string error;
        return server.Listen(error) ? "" : error;
    }

    TempFolder folder;
    // Uses folder, so it has to be declared after it.
    std::string socketPath = folder / "sim.sock";
    VirtualMouse mouse;
};

TEST_F(SimListenTest, ReplacesTheSocketOfADeadSimulatorAndRemovesItsOwn) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding creates the socket file, and closing the descriptor does not remove it. That is the
    // state a killed simulator leaves behind: a path that exists with nobody listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(socketPath));

    {
        // The inner block ends the server's life before the check that its socket file is gone.
        SimServer server(mouse, socketPath);
        std::string error;
        ASSERT_TRUE(server.Listen(error)) << error;
        // No serving loop runs here; a listening socket is enough for a client to connect.
        EXPECT_TRUE(SimConnection(socketPath).Connected());
    }
    EXPECT_FALSE(std::filesystem::exists(socketPath));
}

TEST_F(SimListenTest, RefusesAPathInUse) {
    SimServer live(mouse, socketPath);
    std::string error;
    ASSERT_TRUE(live.Listen(error)) << error;
    EXPECT_EQ(Listen(socketPath), "another torvik-sim already serves " + socketPath);
    // The refused second server has been destroyed by now, and its clean-up must not have removed
    // a socket it did not create.
    EXPECT_TRUE(SimConnection(socketPath).Connected()) << "the live socket is left alone";

    const std::string file = folder / "file";
    // A regular file must be neither replaced nor changed, so its content is compared after the
    // refusal.
    WriteBytes(file, {'x'});
    EXPECT_EQ(Listen(file), file + " exists and is not a socket");
    EXPECT_EQ(ReadBytes(file), Bytes{'x'});

    // The name alone is longer than the 108 bytes that sun_path has on Linux, wherever the folder
    // is.
    const std::string tooLong = folder / std::string(120, 'a');
    EXPECT_NE(Listen(tooLong).find("socket path too long"), std::string::npos);
}

} // namespace
} // namespace torvik::test
