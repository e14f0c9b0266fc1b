#include "profiles/Profile.h"

namespace torvik {

Profile CreateProfileRecord(int slot, const std::string& profileFolder) {
    Profile profile;
    profile.slot = static_cast<std::uint8_t>(slot);
    const std::string number = std::to_string(slot + 1);
    profile.name = u"Profile" + std::u16string(number.begin(), number.end());
    profile.filePath = profileFolder + "/Default" + number + ".profile";
    return profile;
}

void ResetToDefaults(Profile& profile) {
    Profile fresh;
    fresh.filePath = std::move(profile.filePath);
    fresh.name = std::move(profile.name);
    fresh.slot = profile.slot;
    for (int i = 0; i < kBindingCount; ++i) {
        fresh.buttons[i].defaultFunction = profile.buttons[i].defaultFunction;
    }
    fresh.macros = std::move(profile.macros);
    profile = std::move(fresh);
}

void AttachMacro(const ProfileMacro* macro, ButtonBinding& binding, Profile& profile) {
    if (macro == nullptr) {
        binding.function = binding.defaultFunction;
        binding.param = 0;
    } else if (binding.function == ButtonFunction::Macro && binding.index < kBindingCount) {
        profile.macros[binding.index] = *macro;
    }
}

std::u16string BoundMacroName(const Profile& profile, const ButtonBinding& binding) {
    return binding.index < kBindingCount ? profile.macros[binding.index].name : std::u16string();
}

} // namespace torvik
