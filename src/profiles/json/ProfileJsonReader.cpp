// Reading a profile document: every field is checked before anything is stored, and the first bad
// one is named by its path.

#include "device/ConfigImage.h"
#include "device/Reports.h"
#include "profiles/json/ButtonFunctionNames.h"
#include "profiles/json/ProfileJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace torvik {

namespace {

// Thrown by Fail from any depth of the reader and turned into a ProfileJsonError by
// ParseProfileJson. It has to be caught there, since callers expect a returned error.
struct BadField {
    std::string path;
    std::string message;
};

// Being noreturn, it lets the checks below go straight on to use the value they have just tested.
[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw BadField{path, message};
}

// The root's path is empty, so its keys come out as ".name" and nested ones as
// ".buttons[3].param".
std::string Member(const std::string& path, const QString& key) {
    return path + "." + key.toStdString();
}

std::string Element(const std::string& path, qsizetype index) {
    return path + "[" + std::to_string(index) + "]";
}

// Joins the allowed values for ReadOneOf's message, such as "1, 2, 4, 8".
std::string List(std::initializer_list<long long> values) {
    std::string text;
    for (const long long value : values) {
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    }
    return text;
}

// An object whose every key must be one the reader knows: a misspelt key would otherwise be left
// out without a word.
class Fields {
public:
    // Checks the shape and the key names before any value is read, so an unknown key is reported
    // ahead of a bad value in the same object. Nested objects are checked only when their own
    // Fields is built.
    Fields(const QJsonValue& value, std::string path, std::initializer_list<const char*> keys)
        : path_(std::move(path)) {
        if (!value.isObject()) {
            // The root has an empty path, which would look like the "not JSON at all" error, so it
            // is reported as ".".
            Fail(path_.empty() ? "." : path_, "must be an object");
        }
        object_ = value.toObject();
        for (auto key = object_.begin(); key != object_.end(); ++key) {
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const char* known) { return key.key() == known; })) {
                Fail(Member(path_, key.key()), "unknown key");
            }
        }
    }

    // Keys without which the object means nothing.
    void Require(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            if (!Has(key)) {
                Fail(PathOf(key), "missing");
            }
        }
    }

    // A key holding null counts as present. It then fails the type check of the read method
    // instead of keeping the old value.
    bool Has(const char* key) const { return object_.contains(key); }
    QJsonValue Value(const char* key) const { return object_.value(key); }
    std::string PathOf(const char* key) const { return Member(path_, key); }

    // A whole number from min to max, when the key is there.
    std::optional<long long> Integer(const char* key, long long min, long long max) const {
        if (!Has(key)) {
            return std::nullopt;
        }
        // JSON numbers arrive as doubles, so 100, 100.0 and 1e2 are all read as 100, while 1.5 is
        // refused.
        const QJsonValue value = Value(key);
        if (!value.isDouble()) {
            Fail(PathOf(key), "must be a number");
        }
        const double number = value.toDouble();
        if (number != std::floor(number)) {
            Fail(PathOf(key), "must be a whole number");
        }
        // The range is tested on the double, before the conversion: casting a double beyond the
        // range of long long is undefined. A value such as 1e300 passes the whole-number test and
        // is stopped here.
        if (number < double(min) || number > double(max)) {
            Fail(PathOf(key), "is " + QString::number(number, 'g', 17).toStdString() +
                                  "; it must be from " + std::to_string(min) + " to " +
                                  std::to_string(max));
        }
        return static_cast<long long>(number);
    }

    // An absent key leaves the field alone, which is how a partial document keeps the profile's
    // earlier values. The limits given must fit T, or the cast would change the value.
    template <typename T> void Read(const char* key, T& field, long long min, long long max) const {
        if (const std::optional<long long> value = Integer(key, min, max)) {
            field = static_cast<T>(*value);
        }
    }

    // The full range of the field's type.
    template <typename T> void Read(const char* key, T& field) const {
        Read(key, field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    template <typename T>
    void ReadOneOf(const char* key, T& field, std::initializer_list<long long> allowed) const {
        // The type's own range is applied first, so a value the field could not hold gets the
        // range message, and one that fits but is not listed gets the list.
        if (const std::optional<long long> value =
                Integer(key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
            if (std::find(allowed.begin(), allowed.end(), *value) == allowed.end()) {
                Fail(PathOf(key),
                     "is " + std::to_string(*value) + "; it must be one of " + List(allowed));
            }
            field = static_cast<T>(*value);
        }
    }

    template <typename T>
    void ReadStepped(const char* key, T& field, long long min, long long max,
                     long long step) const {
        if (const std::optional<long long> value = Integer(key, min, max)) {
            // Steps are counted from zero, not from min, so min should itself be a multiple of
            // step. With 50 to 10000 in steps of 50, 1600 is accepted and 1625 is refused, as it
            // leaves 25.
            if (*value % step != 0) {
                Fail(PathOf(key), "is " + std::to_string(*value) + "; it must be a multiple of " +
                                      std::to_string(step));
            }
            field = static_cast<T>(*value);
        }
    }

    void ReadName(const char* key, std::u16string& name) const {
        if (!Has(key)) {
            return;
        }
        if (!Value(key).isString()) {
            Fail(PathOf(key), "must be a string");
        }
        std::u16string text = Value(key).toString().toStdU16String();
        // The length is in UTF-16 units, the measure of the profile file's limit, so a character
        // outside the basic plane counts as two. A longer name is refused, not cut.
        if (text.size() > kMaxNameUnits) {
            Fail(PathOf(key), "is " + std::to_string(text.size()) + " characters long; at most " +
                                  std::to_string(kMaxNameUnits) + " fit a profile file");
        }
        name = std::move(text);
    }

    void ReadColor(const char* key, std::uint32_t& color) const {
        if (!Has(key)) {
            return;
        }
        static const QRegularExpression kRgb("^#[0-9A-Fa-f]{6}$");
        const QString text = Value(key).toString();
        // The type test is needed for the message to be right: toString gives an empty string for
        // a value of another type.
        if (!Value(key).isString() || !kRgb.match(text).hasMatch()) {
            Fail(PathOf(key), "must be a colour \"#rrggbb\"");
        }
        // "#ff8000" is read as 0xFF8000; swapping the outer bytes gives 0x000080FF. The top byte
        // of the result is always zero.
        const std::uint32_t rgb = text.mid(1).toUInt(nullptr, 16);
        // Stored as 0x00BBGGRR: red in the low byte.
        color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }

    // An array of exactly count entries (any count when count is 0), when the key is there.
    std::optional<QJsonArray> Array(const char* key, qsizetype count) const {
        if (!Has(key)) {
            return std::nullopt;
        }
        if (!Value(key).isArray()) {
            Fail(PathOf(key), "must be an array");
        }
        QJsonArray array = Value(key).toArray();
        // An array of the wrong length is refused even when it is empty, so a document gives the
        // whole list or leaves the key out. Entries inside it may still omit keys.
        if (count != 0 && array.size() != count) {
            Fail(PathOf(key), "holds " + std::to_string(array.size()) + " entries; it must hold " +
                                  std::to_string(count));
        }
        return array;
    }

private:
    std::string path_;
    QJsonObject object_;
};

// Updates the binding already in this place, so a key the entry leaves out keeps its earlier
// value. The function may be given by number, by name or by both.
void ReadBinding(const Fields& fields, ButtonBinding& binding) {
    fields.Read("index", binding.index, 0, kBindingCount - 1);
    // Codes without a name (a newer program's) are kept as the mouse page keeps them.
    fields.Read("function", binding.function);
    if (fields.Has("functionName")) {
        const QJsonValue value = fields.Value("functionName");
        if (!value.isString()) {
            Fail(fields.PathOf("functionName"), "must be a string");
        }
        const std::string name = value.toString().toStdString();
        const std::optional<std::uint8_t> code = ButtonFunctionCode(name);
        if (!code) {
            Fail(fields.PathOf("functionName"), "unknown function name \"" + name + "\"");
        }
        // The comparison applies only when the entry has a number of its own. Otherwise
        // binding.function still holds the earlier profile's code, and a name that differs from it
        // is a legitimate change.
        if (fields.Has("function") && *code != binding.function) {
            Fail(fields.PathOf("functionName"), "\"" + name + "\" is function " +
                                                    std::to_string(*code) + ", not " +
                                                    std::to_string(binding.function));
        }
        binding.function = *code;
    }
    // The mouse page keeps a key code or macro id after another function is chosen.
    fields.Read("param", binding.param);
}

void ReadEvent(const Fields& fields, CMacroEvent& event) {
    // Events are filled into fresh entries, not into earlier ones, so there is no previous value
    // that a missing key could sensibly keep.
    fields.Require({"kind", "code", "state", "delay"});
    // The kind has to be read first, because it decides which codes and states are valid.
    // ReadOneOf admits just the three kinds handled below, so one of the cases always applies.
    fields.ReadOneOf("kind", event.kind,
                     {int(EventKind::Key), int(EventKind::MouseButton), int(EventKind::Wheel)});
    switch (EventKind(event.kind)) {
    case EventKind::Key:
        fields.Read("code", event.code, 1, 254); // the virtual-key codes
        fields.Read("state", event.state, int(EventState::Press), int(EventState::Release));
        break;
    case EventKind::MouseButton:
        fields.ReadOneOf("code", event.code,
                         {MouseCode::Left, MouseCode::Right, MouseCode::Middle, MouseCode::Back,
                          MouseCode::Forward});
        fields.Read("state", event.state, int(EventState::Press), int(EventState::Release));
        break;
    case EventKind::Wheel:
        fields.ReadOneOf("code", event.code, {MouseCode::WheelUp, MouseCode::WheelDown});
        // A wheel step has no release, so Press is the single state accepted.
        fields.ReadOneOf("state", event.state, {int(EventState::Press)});
        break;
    }
    // Negative delays are refused here for every kind of event.
    fields.Read("delay", event.delay, 0, std::numeric_limits<std::int32_t>::max());
}

// A macro that omits "events" keeps its earlier ones, while an empty array clears them.
void ReadMacro(const Fields& fields, ProfileMacro& macro) {
    fields.Read("id", macro.id);
    fields.ReadName("name", macro.name);
    if (const std::optional<QJsonArray> events = fields.Array("events", 0)) {
        // Tested before the list is resized, so an oversized document does not cause a matching
        // allocation.
        if (events->size() > kMaxMacroEvents) {
            Fail(fields.PathOf("events"), "holds " + std::to_string(events->size()) +
                                              " events; a macro holds at most " +
                                              std::to_string(kMaxMacroEvents));
        }
        // Replaces the old list as a whole, so no event of the earlier macro remains behind a
        // shorter new list.
        macro.events.assign(static_cast<std::size_t>(events->size()), CMacroEvent{});
        for (qsizetype i = 0; i < events->size(); ++i) {
            // Each element gets its own Fields, with a path such as ".macros[2].events[5]", so an
            // error deep inside names the exact event.
            ReadEvent(Fields(events->at(i), Element(fields.PathOf("events"), i),
                             {"kind", "code", "state", "delay"}),
                      macro.events[static_cast<std::size_t>(i)]);
        }
    }
}

// The mouse refuses an image whose macro buttons send more events than it has room for; the
// macro that goes past the limit is named.
void CheckSentMacroEvents(const Profile& profile) {
    if (!ExceedsMacroEventLimit(profile)) {
        return;
    }
    // Works on a copy with the mouse buttons disabled, then puts them back one at a time until the
    // limit is passed. If three buttons sent 40 events each against a limit of 100, the first two
    // would make 80 and the third 120, so the third one's macro is named.
    Profile sent = profile;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        sent.buttons[k].function = ButtonFunction::Disabled;
    }
    for (int k = 0; k < kMouseButtonCount; ++k) {
        sent.buttons[k] = profile.buttons[k];
        if (ExceedsMacroEventLimit(sent)) {
            // The path uses the binding's index, not its position k, to point at the macro. The
            // message gives the total for the full profile, not the partial sum reached at this
            // button.
            Fail(Element(".macros", profile.buttons[k].index) + ".events",
                 "the macro buttons send " + std::to_string(SentMacroEventCount(profile)) +
                     " macro events; the mouse takes at most " +
                     std::to_string(kMaxSentMacroEvents));
        }
    }
}

// Reads straight into p as it goes, so a failure leaves p half changed. The caller must pass a
// working copy and discard it when this throws.
void ReadProfile(const Fields& root, Profile& p) {
    if (!root.Has("format")) {
        Fail(root.PathOf("format"), "missing: a TORVIK profile document starts with \"format\": " +
                                        std::to_string(kProfileJsonFormat));
    }
    // The key is known to be present, so Integer either returns a value or throws, and format can
    // be dereferenced without a test.
    if (const std::optional<long long> format =
            root.Integer("format", 1, std::numeric_limits<int>::max());
        *format > kProfileJsonFormat) {
        Fail(root.PathOf("format"), "is " + std::to_string(*format) +
                                        ": the document is of a newer program, this one reads "
                                        "format " +
                                        std::to_string(kProfileJsonFormat));
    }
    root.ReadName("name", p.name);
    root.Read("enabled", p.enabled, 0, 1);
    root.Read("reservedWord", p.reservedWord);
    root.ReadOneOf("reportInterval", p.reportInterval, {1, 2, 4, 8});
    // Accepts 200, 400 and so on up to 1400; 500 is refused.
    root.ReadStepped("doubleClickValue", p.doubleClickValue, 200, 1400, 200);
    root.Read("scrollLines", p.scrollLines, 1, 6);
    root.Read("scrollByLines", p.scrollByLines, 0, 1);
    root.Read("scrollByPage", p.scrollByPage, 0, 1);
    root.Read("accelerationOn", p.accelerationOn, 0, 1);
    root.Read("separateXY", p.separateXY, 0, 1);
    root.Read("definedMode", p.definedMode, 0, 1);
    root.Read("dpiLevelByte", p.dpiLevelByte);
    // The list's type is deduced from the first entry, which is why that one spells out std::pair.
    // The six fields must share one type for their pointers to fit it.
    for (const auto& [key, dpi] : {std::pair{"dpi1X", &p.dpi1X},
                                   {"dpi1Y", &p.dpi1Y},
                                   {"dpi2X", &p.dpi2X},
                                   {"dpi2Y", &p.dpi2Y},
                                   {"dpi3X", &p.dpi3X},
                                   {"dpi3Y", &p.dpi3Y}}) {
        root.ReadStepped(key, *dpi, 50, 10000, 50);
    }
    root.Read("pointerSpeed", p.pointerSpeed, 1, 10);
    root.Read("definedModeValue", p.definedModeValue, -30, 30);
    root.Read("angleSnap", p.angleSnap, 0, 15);
    root.Read("liftOffDistance", p.liftOffDistance, 1, 32);
    root.Read("surfaceQuality", p.surfaceQuality, 0, 10);
    root.ReadColor("color1", p.color1);
    root.ReadColor("color2", p.color2);
    root.ReadColor("color3", p.color3);
    root.ReadColor("color4", p.color4);
    root.ReadOneOf("ledMode", p.ledMode, {0, 15, 16, 17, 24, 25});
    root.ReadOneOf("ledEffect", p.ledEffect, {0, 1, 2, 3, 4, 16, 17, 18, 19, 20});
    if (const std::optional<QJsonArray> buttons = root.Array("buttons", kBindingCount)) {
        // Entries are matched by place: the third entry of the document updates p.buttons[2],
        // whatever its "index" says.
        for (int i = 0; i < kBindingCount; ++i) {
            ReadBinding(Fields(buttons->at(i), Element(root.PathOf("buttons"), i),
                               {"index", "function", "functionName", "param"}),
                        p.buttons[i]);
        }
    }
    if (const std::optional<QJsonArray> macros = root.Array("macros", kBindingCount)) {
        for (int i = 0; i < kBindingCount; ++i) {
            ReadMacro(
                Fields(macros->at(i), Element(root.PathOf("macros"), i), {"id", "name", "events"}),
                p.macros[i]);
        }
    }
    // Has to come last, since it depends on both the buttons and the macros. It also covers values
    // kept from the earlier profile, so a document that changes only macros can be refused because
    // of buttons it does not mention.
    CheckSentMacroEvents(p);
}

} // namespace

