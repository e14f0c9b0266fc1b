/*
 * Prints the JSON of the commands, results and failures alike, through one function that adds the
 * format number.
 */
#include "JsonOutput.h"

#include <QJsonDocument>
#include <algorithm>
#include <iostream>

namespace torvikctl {

bool WantsJson(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), kJsonFlag) != args.end();
}

void PrintJson(QJsonObject object) {
    // insert replaces a "format" key the caller may have set, and std::endl flushes the finished
    // line at once.
    object.insert("format", kJsonFormat);
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

void PrintJsonError(const std::string& message, int exitCode, QJsonObject details) {
    details.insert("error", QString::fromStdString(message));
    details.insert("code", exitCode);
    PrintJson(std::move(details));
}

} // namespace torvikctl
