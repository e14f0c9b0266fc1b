#pragma once

// The recording backend of the tests (TORVIK_POINTER_SETTINGS=record:FILE): every call appends
// one line to FILE instead of changing the desktop.
//
//   apply doubleClick=<ms> speed=<2..20> wheel=<lines|page|keep> accel=<t1>,<t2>,<factor>
//   fullWindowDragging=<0|1>
//
// wheel is "page" for a page per wheel step and "keep" when the profile leaves the desktop's
// value; accel lists the two thresholds and the factor in that order ("accel=6,10,2"). Both calls
// report whether the line was written.

#include "platform/services/PointerSettingsBackend.h"

#include <QString>

namespace torvik {

class RecordPointerSettings : public PointerSettingsBackend {
public:
    explicit RecordPointerSettings(QString path);

    bool Apply(const PointerSettingValues& values) override;
    bool SetFullWindowDragging(bool on) override;

    // The line Apply writes, without its line end.
    static QString ApplyLine(const PointerSettingValues& values);

private:
    bool Append(const QString& line);

    QString path_;
};

} // namespace torvik
