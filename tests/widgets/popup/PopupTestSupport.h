#pragma once

#include "pages/popup/CPopDlg.h"
#include "platform/services/InputHooks.h"
#include "skin/ControlMessages.h"
#include "skin/WarningMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace torvik {

// gtest names the kind by its number.
inline void PrintTo(PopupKind kind, std::ostream* os) {
    *os << PopupNumber(kind);
}

} // namespace torvik

namespace torvik::test {

// Stands for the desktop's key hook: the test reports the keys a hook would report. Its handles
// report when they are destroyed.
class FakeHooks : public InputHookService {
public:
    class Handle : public InputHookHandle {
    public:
        explicit Handle(FakeHooks& hooks) : hooks_(hooks) {}
        ~Handle() override {
            hooks_.onKey = nullptr;
            ++hooks_.removed;
        }

    private:
        FakeHooks& hooks_;
    };

    std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback hook) override {
        if (fail) {
            return nullptr;
        }
        onKey = std::move(hook);
        ++installed;
        return std::make_unique<Handle>(*this);
    }
    KeyReach KeyboardReach() const override { return reach; }

    // A key went down (or up) somewhere on the desktop; delivered at once.
    void Key(int virtualKey, bool released = false) {
        ASSERT_TRUE(Installed()) << "no hook installed";
        onKey(virtualKey, released);
        QCoreApplication::sendPostedEvents(nullptr, MessageType::KeyEventMessage);
    }

    bool fail = false;
    KeyReach reach = KeyReach::AllWindows;
    bool Installed() const { return onKey != nullptr; }

    KeyCallback onKey;
    int installed = 0;
    int removed = 0;
};

struct Warning {
    QWidget* owner;
    QString text;
};

// Puts the fake hooks and a warning recorder in place for each test.
class PopupTest : public testing::Test {
protected:
    void SetUp() override {
        SetHooks(&hooks);
        SetWarningHandler([this](QWidget* owner, const QString& text) {
            warnings.push_back({owner, text});
        });
    }
    void TearDown() override {
        SetHooks(nullptr);
        SetWarningHandler(nullptr);
    }

    FakeHooks hooks;
    std::vector<Warning> warnings;
};

template <typename Control> Control* Find(const QWidget& window, int id) {
    return dynamic_cast<Control*>(FindControl(&window, id));
}

inline void Click(const QWidget& popup, int id) {
    QWidget* button = FindControl(&popup, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Plays the user in front of modal pop-ups: every few milliseconds it hands the top modal pop-up
// to step. Actions that open a pop-up in turn must be queued (Later), so that the step returns
// and keeps watching. After ten seconds it fails the test and cancels whatever is open.
class PopupDriver {
public:
    explicit PopupDriver(std::function<void(CPopDlg& top)> step) : step_(std::move(step)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        clock_.start();
        timer_.start();
    }

    static void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

private:
    void Poll() {
        auto* top = dynamic_cast<CPopDlg*>(QApplication::activeModalWidget());
        if (top == nullptr) {
            return;
        }
        if (clock_.elapsed() > 10000) {
            ADD_FAILURE() << "pop-up " << PopupNumber(top->Kind()) << " still open";
            top->done(CPopDlg::kResultCancel);
            return;
        }
        step_(*top);
    }

    std::function<void(CPopDlg&)> step_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace torvik::test