std::optional<ProfileJsonError> ParseProfileJson(std::string_view json, Profile& profile) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
    if (document.isNull()) {
        return ProfileJsonError{"", "not a JSON document (" +
                                        parseError.errorString().toStdString() + " at byte " +
                                        std::to_string(parseError.offset) + ")"};
    }
    // Everything is read into this copy. It starts as the caller's profile so that omitted keys,
    // and fields the document never carries, keep their values.
    Profile read = profile;
    try {
        // A document whose root is an array is passed on as a null value, which makes Fields
        // report "must be an object". The key list must stay in step with ProfileToJson and
        // ReadProfile: a key that is written but not listed here would make the program refuse its
        // own exports.
        ReadProfile(Fields(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), "",
                           {"format",
                            "name",
                            "enabled",
                            "reservedWord",
                            "reportInterval",
                            "doubleClickValue",
                            "scrollLines",
                            "scrollByLines",
                            "scrollByPage",
                            "accelerationOn",
                            "separateXY",
                            "definedMode",
                            "dpiLevelByte",
                            "dpi1X",
                            "dpi1Y",
                            "dpi2X",
                            "dpi2Y",
                            "dpi3X",
                            "dpi3Y",
                            "pointerSpeed",
                            "definedModeValue",
                            "angleSnap",
                            "liftOffDistance",
                            "surfaceQuality",
                            "color1",
                            "color2",
                            "color3",
                            "color4",
                            "ledMode",
                            "ledEffect",
                            "buttons",
                            "macros"}),
                    read);
    } catch (const BadField& bad) {
        return ProfileJsonError{bad.path, bad.message};
    }
    // Reached only when every check has passed, so the caller's profile changes completely or not
    // at all.
    profile = std::move(read);
    return std::nullopt;
}

} // namespace torvik
