#define FUSE_USE_VERSION 35 // the ioctl callback takes the command as unsigned int

#include "FuseHidrawNode.h"

#include "device/Reports.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fuse_lowlevel.h>
#include <future>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace torvik::test {

namespace {

constexpr char kNodeName[] = "hidraw0";
constexpr fuse_ino_t kNodeInode = FUSE_ROOT_ID + 1;

// HID short items (tag and type; the low two bits give the data size).
constexpr std::uint8_t kReportId = 0x84;
constexpr std::uint8_t kReportCount = 0x94;

void AppendItem(std::vector<std::uint8_t>& descriptor, std::uint8_t item, std::uint32_t value) {
    if (value <= 0xFF) {
        descriptor.insert(descriptor.end(), {std::uint8_t(item | 1), std::uint8_t(value)});
    } else if (value <= 0xFFFF) {
        descriptor.insert(descriptor.end(),
                          {std::uint8_t(item | 2), std::uint8_t(value), std::uint8_t(value >> 8)});
    } else {
        descriptor.insert(descriptor.end(),
                          {std::uint8_t(item | 3), std::uint8_t(value), std::uint8_t(value >> 8),
                           std::uint8_t(value >> 16), std::uint8_t(value >> 24)});
    }
}

// What hidraw answers for each kind of failure the mouse reports; the program maps them back.
int ErrnoOf(TransportError error) {
    switch (error) {
    case TransportError::NoDevice:
        return ENODEV;
    case TransportError::AccessDenied:
        return EACCES;
    case TransportError::NotReady:
        return EAGAIN;
    case TransportError::Crc:
        return EPROTO;
    case TransportError::InvalidParameter:
        return EPIPE;
    default:
        return EIO;
    }
}

template <typename T> std::vector<std::uint8_t> BytesOf(const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    return {bytes, bytes + sizeof value};
}

struct stat Attributes(fuse_ino_t inode) {
    struct stat attributes {};
    attributes.st_ino = inode;
    attributes.st_uid = ::getuid();
    attributes.st_gid = ::getgid();
    if (inode == FUSE_ROOT_ID) {
        attributes.st_mode = S_IFDIR | 0755;
        attributes.st_nlink = 2;
    } else {
        attributes.st_mode = S_IFREG | 0666;
        attributes.st_nlink = 1;
    }
    return attributes;
}

// Reads requests until Unmount writes to wakeFd or the file system is unmounted from outside.
void Serve(fuse_session* session, int wakeFd) {
    fuse_buf buffer{};
    pollfd fds[2] = {{fuse_session_fd(session), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (!fuse_session_exited(session)) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[1].revents != 0) {
            break;
        }
        const int received = fuse_session_receive_buf(session, &buffer);
        if (received == -EINTR || received == -EAGAIN) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        fuse_session_process_buf(session, &buffer);
    }
    std::free(buffer.mem);
}

// Forked by the serving thread: a child process that unmounts the folder (and removes it when it
// was ours) once that thread ends without Unmount, because the process crashed, was killed or
// was stopped by a sanitizer. It aborts the connection first: a thread of the dying process may
// wait in a request only the serving thread could answer, and would never end otherwise.
pid_t StartUnmountWatch(const std::string& folder, bool removeFolder) {
    const char* path = folder.c_str();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // Only system calls from here on: another thread may have held a lock at the fork.
    // The kernel sends SIGHUP when the forking thread ends; it is blocked there, as every
    // signal, so sigwait takes it.
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    // A session of its own, so a signal to the test's process group leaves it running, and none
    // of the test's descriptors, so a harness reading the test's output need not wait for it.
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        ::dup2(null, fd);
    }
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    if (::getppid() == parent) {
        sigset_t hangup;
        sigemptyset(&hangup);
        sigaddset(&hangup, SIGHUP);
        int signal = 0;
        ::sigwait(&hangup, &signal);
    }
    // A forced unmount aborts the connection, then fails while files are open; a lazy one
    // succeeds then. Without the right to either, fusermount3 still detaches it.
    if (::umount2(path, MNT_FORCE) != 0 && ::umount2(path, MNT_DETACH) != 0) {
        ::execlp("fusermount3", "fusermount3", "-u", "-z", "-q", path, nullptr);
    }
    if (removeFolder) {
        ::rmdir(path);
    }
    ::_exit(0);
}

} // namespace

