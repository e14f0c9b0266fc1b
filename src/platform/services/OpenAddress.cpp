#include "platform/services/OpenAddress.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

namespace torvik {

namespace {

std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

// Without its trailing "/", so that the path's own "/" follows the host.
QString Site(const char* setting) {
    QString site = setting;
    while (site.endsWith('/')) {
        site.chop(1);
    }
    return site;
}

// The address as it goes out, or empty when it is not a web address.
QString WebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == "http" || url.scheme() == "https";
    return url.isValid() && web && !url.host().isEmpty() ? url.toString(QUrl::FullyEncoded)
                                                         : QString();
}

void Record(const QString& path, const QString& address) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        file.write((address + '\n').toUtf8());
    }
}

} // namespace

QString MainSiteAddress(const QString& path) {
    return Site(TORVIK_MAIN_SITE) + path;
}

QString SupportSiteAddress(const QString& path) {
    return Site(TORVIK_SUPPORT_SITE) + path;
}

void OpenAddress(const QString& address) {
    const QString web = WebAddress(address);
    if (web.isEmpty()) {
        return;
    }
    if (Opener()) {
        Opener()(web);
        return;
    }
    const QString setting = qEnvironmentVariable("TORVIK_OPEN_ADDRESS");
    const QString recordPrefix = "record:";
    if (setting.startsWith(recordPrefix)) {
        Record(setting.mid(recordPrefix.size()), web);
        return;
    }
    // Started, not waited for; a missing xdg-open or a browser that fails goes unreported.
    QProcess::startDetached("xdg-open", {web});
}

void SetAddressOpener(std::function<void(const QString&)> opener) {
    Opener() = std::move(opener);
}

} // namespace torvik
