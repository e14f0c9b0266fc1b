#pragma once

#include "sim/SimProtocol.h"
#include "sim/VirtualMouse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvik {

// Serves a VirtualMouse on a Unix stream socket (the SimProtocol messages) to any number of
// clients, on the thread that calls Run: each connection's requests are answered in order, one
// at a time, so the mouse sees transfers exactly as they arrive.
//
// Like a hidraw node, a connection goes stale when the mouse is unplugged: its transfers fail
// with NoDevice from then on, also after a replug, so a client has to open the mouse again.
// Plugging and unplugging (by a control command, or an UnplugAfter taking effect) is announced
// to the watching connections. Changes made to the mouse directly rather than through a request
// are noticed at the next request.
class SimServer {
public:
    using MemoryListener = std::function<void(const VirtualMouse::Memory&)>;

    // The mouse must outlive the server.
    SimServer(VirtualMouse& mouse, std::string socketPath);
    // Closes every connection and removes the socket file, unless another server has replaced
    // it meanwhile.
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Creates the socket. A socket file left behind by a server that is gone is replaced; one
    // that a live server answers on, or a file that is no socket, is left alone and reported.
    // The file appears only once it accepts connections, so a client may take its existence as
    // the sign that the server is ready.
    bool Listen(std::string& error);
    // Serves until Stop.
    void Run();
    // Makes Run return, now or as soon as it starts. Async-signal-safe; any thread.
    void Stop();
    // Called on the serving thread after a request changed the stored images or the active slot.
    void SetMemoryListener(MemoryListener listener);

private:
    struct Client;

    void Accept();
    void Receive(Client& client);
    void Handle(Client& client, const SimProtocol::Message& message);
    void Send(Client& client, const SimProtocol::Message& message);
    void Flush(Client& client);
    void AfterRequest();

    VirtualMouse& mouse_;
    std::string socketPath_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1}; // Stop writes, Run polls
    dev_t socketDevice_ = 0;    // the socket file as created, to remove only our own
    ino_t socketInode_ = 0;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<std::uint8_t> readBuffer_;

    // What the last request left, to notice changes.
    bool plugged_ = false;
    std::uint64_t unplugCount_ = 0; // a connection made before an unplug is stale
    VirtualMouse::Memory memory_;
    MemoryListener memoryListener_;
};

} // namespace torvik