struct FuseHidrawNode::Session {
    fuse_session* fuse = nullptr;
    int wakeFd = -1;
    std::thread thread;
    std::string folder;
    bool ownsFolder = false;
    pid_t watch = -1; // StartUnmountWatch's child

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        // Ended first: the serving thread's end would set it off.
        if (watch > 0) {
            ::kill(watch, SIGKILL);
            ::waitpid(watch, nullptr, 0);
        }
        if (thread.joinable()) {
            ::eventfd_write(wakeFd, 1);
            thread.join();
        }
        if (fuse) {
            // Closes /dev/fuse first, which fails whatever still waits on the node, so the
            // (lazy) unmount cannot hang on a file left open.
            fuse_session_unmount(fuse);
            fuse_session_destroy(fuse);
        }
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
        if (ownsFolder) {
            ::rmdir(folder.c_str());
        }
    }
};

struct FuseHidrawNode::Operations {
    static FuseHidrawNode& Node(fuse_req_t request) {
        return *static_cast<FuseHidrawNode*>(fuse_req_userdata(request));
    }

    static void Lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
        if (parent != FUSE_ROOT_ID || std::strcmp(name, kNodeName) != 0) {
            fuse_reply_err(request, ENOENT);
            return;
        }
        fuse_entry_param entry{};
        entry.ino = kNodeInode;
        entry.attr = Attributes(kNodeInode);
        fuse_reply_entry(request, &entry);
    }

    static void GetAttr(fuse_req_t request, fuse_ino_t inode, fuse_file_info*) {
        if (inode != FUSE_ROOT_ID && inode != kNodeInode) {
            fuse_reply_err(request, ENOENT);
            return;
        }
        const struct stat attributes = Attributes(inode);
        fuse_reply_attr(request, &attributes, 0);
    }

    static void ReadDir(fuse_req_t request, fuse_ino_t inode, std::size_t size, off_t offset,
                        fuse_file_info*) {
        if (inode != FUSE_ROOT_ID) {
            fuse_reply_err(request, ENOTDIR);
            return;
        }
        const struct {
            const char* name;
            fuse_ino_t inode;
        } entries[] = {{".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}, {kNodeName, kNodeInode}};
        std::vector<char> buffer(size);
        std::size_t used = 0;
        for (off_t i = std::max<off_t>(offset, 0); i < off_t(std::size(entries)); ++i) {
            const struct stat attributes = Attributes(entries[i].inode);
            const std::size_t entrySize = fuse_add_direntry(
                request, buffer.data() + used, size - used, entries[i].name, &attributes, i + 1);
            if (entrySize > size - used) {
                break;
            }
            used += entrySize;
        }
        fuse_reply_buf(request, buffer.data(), used);
    }

    static void Open(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file) {
        if (inode != kNodeInode) {
            fuse_reply_err(request, EISDIR);
            return;
        }
        if (const int failure = Node(request).OpenFailure(); failure != 0) {
            fuse_reply_err(request, failure);
            return;
        }
        file->direct_io = 1;
        file->nonseekable = 1;
        // No FLUSH on close: a crashing test closes its files from the serving thread's own exit,
        // and would wait for itself.
        file->noflush = 1;
        fuse_reply_open(request, file);
    }

    static void Ioctl(fuse_req_t request, fuse_ino_t, unsigned int command, void*, fuse_file_info*,
                      unsigned, const void* in, std::size_t inSize, std::size_t outSize) {
        const Reply reply = Node(request).Ioctl(command, in, inSize, outSize);
        if (reply.result < 0) {
            fuse_reply_err(request, -reply.result);
        } else {
            fuse_reply_ioctl(request, reply.result, reply.data.data(), reply.data.size());
        }
    }

    static fuse_lowlevel_ops Table() {
        fuse_lowlevel_ops operations{};
        operations.lookup = Lookup;
        operations.getattr = GetAttr;
        operations.readdir = ReadDir;
        operations.open = Open;
        operations.ioctl = Ioctl;
        return operations;
    }
};

FuseHidrawNode::FuseHidrawNode(VirtualMouse& mouse)
    : mouse_(mouse), descriptor_(MouseDescriptor()) {}

FuseHidrawNode::~FuseHidrawNode() {
    Unmount();
}

bool FuseHidrawNode::Mount(std::string& error) {
    std::string folder = (std::filesystem::temp_directory_path() / "torvik-hidraw-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        error = "cannot make a folder to mount on: " + std::string(std::strerror(errno));
        return false;
    }
    if (!MountOn(folder, true, error)) {
        ::rmdir(folder.c_str());
        return false;
    }
    return true;
}

bool FuseHidrawNode::MountAt(const std::string& folder, std::string& error) {
    return MountOn(folder, false, error);
}

bool FuseHidrawNode::MountOn(const std::string& folder, bool ownsFolder, std::string& error) {
    if (session_) {
        error = "already mounted on " + session_->folder;
        return false;
    }
    // libfuse only prints why it failed; the usual reason is known beforehand.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        error = "cannot use /dev/fuse: " + std::string(std::strerror(errno));
        return false;
    }
    const char* argv[] = {"torvik-hidraw-node", "-o", "fsname=torvik-hidraw-node"};
    fuse_args args = FUSE_ARGS_INIT(int(std::size(argv)), const_cast<char**>(argv));
    const fuse_lowlevel_ops operations = Operations::Table();
    auto session = std::make_unique<Session>();
    session->folder = folder;
    session->fuse = fuse_session_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (!session->fuse) {
        error = "libfuse refused the session options";
        return false;
    }
    if (fuse_session_mount(session->fuse, folder.c_str()) != 0) {
        fuse_session_destroy(session->fuse);
        session->fuse = nullptr;
        error = "cannot mount a FUSE file system on " + folder + " (libfuse says why above)";
        return false;
    }
    session->ownsFolder = ownsFolder;
    // Programs the test starts must not keep the connection alive past Unmount.
    ::fcntl(fuse_session_fd(session->fuse), F_SETFD, FD_CLOEXEC);
    session->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // Signals are for the program's own threads, never the serving one.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::promise<void> watching;
    const std::future<void> watchStarted = watching.get_future();
    session->thread = std::thread([&watching, serving = session.get()] {
        serving->watch = StartUnmountWatch(serving->folder, serving->ownsFolder);
        watching.set_value();
        Serve(serving->fuse, serving->wakeFd);
    });
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    watchStarted.wait();
    session_ = std::move(session);
    return true;
}

