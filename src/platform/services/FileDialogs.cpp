/*
 * Hands out the dialogs given to SetDialogs, which the caller keeps alive, or else one
 * QtFileDialogs built on first use.
 */
#include "platform/services/FileDialogs.h"

#include "platform/services/QtFileDialogs.h"

namespace torvik {

namespace {

FileDialogs* g_dialogs = nullptr;

} // namespace

FileDialogs& Dialogs() {
    if (g_dialogs != nullptr) {
        return *g_dialogs;
    }
    static QtFileDialogs qtDialogs;
    return qtDialogs;
}

void SetDialogs(FileDialogs* dialogs) {
    g_dialogs = dialogs;
}

} // namespace torvik
