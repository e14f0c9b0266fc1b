#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace torvik::test {

// The one JSON object a torvikctl --json command prints on one line, checked for "format": 1 and
// for each key with its type; an empty object when the output is not that.
inline QJsonObject
ExpectJsonObject(const std::string& out,
                 const std::vector<std::pair<const char*, QJsonValue::Type>>& keys) {
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_TRUE(document.isObject()) << error.errorString().toStdString() << ": " << out;
    const QJsonObject object = document.object();
    EXPECT_EQ(object.value("format"), QJsonValue(1)) << out;
    for (const auto& [key, type] : keys) {
        EXPECT_EQ(object.value(key).type(), type) << key << " in " << out;
    }
    EXPECT_EQ(object.size(), qsizetype(keys.size()) + 1) << "no other keys: " << out;
    return object;
}

} // namespace torvik::test
