#include "pages/DeviceWorker.h"

#include "device/DeviceLink.h"

#include <QCoreApplication>
#include <QEvent>

namespace torvik {

DeviceWorker::DeviceWorker(DeviceLink& link, QObject* parent) : QObject(parent), link_(link) {
    pool_.setMaxThreadCount(1);
    // Kept for the program's life: a new thread per job would cost more than the job.
    pool_.setExpiryTimeout(-1);
}

DeviceWorker::~DeviceWorker() {
    pool_.waitForDone();
}

void DeviceWorker::Enqueue(QObject* context, Step step) {
    ++pending_;
    {
        const std::lock_guard lock(handOverMutex_);
        jobs_.push_back({context, std::move(step)});
    }
    // One run per job; the pool's single thread takes them in order.
    pool_.start([this] { RunNextJob(); });
}

void DeviceWorker::RunNextJob() {
    Job job;
    {
        const std::lock_guard lock(handOverMutex_);
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    std::function<void()> deliver = job.step(link_);
    const bool linkOpen = link_.deviceOpen();
    {
        const std::lock_guard lock(handOverMutex_);
        results_.push_back({std::move(job.context), std::move(deliver), linkOpen});
    }
    // The event itself carries nothing: it is made and read inside Qt.
    static const auto kResultArrived = static_cast<QEvent::Type>(QEvent::registerEventType());
    QCoreApplication::postEvent(this, new QEvent(kResultArrived));
}

void DeviceWorker::customEvent(QEvent*) {
    DeliverResults();
}

void DeviceWorker::DeliverResults() {
    // One at a time and in order, also when a result's call waits for more jobs and so delivers
    // the rest itself.
    for (;;) {
        Result result;
        {
            const std::lock_guard lock(handOverMutex_);
            if (results_.empty()) {
                return;
            }
            result = std::move(results_.front());
            results_.pop_front();
        }
        if (result.context) {
            result.deliver();
        }
        Delivered(result.linkOpen);
    }
}

void DeviceWorker::Delivered(bool linkOpen) {
    --pending_;
    const bool lost = linkOpen_ && !linkOpen;
    linkOpen_ = linkOpen;
    if (lost && linkLost_) {
        linkLost_();
    }
}

void DeviceWorker::ReleaseCommands() {
    if (holds_ > 0 && --holds_ == 0) {
        for (const std::function<void()>& listener : holdReleased_) {
            listener();
        }
    }
}

void DeviceWorker::AddCommandsReleasedListener(std::function<void()> listener) {
    holdReleased_.push_back(std::move(listener));
}

void DeviceWorker::WaitForAll() {
    while (pending_ > 0) {
        pool_.waitForDone();
        DeliverResults();
    }
}

QString OpenFailureMessage(const DeviceLink& link, const QString& notFound) {
    switch (link.LastOpenStatus()) {
    case OpenStatus::PermissionDenied:
    case OpenStatus::Unsupported:
        return QString::fromStdString(link.LastOpenFailureText());
    case OpenStatus::Opened:
    case OpenStatus::NotFound:
        break;
    }
    return notFound;
}

} // namespace torvik
