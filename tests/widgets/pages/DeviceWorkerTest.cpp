// The device thread runs one job after another: the data a job takes crosses to that thread and
// its result crosses back. A job queued while the thread is still busy with the one before is
// handed over by Qt's pool without waking a thread, and a result may arrive while the window is
// busy: the thread checker must see the hand-over in both directions.
#include "pages/DeviceWorker.h"

#include "device/LinkTestSupport.h"
#include "sim/VirtualMouseBackend.h"

#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

namespace torvik::test {
namespace {

// How the window takes the results.
enum class Receipt { WaitForAll, EventLoop };

class DeviceWorkerHandOver : public testing::TestWithParam<Receipt> {
protected:
    VirtualMouse mouse;
    VirtualMouseBackend backend{mouse};
    FakeClock clock;
    DeviceLink link{backend, clock};
    // Jobs of two parts of the window.
    QObject busyContext;
    QObject context;
    DeviceWorker worker{link};
};

TEST_P(DeviceWorkerHandOver, AJobQueuedBehindABusyOneTakesItsDataAndGivesItsResult) {
    // Relaxed on purpose: the busy job and the test must not order anything between the threads.
    std::atomic<bool> finishBusyJob{false};
    worker.Run(
        &busyContext,
        [&finishBusyJob](DeviceLink&) {
            while (!finishBusyJob.load(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        },
        [] {});
    std::vector<int> received;
    worker.Run(
        &context,
        [values = std::vector<int>{1, 2, 3}](DeviceLink&) {
            std::vector<int> doubled;
            for (int value : values) {
                doubled.push_back(2 * value);
            }
            return doubled;
        },
        [&received](std::vector<int> result) { received = std::move(result); });
    finishBusyJob.store(true, std::memory_order_relaxed);

    if (GetParam() == Receipt::WaitForAll) {
        worker.WaitForAll();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker.Pending() == 0; }, 10000));
    }
    EXPECT_EQ(received, (std::vector<int>{2, 4, 6}));
}

INSTANTIATE_TEST_SUITE_P(Receipts, DeviceWorkerHandOver,
                         testing::Values(Receipt::WaitForAll, Receipt::EventLoop),
                         [](const testing::TestParamInfo<Receipt>& info) {
                             return info.param == Receipt::WaitForAll ? "WaitForAll" : "EventLoop";
                         });

} // namespace
} // namespace torvik::test
