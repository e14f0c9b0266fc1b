#include "app/SwitchingRulesWriter.h"

#include <QMetaObject>

namespace torvik {

SwitchingRulesWriter::SwitchingRulesWriter(std::string path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    // One thread: the changes keep their order.
    pool_.setMaxThreadCount(1);
}

SwitchingRulesWriter::~SwitchingRulesWriter() {
    pool_.waitForDone();
}

void SwitchingRulesWriter::Change(SwitchingRulesChange change,
                                  std::function<void(const SwitchingRulesUpdate&)> done) {
    ++pending_;
    pool_.start([this, change = std::move(change), done = std::move(done)]() mutable {
        SwitchingRulesUpdate update = UpdateSwitchingRules(path_, change);
        // Queued to this object: dropped if the writer is destroyed before it is delivered.
        QMetaObject::invokeMethod(
            this,
            [this, update = std::move(update), done = std::move(done)] {
                --pending_;
                done(update);
            },
            Qt::QueuedConnection);
    });
}

} // namespace torvik
