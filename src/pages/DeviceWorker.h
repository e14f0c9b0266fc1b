#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace torvik {

class DeviceLink;

// The one thread the window talks to the mouse on. A mouse that stops answering takes seconds
// per request (the kernel's control timeout, retried); on this thread that never freezes the
// window. Jobs run one after another in the order they were handed over, so the request/answer
// pairs of an Apply, the poll, a firmware check and a surface analysis never interleave. Each
// job's result comes back on the thread that made the worker, which is the only thread that
// touches widgets.
class DeviceWorker : public QObject {
public:
    explicit DeviceWorker(DeviceLink& link, QObject* parent = nullptr);
    // Waits for the job on the device thread; results not delivered yet are dropped.
    ~DeviceWorker() override;

    // Runs job(link) on the device thread after every earlier job, then done(result) here,
    // unless context was destroyed meanwhile. Returns at once.
    template <typename Job, typename Done> void Run(QObject* context, Job job, Done done) {
        using Result = std::invoke_result_t<Job&, DeviceLink&>;
        if constexpr (std::is_void_v<Result>) {
            Enqueue(context,
                    [job = std::move(job),
                     done = std::move(done)](DeviceLink& link) mutable -> std::function<void()> {
                        job(link);
                        return std::move(done);
                    });
        } else {
            Enqueue(context,
                    [job = std::move(job),
                     done = std::move(done)](DeviceLink& link) mutable -> std::function<void()> {
                        return [result = job(link), done = std::move(done)]() mutable {
                            done(std::move(result));
                        };
                    });
        }
    }

    // The jobs queued or running whose results have not arrived yet.
    int Pending() const { return pending_; }
    // Whether the link was open when the last finished job ended (closed before the first).
    bool LinkOpen() const { return linkOpen_; }
    // Called here when a job ends with the link closed that was open before it: the mouse went
    // (unplugged, or found gone by a transfer).
    void SetLinkLost(std::function<void()> linkLost) { linkLost_ = std::move(linkLost); }

    // A surface analysis holds every other command of the window from its start until its
    // result is read: the mouse is measuring, and a request would spoil the measurement. The
    // poll skips its turns; Applies and profile selects wanted meanwhile go when the last hold is
    // released, as the listeners see to.
    void HoldCommands() { ++holds_; }
    void ReleaseCommands();
    bool CommandsHeld() const { return holds_ > 0; }
    void AddCommandsReleasedListener(std::function<void()> listener);

    // Blocks until no job is queued or running, delivering each result (and whatever the
    // results queue in turn).
    void WaitForAll();

protected:
    // A result has arrived.
    void customEvent(QEvent* event) override;

private:
    // A job gives the call that delivers its result.
    using Step = std::function<std::function<void()>(DeviceLink&)>;
    struct Job {
        QPointer<QObject> context;
        Step step;
    };
    struct Result {
        QPointer<QObject> context;
        std::function<void()> deliver;
        bool linkOpen = false;
    };
    void Enqueue(QObject* context, Step step);
    void RunNextJob(); // on the device thread
    void DeliverResults();
    void Delivered(bool linkOpen);

    DeviceLink& link_;
    int pending_ = 0;
    bool linkOpen_ = false;
    int holds_ = 0;
    std::function<void()> linkLost_;
    std::vector<std::function<void()>> holdReleased_;
    // Jobs and results cross between the threads in these lists, under a lock ThreadSanitizer
    // sees: Qt's pool and event queue lock inside Qt, where it cannot look.
    std::mutex handOverMutex_;
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    QThreadPool pool_;
};

// Another program's surface analysis held the mouse longer than a command waits for it.
inline constexpr const char* kMeasuringElsewhere =
    "The mouse is measuring its surface for another program.";

// What to tell the user when the link could not open the mouse: what is wrong and what to do
// when the mouse is there but refused or unfit, else notFound.
QString OpenFailureMessage(const DeviceLink& link, const QString& notFound);

} // namespace torvik
