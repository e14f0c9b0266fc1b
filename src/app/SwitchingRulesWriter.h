#pragma once

#include "switching/SwitchingRulesUpdate.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <string>

namespace torvik {

// Changes the rules file off the user-interface thread, which never waits for another program's
// lock on it. The changes are made one after another in the order asked, each to the file as it
// is then; each outcome comes back on the thread that made the writer.
class SwitchingRulesWriter : public QObject {
public:
    explicit SwitchingRulesWriter(std::string path, QObject* parent = nullptr);
    // Waits for the change being made: at most the lock's wait and one save.
    ~SwitchingRulesWriter() override;

    // Returns at once; done gets the outcome later, unless the writer is gone by then. The change
    // runs on the writer's thread: it holds what it needs by value and does not throw.
    void Change(SwitchingRulesChange change, std::function<void(const SwitchingRulesUpdate&)> done);
    // The changes asked for whose outcome has not come back yet.
    int Pending() const { return pending_; }

private:
    const std::string path_;
    int pending_ = 0;
    QThreadPool pool_;
};

} // namespace torvik
