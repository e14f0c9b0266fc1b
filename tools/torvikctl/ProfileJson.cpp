/*
 * Builds a profile's JSON text by joining strings, without a JSON library. ProfileToJson adds the
 * fields in a fixed order to a JsonObject, which handles braces, commas and indentation, while
 * Array does the same for lists. Nested values are finished text by the time they are added, so
 * each nested piece must be given the indentation of the place where it will stand. Only Quoted
 * escapes text, so strings from the profile have to go through it.
 */
#include "ProfileJson.h"

#include "profiles/TextEncoding.h"

#include <cstdio>

namespace torvikctl {

namespace {

std::string Quoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : torvik::Utf16ToUtf8(text)) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20, so the comparison needs the unsigned value.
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
    // Exactly "#RRGGBB" and the terminating null. The masks keep each part to two digits and drop
    // the top byte: 0x00332211 gives "#112233".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

// Collects members as text. An empty out_ means that no member has been added yet, which decides
// between the opening brace and a comma.
class JsonObject {
public:
    explicit JsonObject(std::string indent) : indent_(std::move(indent)) {}

    // Values are written as numbers, so a bool comes out as 1 or 0, not as true or false.
    void Add(const char* key, long long value) { AddRaw(key, std::to_string(value)); }
    // Neither the key nor the value is escaped or checked: the value must already be valid JSON.
    void AddRaw(const char* key, const std::string& json) {
        out_ += (out_.empty() ? "{\n" : ",\n") + indent_ + "  \"" + key + "\": " + json;
    }
    // Leaves out_ as it is and returns the finished text; an object without members becomes "{}".
    std::string Close() const { return out_.empty() ? "{}" : out_ + "\n" + indent_ + "}"; }

private:
    std::string indent_;
    std::string out_;
};

// The indent is that of the line holding the opening bracket; items go two spaces deeper, and the
// closing bracket returns to it.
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

std::string EventJson(const torvik::CMacroEvent& event) {
    return "{\"kind\": " + std::to_string(event.kind) +
           ", \"code\": " + std::to_string(event.code) +
           ", \"state\": " + std::to_string(event.state) +
           ", \"delay\": " + std::to_string(event.delay) + "}";
}

} // namespace

std::string ProfileToJson(const torvik::Profile& p) {
    JsonObject json("");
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
    const std::pair<const char*, std::uint32_t> colors[] = {
        {"color1", p.color1}, {"color2", p.color2}, {"color3", p.color3}, {"color4", p.color4}};
    // The stored number stands beside the readable form because ColorText leaves out the top byte.
    for (const auto& [key, color] : colors) {
        json.AddRaw(key, "{\"value\": " + std::to_string(color) + ", \"rgb\": \"" +
                             ColorText(color) + "\"}");
    }
    json.Add("ledMode", p.ledMode);
    json.Add("ledEffect", p.ledEffect);

    std::vector<std::string> buttons;
    for (const torvik::ButtonBinding& b : p.buttons) {
        buttons.push_back("{\"index\": " + std::to_string(b.index) +
                          ", \"function\": " + std::to_string(b.function) +
                          ", \"param\": " + std::to_string(b.param) + "}");
    }
    json.AddRaw("buttons", Array(buttons, "  "));

    std::vector<std::string> macros;
    for (const torvik::ProfileMacro& macro : p.macros) {
        // Four spaces, because the macros array is indented by two and its items by two more. The
        // events array inside is a member of this object and so gets six.
        JsonObject entry("    ");
        entry.Add("id", macro.id);
        entry.AddRaw("name", Quoted(macro.name));
        std::vector<std::string> events;
        for (const torvik::CMacroEvent& event : macro.events) {
            events.push_back(EventJson(event));
        }
        entry.AddRaw("events", Array(events, "      "));
        macros.push_back(entry.Close());
    }
    json.AddRaw("macros", Array(macros, "  "));
    return json.Close() + "\n";
}

} // namespace torvikctl
