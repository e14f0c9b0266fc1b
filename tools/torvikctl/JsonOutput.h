#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

namespace torvikctl {

// "--json": a command prints one JSON object on one line of stdout instead of its text, and a
// failure adds {"format": 1, "error": TEXT, "code": EXIT_CODE} on stdout to its line on stderr.
inline constexpr const char* kJsonFlag = "--json";
inline constexpr int kJsonFormat = 1;

// Whether the command's arguments ask for JSON, wherever the flag stands.
bool WantsJson(const std::vector<std::string>& args);

// The object with "format" added, on one line.
void PrintJson(QJsonObject object);

// A failure as JSON; details adds keys such as the bad field's "path".
void PrintJsonError(const std::string& message, int exitCode, QJsonObject details = {});

} // namespace torvikctl
