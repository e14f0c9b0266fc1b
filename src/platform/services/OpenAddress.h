#pragma once

// Opening the maker's web pages in the user's browser.
//
// OpenAddress hands an http or https address to xdg-open, started detached with the address as
// its only argument (no shell), and returns at once; the caller never waits for the browser and
// hears nothing of success or failure. Any other address (file:, a command line, text that is not
// a well-formed address) is refused silently. TORVIK_OPEN_ADDRESS=record:FILE appends each
// address as a line to FILE instead; SetAddressOpener does the same for tests in process. Both
// see only the addresses that would be opened.

#include <QString>
#include <functional>

namespace torvik {

// The maker's sites; hosts are build settings (-DTORVIK_MAIN_SITE=..., -DTORVIK_SUPPORT_SITE=...).
// path starts with "/".
QString MainSiteAddress(const QString& path);
QString SupportSiteAddress(const QString& path);

// Hands a web address to the desktop's default handler and returns at once; nothing reports
// success or failure. With TORVIK_OPEN_ADDRESS=record:FILE each address is appended to FILE as
// a line instead.
void OpenAddress(const QString& address);
// Tests: every address goes to opener instead (null restores the default).
void SetAddressOpener(std::function<void(const QString&)> opener);

} // namespace torvik
