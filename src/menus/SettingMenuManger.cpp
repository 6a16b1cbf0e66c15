// Settings popup: control scheme, sound and the delayed quality change.
#include "menus/SettingMenuManger.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/PlayerDataController.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {

// Applies the player's choices to the running game, copies them into the profile and saves it. The
// control scheme and the sound change within the call, while a quality change puts up a notice and
// finishes later in a coroutine. The profile is looked up at each use and may be absent; the
// engine settings then still change.
struct Scheme {
  VehicleSettings::MobileController controller;
  const char* analyticsValue;
};
// Indexed by the profile's SelectedControl.
constexpr std::array<Scheme, 3> kSchemes = {{
    {VehicleSettings::MobileController::TouchScreen, "Buttons"},
    {VehicleSettings::MobileController::Gyro, "Tilt"},
    {VehicleSettings::MobileController::SteeringWheel, "Steering"},
}};

constexpr int kLowQuality = 1;
constexpr int kHighQuality = 5;

void ShowChoice(const Ref<Image>& image, const std::array<std::string, 2>& sprites, bool chosen) {
  if (image) image->sprite = sprites[chosen ? 1 : 0];
}

PlayerDataSerializeable* Profile() {
  return PlayerDataController::Instance ? &PlayerDataController::Instance->playerData : nullptr;
}

}  // namespace

void SettingMenuManger::SaveProfile() {
  if (PlayerDataController::Instance) PlayerDataController::Instance->Save();
}

void SettingMenuManger::OnEnable() {
  PlayerDataSerializeable* profile = Profile();
  if (!profile) return;
  // Takes the same path as a press, so opening the popup also saves the profile and sends the
  // analytics event.
  ChangeController(profile->SelectedControl);
  // Without notifying: opening the popup must not count as the player changing a setting.
  if (toggleSound) toggleSound->SetIsOnWithoutNotify(profile->isSoundOn);
  // A notice still up from an earlier quality change is taken down here.
  if (toggleQuality) {
    toggleQuality->SetIsOnWithoutNotify(profile->isHighQuality);
    if (qualityDialog) qualityDialog->SetActive(false);
  }
}

void SettingMenuManger::ChangeController(int index) {
  // The index can come straight from the profile, so it is bounded before it reaches the table.
  if (index >= 0 && index < static_cast<int>(kSchemes.size())) {
    const Scheme& scheme = kSchemes[static_cast<std::size_t>(index)];
    VehicleSettings::Instance().selectedMobileController = scheme.controller;
    if (PlayerDataSerializeable* profile = Profile()) profile->SelectedControl = index;
    // These numbers follow the order of kSchemes; reordering the table means changing them too, as
    // well as the meaning of stored profiles.
    ShowChoice(buttons, buttonsSprite, index == 0);
    ShowChoice(Tilt, TiltSprite, index == 1);
    ShowChoice(Steering, SteeringSprite, index == 2);
    if (AnalyticsScript::instance)
      AnalyticsScript::instance->AddAnalyticsEvent("ChangeController", {{"ControllerType", scheme.analyticsValue}});
  }
  SaveProfile();
}

void SettingMenuManger::ToggleSound() {
  // A missing toggle reads as off, so the volume goes to 0 and the profile stores sound off.
  const bool on = toggleSound && toggleSound->isOn();
  engine().SetGlobalVolume(on ? 1.0f : 0.0f);
  if (PlayerDataSerializeable* profile = Profile()) profile->isSoundOn = on;
  SaveProfile();
}

void SettingMenuManger::ToggleQuality() {
  if (qualityDialog) qualityDialog->SetActive(true);
  if (highQualityWarning) highQualityWarning->SetActive(toggleQuality && toggleQuality->isOn());
  // Each press starts its own wait, and the toggle is read again when a wait ends. Switched on and
  // then off 0.4 seconds later, both waits find it off and set the low level.
  StartCoroutine(ChangeQualityAfterASecond());
}

// Real time, checked once per frame: the delay also passes while the game is paused.
Routine SettingMenuManger::ChangeQualityAfterASecond() {
  const double due = engine().time().realtimeSinceStartup + 1.0;
  while (engine().time().realtimeSinceStartup < due) co_await NextFrame{};
  changeQuality();
}

void SettingMenuManger::changeQuality() {
  const bool high = toggleQuality && toggleQuality->isOn();
  engine().quality().SetQualityLevel(high ? kHighQuality : kLowQuality, true);
  if (qualityDialog) qualityDialog->SetActive(false);
  if (PlayerDataSerializeable* profile = Profile()) profile->isHighQuality = high;
  SaveProfile();
}

}  // namespace vg
