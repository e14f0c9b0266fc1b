#pragma once

// A simulator serving a VirtualMouse on a socket in a temporary folder, on its own thread.

#include "TestFiles.h"
#include "platform/simlink/SimConnection.h"
#include "sim/SimProtocol.h"
#include "sim/SimServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace torvik::test {

class SimServerTest : public testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { StopServer(); }

    void StartServer(SimServer::MemoryListener listener = {}) {
        server = std::make_unique<SimServer>(mouse, socketPath);
        server->SetMemoryListener(std::move(listener));
        std::string error;
        ASSERT_TRUE(server->Listen(error)) << error;
        thread = std::thread([this] { server->Run(); });
    }
    // Stops serving but keeps the connections open, as a hung simulator does.
    void PauseServer() {
        if (thread.joinable()) {
            server->Stop();
            thread.join();
        }
    }
    // Stops serving and closes every connection, as a simulator that exits does.
    void StopServer() {
        PauseServer();
        server.reset();
    }

    // A control command on a connection of its own, as "torvik-sim ctl" sends it.
    SimProtocol::ControlReply Control(const std::string& line) {
        SimConnection connection(socketPath);
        const auto reply = connection.Request(SimProtocol::MakeControl(line),
                                              SimProtocol::MessageType::ControlReply);
        const auto control = reply ? SimProtocol::ParseControlReply(*reply) : std::nullopt;
        EXPECT_TRUE(control) << line << ": " << connection.Error();
        return control.value_or(SimProtocol::ControlReply{});
    }
    void ControlOk(const std::string& line) {
        const SimProtocol::ControlReply reply = Control(line);
        EXPECT_TRUE(reply.ok) << line << ": " << reply.text;
    }

    TempFolder folder;
    std::string socketPath = folder / "sim.sock";
    VirtualMouse mouse;
    std::unique_ptr<SimServer> server;
    std::thread thread;
};

} // namespace torvik::test
