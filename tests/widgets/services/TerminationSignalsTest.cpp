// The signals that end the program arrive as calls on the user-interface thread, and the handlers
// they replaced come back afterwards.
#include "platform/services/TerminationSignals.h"

#include <QTest>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace torvik {
namespace {

// Atomic because a signal handler writes it.
std::atomic<int> gEarlierHandlerGot{0};

void EarlierHandler(int signal) {
    gEarlierHandlerGot = signal;
}

TEST(TerminationSignals, EachSignalBecomesACallAndTheEarlierHandlerReturns) {
    for (const int signal : TerminationSignals::kSignals) {
        SCOPED_TRACE(signal);
        struct sigaction earlier {};
        earlier.sa_handler = EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        struct sigaction original {};
        ASSERT_EQ(::sigaction(signal, &earlier, &original), 0);
        gEarlierHandlerGot = 0;
        {
            // Declared before the handler object, whose callback refers to it, so that it is
            // destroyed after it.
            std::vector<int> received;
            const TerminationSignals handled([&received](int got) { received.push_back(got); });
            ASSERT_TRUE(handled.Installed());
            // raise returns once the handler has run, so the two signals are separate deliveries
            // and must give two calls, not one merged call.
            ASSERT_EQ(::raise(signal), 0);
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
            EXPECT_EQ(received, (std::vector<int>{signal, signal}));
            EXPECT_EQ(gEarlierHandlerGot, 0);
        }
        // The handler object is gone, so the earlier handler runs inside raise and no wait is
        // needed. Were it not back, the default action could end the test program.
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_EQ(gEarlierHandlerGot, signal);
        ::sigaction(signal, &original, nullptr);
    }
}

} // namespace
} // namespace torvik
