/*
 * Writes a profile as a JSON document, and saves and loads such documents as files. The text is
 * assembled by hand: small helpers turn names, colours, bindings and events into JSON fragments,
 * which are nested by passing each level its indentation. Writing checks no ranges, as those are
 * enforced by ParseProfileJson when a document is read. Whether a profile survives the trip is
 * therefore found out by writing it, parsing the result and comparing the profile file bytes of
 * both.
 */
#include "profiles/json/ProfileJson.h"

#include "profiles/ProfileFile.h"
#include "profiles/TextEncoding.h"
#include "profiles/json/ButtonFunctionNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace torvik {

namespace {

// Works on the UTF-8 bytes. Only quotes, backslashes and control bytes need escaping in JSON, so
// multi-byte characters pass through as they are.
std::string Quoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : Utf16ToUtf8(text)) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare as less
        // than 0x20 and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Colours are 0x00BBGGRR: red in the low byte.
std::string ColorText(std::uint32_t color) {
    // 0x000080FF gives "#ff8000". The top byte has no place in the text and is dropped, which
    // ProfileJsonLoss detects.
    char text[16];
    std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

// Keys in the order they are added, so the document reads like the record.
class JsonObject {
public:
    explicit JsonObject(std::string indent) : indent_(std::move(indent)) {}

    void Add(const char* key, long long value) { AddRaw(key, std::to_string(value)); }
    void AddRaw(const char* key, const std::string& json) {
        // An empty out_ means no key has been added yet, so the first key opens the brace and
        // later ones bring the comma. Keys are written unescaped and must be plain text.
        out_ += (out_.empty() ? "{\n" : ",\n") + indent_ + "  \"" + key + "\": " + json;
    }
    std::string Close() const { return out_.empty() ? "{}" : out_ + "\n" + indent_ + "}"; }

private:
    std::string indent_;
    std::string out_;
};

// The items must already be JSON text. The indent is that of the line holding the key: items go
// two spaces deeper and the closing bracket lines up with the key.
std::string Array(const std::vector<std::string>& items, const std::string& indent) {
    if (items.empty()) {
        return "[]";
    }
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "\n" : ",\n") + indent + "  " + items[i];
    }
    return out + "\n" + indent + "]";
}

std::string BindingJson(const ButtonBinding& binding) {
    std::string json = "{\"index\": " + std::to_string(binding.index) +
                       ", \"function\": " + std::to_string(binding.function);
    // The number is written in any case, and the name only repeats it. The reader refuses an entry
    // where the two disagree.
    if (const std::optional<std::string_view> name = ButtonFunctionName(binding.function)) {
        json += ", \"functionName\": \"" + std::string(*name) + "\"";
    }
    return json + ", \"param\": " + std::to_string(binding.param) + "}";
}

std::string EventJson(const CMacroEvent& event) {
    return "{\"kind\": " + std::to_string(event.kind) +
           ", \"code\": " + std::to_string(event.code) +
           ", \"state\": " + std::to_string(event.state) +
           ", \"delay\": " + std::to_string(event.delay) + "}";
}

} // namespace

