#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <optional>

namespace torvik::test {

// GNOME Shell's extension service as far as the program asks it: the ShellVersion property and
// org.gnome.Shell.Extensions' GetExtensionInfo and EnableExtension, for one extension. It answers
// on a thread of its own, as the shell is a process of its own: the program waits for answers.
class FakeShellExtensions : public QDBusVirtualObject {
public:
    // The extension's ExtensionState; nullopt: the shell has not read its folder.
    FakeShellExtensions(QDBusConnection bus, QString version, std::optional<int> state);
    ~FakeShellExtensions() override;
    bool Registered() const { return registered_; }
    // The methods called, in order.
    QStringList Calls() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QThread thread_;
    QDBusConnection bus_;
    QString version_;
    mutable QMutex mutex_;
    std::optional<int> state_;
    QStringList calls_;
    bool registered_ = false;
};

} // namespace torvik::test
