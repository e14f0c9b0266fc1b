#include "pages/DeviceWorker.h"

#include "device/DeviceLink.h"

#include <QCoreApplication>
#include <QMetaObject>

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
    QPointer<QObject> target(context);
    pool_.start([this, target, step = std::move(step)] {
        std::function<void()> deliver = step(link_);
        const bool open = link_.deviceOpen();
        QMetaObject::invokeMethod(
            this,
            [this, target, deliver = std::move(deliver), open] {
                if (target) {
                    deliver();
                }
                Delivered(open);
            },
            Qt::QueuedConnection);
    });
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
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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