void FuseHidrawNode::Unmount() {
    if (!session_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    session_.reset();
}

bool FuseHidrawNode::Mounted() const {
    return session_ != nullptr;
}

std::string FuseHidrawNode::NodePath() const {
    return session_ ? session_->folder + "/" + kNodeName : std::string();
}

void FuseHidrawNode::SetRawInfo(std::uint32_t bus, std::uint16_t vendor, std::uint16_t product) {
    std::lock_guard lock(mutex_);
    bus_ = bus;
    vendor_ = vendor;
    product_ = product;
}

void FuseHidrawNode::SetDescriptor(std::vector<std::uint8_t> descriptor) {
    descriptor.resize(std::min<std::size_t>(descriptor.size(), HID_MAX_DESCRIPTOR_SIZE));
    std::lock_guard lock(mutex_);
    descriptor_ = std::move(descriptor);
}

std::vector<std::uint8_t> FuseHidrawNode::MouseDescriptor() {
    return MouseDescriptor(int(CommandReport::Size - 1), int(UploadReportLayout::Size - 1));
}

std::vector<std::uint8_t> FuseHidrawNode::MouseDescriptor(int commandDataBytes, int pageDataBytes) {
    std::vector<std::uint8_t> descriptor = {
        0x06, 0x01, 0xFF, // Usage Page (vendor 0xFF01)
        0x09, 0x02,       // Usage (2)
        0xA1, 0x01,       // Collection (Application)
        0x15, 0x00,       //   Logical Minimum (0)
        0x26, 0xFF, 0x00, //   Logical Maximum (255)
        0x75, 0x08,       //   Report Size (8 bits)
    };
    const auto feature = [&](std::uint8_t id, int dataBytes) {
        AppendItem(descriptor, kReportId, id);
        AppendItem(descriptor, kReportCount, std::uint32_t(std::max(dataBytes, 0)));
        // Usage (1), Feature (Data, Variable, Absolute)
        descriptor.insert(descriptor.end(), {0x09, 0x01, 0xB1, 0x02});
    };
    feature(CommandReport::Id, commandDataBytes);
    feature(UploadReportLayout::Id, pageDataBytes);
    descriptor.push_back(0xC0); // End Collection
    return descriptor;
}

void FuseHidrawNode::FailNext(int errnoValue, int count) {
    std::lock_guard lock(mutex_);
    failErrno_ = errnoValue;
    failCount_ = std::max(count, 0);
}

void FuseHidrawNode::AnswerShort(std::size_t bytes, int count) {
    std::lock_guard lock(mutex_);
    shortBytes_ = bytes;
    shortCount_ = std::max(count, 0);
}

void FuseHidrawNode::AnswerLate(std::chrono::milliseconds delay, int count) {
    std::lock_guard lock(mutex_);
    lateDelay_ = std::clamp(delay, std::chrono::milliseconds(0), kMaxDelay);
    lateCount_ = std::max(count, 0);
}

void FuseHidrawNode::Unplug() {
    UnplugAfter(0);
}

void FuseHidrawNode::UnplugAfter(int transfers) {
    std::lock_guard lock(mutex_);
    unplugged_ = unplugged_ || transfers <= 0;
    transfersBeforeUnplug_ = std::max(transfers, 0);
}

bool FuseHidrawNode::Unplugged() const {
    std::lock_guard lock(mutex_);
    return unplugged_;
}

void FuseHidrawNode::RefuseOpen(int errnoValue) {
    std::lock_guard lock(mutex_);
    openRefusal_ = errnoValue;
}

int FuseHidrawNode::OpenFailure() const {
    std::lock_guard lock(mutex_);
    return unplugged_ ? ENODEV : openRefusal_;
}

int FuseHidrawNode::FeatureTransfers() const {
    std::lock_guard lock(mutex_);
    return arrived_;
}

std::vector<FuseHidrawNode::FeatureTransfer> FuseHidrawNode::Transfers() const {
    std::lock_guard lock(mutex_);
    return transfers_;
}

FuseHidrawNode::Reply FuseHidrawNode::Ioctl(unsigned int request, const void* in,
                                            std::size_t inSize, std::size_t outSize) {
    const std::size_t size = _IOC_SIZE(request);
    // Restricted ioctls: the kernel copied in, and will copy back at most, what the number says.
    const std::size_t expectedIn = (_IOC_DIR(request) & _IOC_WRITE) ? size : 0;
    const std::size_t expectedOut = (_IOC_DIR(request) & _IOC_READ) ? size : 0;
    const bool feature = _IOC_TYPE(request) == 'H' && size > 0 &&
                         _IOC_DIR(request) == (_IOC_READ | _IOC_WRITE) &&
                         (_IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0)) ||
                          _IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0)));
    const bool known = feature || request == HIDIOCGRAWINFO || request == HIDIOCGRDESCSIZE ||
                       request == HIDIOCGRDESC;
    if (!known) {
        return {-ENOTTY, {}};
    }
    if (inSize != expectedIn || outSize != expectedOut) {
        return {-EINVAL, {}};
    }
    if (feature) {
        const auto direction = _IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0))
                                   ? FeatureTransfer::Direction::Set
                                   : FeatureTransfer::Direction::Get;
        return Feature(direction, static_cast<const std::uint8_t*>(in), size);
    }

    std::lock_guard lock(mutex_);
    if (unplugged_) {
        return {-ENODEV, {}};
    }
    if (request == HIDIOCGRAWINFO) {
        hidraw_devinfo info{};
        info.bustype = bus_;
        info.vendor = std::int16_t(vendor_);
        info.product = std::int16_t(product_);
        return {0, BytesOf(info)};
    }
    const int descriptorSize = int(descriptor_.size());
    if (request == HIDIOCGRDESCSIZE) {
        return {0, BytesOf(descriptorSize)};
    }
    // hidraw copies min(size, the descriptor's size) bytes of value and leaves size alone; a
    // FUSE reply starts at the front, so size is set too, to the descriptor's.
    std::vector<std::uint8_t> reply = BytesOf(std::uint32_t(descriptorSize));
    reply.insert(reply.end(), descriptor_.begin(), descriptor_.end());
    return {0, std::move(reply)};
}