bool IsProfileJsonPath(const std::string& path) {
    const std::string suffix = std::string(".") + kProfileJsonExtension;
    // Something must precede the suffix: "a.json" passes, ".json" alone does not.
    return path.size() > suffix.size() &&
           std::equal(
               suffix.begin(), suffix.end(), path.end() - long(suffix.size()),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string ProfileJsonError::Text() const {
    return path.empty() ? message : path + ": " + message;
}

std::string ProfileToJson(const Profile& p) {
    JsonObject json("");
    json.Add("format", kProfileJsonFormat);
    json.AddRaw("name", Quoted(p.name));
    json.Add("enabled", p.enabled);
    json.Add("reservedWord", p.reservedWord);
    json.Add("reportInterval", p.reportInterval);
    json.Add("doubleClickValue", p.doubleClickValue);
    json.Add("scrollLines", p.scrollLines);
    json.Add("scrollByLines", p.scrollByLines);
    json.Add("scrollByPage", p.scrollByPage);
    json.Add("accelerationOn", p.accelerationOn);
    json.Add("separateXY", p.separateXY);
    json.Add("definedMode", p.definedMode);
    json.Add("dpiLevelByte", p.dpiLevelByte);
    json.Add("dpi1X", p.dpi1X);
    json.Add("dpi1Y", p.dpi1Y);
    json.Add("dpi2X", p.dpi2X);
    json.Add("dpi2Y", p.dpi2Y);
    json.Add("dpi3X", p.dpi3X);
    json.Add("dpi3Y", p.dpi3Y);
    json.Add("pointerSpeed", p.pointerSpeed);
    json.Add("definedModeValue", p.definedModeValue);
    json.Add("angleSnap", p.angleSnap);
    json.Add("liftOffDistance", p.liftOffDistance);
    json.Add("surfaceQuality", p.surfaceQuality);
    json.AddRaw("color1", ColorText(p.color1));
    json.AddRaw("color2", ColorText(p.color2));
    json.AddRaw("color3", ColorText(p.color3));
    json.AddRaw("color4", ColorText(p.color4));
    json.Add("ledMode", p.ledMode);
    json.Add("ledEffect", p.ledEffect);

    std::vector<std::string> buttons;
    for (const ButtonBinding& binding : p.buttons) {
        buttons.push_back(BindingJson(binding));
    }
    json.AddRaw("buttons", Array(buttons, "  "));

    std::vector<std::string> macros;
    for (const ProfileMacro& macro : p.macros) {
        // Four spaces, because the macros array at indent two places its items two deeper. The
        // keys inside then stand at six, which is the indent given to the events array.
        JsonObject entry("    ");
        entry.Add("id", macro.id);
        entry.AddRaw("name", Quoted(macro.name));
        std::vector<std::string> events;
        for (const CMacroEvent& event : macro.events) {
            events.push_back(EventJson(event));
        }
        entry.AddRaw("events", Array(events, "      "));
        macros.push_back(entry.Close());
    }
    json.AddRaw("macros", Array(macros, "  "));
    return json.Close() + "\n";
}

std::optional<std::string> ProfileJsonLoss(const Profile& profile) {
    // Starting from a copy keeps the fields the document does not carry equal on both sides.
    Profile readBack = profile;
    if (const std::optional<ProfileJsonError> error =
            ParseProfileJson(ProfileToJson(profile), readBack)) {
        return "an import refuses it (" + error->Text() + ")";
    }
    // Comparing file bytes covers what the file stores. A colour of 0x01000000 loses its top byte,
    // and an unpaired surrogate in a name comes back as U+FFFD; both show up here as a difference.
    if (!std::ranges::equal(WriteProfileData(readBack).Bytes(),
                            WriteProfileData(profile).Bytes())) {
        return "it does not keep every value of the profile (a colour beyond #rrggbb or a name "
               "that is not valid text)";
    }
    return std::nullopt;
}

FileResult SaveProfileJson(const Profile& profile, const std::string& path) {
    const std::string json = ProfileToJson(profile);
    // The data is passed as a view into json, which has to stay alive until the write returns.
    return WriteDataFile(path, {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
}

FileResult LoadProfileJson(const std::string& path, Profile& profile, std::string* badField) {
    std::vector<std::uint8_t> bytes;
    FileResult result = ReadDataFile(path, kMaxProfileJsonBytes, bytes);
    if (!result) {
        return result;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ParseProfileJson changes profile only on success, so no copy is needed here. When the file
    // itself cannot be read, the function has already returned and badField keeps its old content.
    if (const std::optional<ProfileJsonError> error = ParseProfileJson(text, profile)) {
        if (badField != nullptr) {
            *badField = error->path;
        }
        return FileResult::Error(FileResult::Status::Failed, error->Text());
    }
    return result;
}

} // namespace torvik
