#pragma once

// What "torvikctl doctor --json" printed, check by check.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace torvik::test {

struct DoctorCheck {
    std::string status;
    std::string detail;
    std::string hint;
};

// The checks in the order printed; fails the test where the output is not the documented object.
inline std::vector<std::pair<std::string, DoctorCheck>> ParseDoctorReport(const std::string& json) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    EXPECT_TRUE(document.isObject()) << json;
    EXPECT_EQ(document.object().value("format").toInt(), 1) << json;
    std::vector<std::pair<std::string, DoctorCheck>> checks;
    for (const QJsonValue& value : document.object().value("checks").toArray()) {
        const QJsonObject check = value.toObject();
        EXPECT_EQ(check.keys(), (QStringList{"detail", "hint", "name", "status"}));
        checks.emplace_back(check.value("name").toString().toStdString(),
                            DoctorCheck{check.value("status").toString().toStdString(),
                                        check.value("detail").toString().toStdString(),
                                        check.value("hint").toString().toStdString()});
    }
    return checks;
}

// The same by name.
inline std::map<std::string, DoctorCheck> DoctorChecksByName(const std::string& json) {
    std::map<std::string, DoctorCheck> checks;
    for (auto& [name, check] : ParseDoctorReport(json)) {
        checks[name] = check;
    }
    return checks;
}

} // namespace torvik::test