FuseHidrawNode::Reply FuseHidrawNode::Feature(FeatureTransfer::Direction direction,
                                              const std::uint8_t* in, std::size_t length) {
    FeatureTransfer transfer{direction, length, in[0], 0};
    Plan plan;
    Reply reply;
    if (!Admit(plan)) {
        reply.result = -ENODEV;
    } else {
        WaitOut(plan.delay);
        reply = plan.failure != 0 ? Reply{-plan.failure, {}} : AskMouse(direction, in, length);
    }
    transfer.result = reply.result;
    Record(transfer);
    return reply;
}

bool FuseHidrawNode::Admit(Plan& plan) {
    std::lock_guard lock(mutex_);
    ++arrived_;
    if (unplugged_) {
        return false;
    }
    if (lateCount_ > 0) {
        --lateCount_;
        plan.delay = lateDelay_;
    }
    if (failCount_ > 0) {
        --failCount_;
        plan.failure = failErrno_;
    }
    return true;
}

void FuseHidrawNode::WaitOut(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    stopRequested_.wait_for(lock, delay, [this] { return stopping_; });
}

FuseHidrawNode::Reply FuseHidrawNode::AskMouse(FeatureTransfer::Direction direction,
                                               const std::uint8_t* in, std::size_t length) {
    std::vector<std::uint8_t> report(in, in + length);
    TransportError error = TransportError::None;
    if (direction == FeatureTransfer::Direction::Set) {
        if (!mouse_.SetFeature(report, error)) {
            return {-ErrnoOf(error), {}};
        }
        return {int(length), {}};
    }
    if (!mouse_.GetFeature(report, error)) {
        return {-ErrnoOf(error), {}};
    }
    {
        std::lock_guard lock(mutex_);
        if (shortCount_ > 0) {
            --shortCount_;
            report.resize(std::min(shortBytes_, length));
        }
    }
    const int answered = int(report.size());
    return {answered, std::move(report)};
}

void FuseHidrawNode::Record(FeatureTransfer transfer) {
    std::lock_guard lock(mutex_);
    transfers_.push_back(transfer);
    if (transfersBeforeUnplug_ > 0 && --transfersBeforeUnplug_ == 0) {
        unplugged_ = true;
    }
}

} // namespace torvik::test
