/*
 * Turns a list of check results into aligned terminal lines or a JSON object, keeping the order of
 * the list. Neither form prints anything itself.
 */
#include "DoctorReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace torvikctl {

std::string DoctorText(const std::vector<CheckResult>& checks) {
    // The detail starts after 9 + 18 = 27 columns, and the hint line is indented by the same sum.
    // "warning" gets 2 spaces after it. A status name must not be longer than 9 characters, since
    // the unsigned subtraction would wrap.
    constexpr std::size_t kStatusWidth = 9;
    constexpr std::size_t kNameWidth = 18;
    std::string text;
    for (const CheckResult& check : checks) {
        const std::string status = CheckStatusName(check.status);
        // The min keeps at least one space after a long name: "mouse" gets 18 - 5 = 13 spaces, a
        // name of 30 characters gets 18 - 17 = 1.
        text += status + std::string(kStatusWidth - status.size(), ' ') + check.name +
                std::string(kNameWidth - std::min(kNameWidth - 1, check.name.size()), ' ') +
                check.detail + "\n";
        if (!check.hint.empty()) {
            text +=
                std::string(kStatusWidth + kNameWidth, ' ') + "what to do: " + check.hint + "\n";
        }
    }
    return text;
}

QJsonObject DoctorJson(const std::vector<CheckResult>& checks) {
    QJsonArray list;
    for (const CheckResult& check : checks) {
        list.append(QJsonObject{{"name", QString::fromStdString(check.name)},
                                {"status", CheckStatusName(check.status)},
                                {"detail", QString::fromStdString(check.detail)},
                                {"hint", QString::fromStdString(check.hint)}});
    }
    return QJsonObject{{"checks", list}};
}

} // namespace torvikctl
