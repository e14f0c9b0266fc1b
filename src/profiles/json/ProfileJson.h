#pragma once

#include "profiles/DataFile.h"
#include "profiles/Profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvik {

// The version of the profile document. Within a format keys are only ever added; a reader refuses
// a document of a newer format rather than guess at it.
inline constexpr int kProfileJsonFormat = 1;
inline constexpr const char* kProfileJsonExtension = "json";

// Whether a path chosen for export or import names a document: it ends in ".json", in any case.
bool IsProfileJsonPath(const std::string& path);

// The largest document a reader takes: nine macro copies of the largest macro, written out,
// fit well within it.
inline constexpr std::size_t kMaxProfileJsonBytes = 16 * 1024 * 1024;

// Every field the profile file stores, in the file's order, as a JSON document: "format" first,
// colours as "#rrggbb", each binding's function code with its name beside it.
std::string ProfileToJson(const Profile& profile);

// The first bad field of a document: its path (".buttons[3].functionName"; empty when the text
// is not JSON at all) and what is wrong with it.
struct ProfileJsonError {
    std::string path;
    std::string message;

    // "PATH: MESSAGE", or the message alone.
    std::string Text() const;
};

// Reads a document into profile after checking every field against the ranges the record and
// the mouse allow. A field the document leaves out keeps profile's value; fields the file does
// not store (filePath, slot, accelerationLevel, defaultFunction) are never touched. On an error
// the profile is unchanged.
std::optional<ProfileJsonError> ParseProfileJson(std::string_view json, Profile& profile);

// What an export of profile as JSON would not bring back on import: the reason, or nothing when
// the document reads back into the same file bytes.
std::optional<std::string> ProfileJsonLoss(const Profile& profile);

// The document of profile, written atomically (the old file stays whole on a failure).
FileResult SaveProfileJson(const Profile& profile, const std::string& path);

// Reads a document from a file of at most kMaxProfileJsonBytes. A document that does not read is
// Failed with the error's text as the reason, and the bad field's path goes to badField when
// given; the profile is unchanged unless the result is Done.
FileResult LoadProfileJson(const std::string& path, Profile& profile,
                           std::string* badField = nullptr);

} // namespace torvik
