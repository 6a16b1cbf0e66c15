// The settings popup and the sensitivity slider: the scheme re-applied when the popup
// opens, sound, the quality notice timed in real time, and the sensitivity floor.
#include <gtest/gtest.h>

#include <filesystem>

#include "menus/SenstivityController.h"
#include "menus/SettingMenuManger.h"
#include "menus/PanelWorld.h"
#include "support/GameHarness.h"

namespace vg {
namespace {

using Controller = VehicleSettings::MobileController;

// Drives the settings popup and the sensitivity slider, first with parts built by hand, then in
// the real menu scene, and last without a profile store. Toggles and the slider call the
// components through listeners, as a player's touch would, and the results are read from the
// engine, VehicleSettings and the profile. SavedProfile loads the file into the running store, so
// it also discards unsaved changes, and its place in a test matters. Quality changes are delayed,
// so those tests count real time frame by frame.
class SettingsMenuTest : public test::PanelWorld {
 protected:
  // The popup as the menu scene authors it, inactive until opened.
  void BuildPopup(Engine& e) {
    // Inactive before the component is added, so the code that runs on opening waits for Open,
    // when all references are set.
    GameObject& popup = e.CreateObject("SettingsPopup");
    popup.SetActive(false);
    settings_ = &popup.AddComponent<SettingMenuManger>();
    settings_->buttons = e.CreateObject("Buttons", &popup).AddComponent<Image>();
    settings_->Tilt = e.CreateObject("Tilt", &popup).AddComponent<Image>();
    settings_->Steering = e.CreateObject("Steering", &popup).AddComponent<Image>();
    // In each pair, index 0 is the unselected picture and index 1 the selected one.
    settings_->buttonsSprite = {"buttons_off", "buttons_on"};
    settings_->TiltSprite = {"tilt_off", "tilt_on"};
    settings_->SteeringSprite = {"steering_off", "steering_on"};
    Toggle& sound = e.CreateObject("Sound", &popup).AddComponent<Toggle>();
    // The listener looks up settings_ when it is called and not when it is built. SetIsOn goes
    // through it, SetIsOnWithoutNotify does not.
    sound.AddListener([this](bool) { settings_->ToggleSound(); });
    settings_->toggleSound = sound;
    Toggle& quality = e.CreateObject("Quality", &popup).AddComponent<Toggle>();
    quality.AddListener([this](bool) { settings_->ToggleQuality(); });
    settings_->toggleQuality = quality;
    GameObject& dialog = e.CreateObject("QualityDialog", &popup);
    settings_->qualityDialog = dialog;
    // A child of the dialog, so the warning can be hidden while the notice itself stays visible.
    settings_->highQualityWarning = e.CreateObject("Warning", &dialog);
    Slider& slider = e.CreateObject("Sensitivity", &popup).AddComponent<Slider>();
    sensitivity_ = &e.CreateObject("SensitivityController", &popup).AddComponent<SenstivityController>();
    sensitivity_->slr = slider;
    slider.AddListener([this](float v) { sensitivity_->OnValueChanged(v); });
  }
  Engine& StartWithPopup() {
    return Start([this](Engine& e) { BuildPopup(e); });
  }
  void Open() { settings_->gameObject().SetActive(true); }
  std::vector<AnalyticsEvent> ControllerEvents() const {
    std::vector<AnalyticsEvent> out;
    // Other events may be recorded as well, so only the scheme changes are kept.
    for (const AnalyticsEvent& e : events())
      if (e.name == "ChangeController") out.push_back(e);
    return out;
  }
  std::string Sprites() const {
    // Joined in the order buttons, tilt, steering, so one comparison also shows that the two other
    // pictures are off.
    return settings_->buttons->sprite + " " + settings_->Tilt->sprite + " " + settings_->Steering->sprite;
  }

  SettingMenuManger* settings_ = nullptr;
  SenstivityController* sensitivity_ = nullptr;
};

struct SchemeCase {
  // The value stored in the profile, which is also the index that ChangeController takes.
  int selected;
  Controller controller;
  const char* sprites;
  const char* analytics;
};

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsSchemeTest : public SettingsMenuTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(SettingsSchemeTest, OpeningThePopupReappliesTheStoredScheme) {
  const SchemeCase& c = GetParam();
  StartWithPopup();
  profile().SelectedControl = c.selected;
  PlayerDataController::Instance->Save();
  // None of the cases expects Joystick, so a match afterwards shows that opening the popup applied
  // the stored scheme.
  VehicleSettings::Instance().selectedMobileController = Controller::Joystick;
  // With the file gone, its existence after opening proves a save during the opening.
  std::filesystem::remove(ProfilePath());

  Open();
  EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, c.controller);
  EXPECT_EQ(Sprites(), c.sprites);
  ASSERT_EQ(ControllerEvents().size(), 1u) << "one event per opening";
  EXPECT_EQ(ControllerEvents()[0], (AnalyticsEvent{kCustomService, "ChangeController", {{"ControllerType", c.analytics}}}));
  ASSERT_TRUE(test::FileExists(ProfilePath())) << "the opening saves the profile";
  EXPECT_EQ(SavedProfile().SelectedControl, c.selected);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SettingsSchemeTest,
                         testing::Values(SchemeCase{0, Controller::TouchScreen, "buttons_on tilt_off steering_off", "Buttons"},
                                         SchemeCase{1, Controller::Gyro, "buttons_off tilt_on steering_off", "Tilt"},
                                         SchemeCase{2, Controller::SteeringWheel, "buttons_off tilt_off steering_on",
                                                    "Steering"}));

TEST_F(SettingsMenuTest, OpeningShowsTheStoredTogglesWithoutChangingThem) {
  StartWithPopup();
  profile().isSoundOn = false;
  profile().isHighQuality = true;
  // Level 3 is neither of the levels the toggle sets, 1 and 5, so a change in either direction
  // would be seen.
  engine_->quality().SetQualityLevel(3, true);
  // Left visible on purpose: the opening has to hide it.
  settings_->qualityDialog->SetActive(true);
  Open();
  EXPECT_FALSE(settings_->toggleSound->isOn());
  EXPECT_TRUE(settings_->toggleQuality->isOn());
  EXPECT_FALSE(settings_->qualityDialog->activeSelf()) << "no notice on opening";
  // The stored setting is off but the volume is still full, which shows that filling in the toggle
  // did not run its listener.
  EXPECT_EQ(engine_->globalVolume(), 1.0f) << "opening is not a change of the sound setting";
  // 120 frames of 0.02 s are 2.4 s, well past the one second after which a quality change would
  // take effect.
  for (int i = 0; i < 120; ++i) engine_->RunFrame(0.02);
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 3) << "opening starts no quality change";
}

TEST_F(SettingsMenuTest, AnIndexOutsideTheSchemesOnlySaves) {
  StartWithPopup();
  Open();
  // Brings scheme 1 into force, so the checks below can show that nothing moved away from it.
  settings_->ChangeController(1);
  analytics_->Clear();
  profile().isRateUSDone = true;  // an unsaved change, to see the save

  // The schemes are 0 to 2, so 3 is the first index past the end.
  settings_->ChangeController(3);
  EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, Controller::Gyro);
  EXPECT_EQ(profile().SelectedControl, 1);
  EXPECT_EQ(Sprites(), "buttons_off tilt_on steering_off");
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(SavedProfile().isRateUSDone);
}

TEST_F(SettingsMenuTest, SoundOffSilencesAtOnceAndIsSaved) {
  StartWithPopup();
  Open();
  ASSERT_TRUE(settings_->toggleSound->isOn());
  settings_->toggleSound->SetIsOn(false);
  // No frame has run: the volume changes inside the toggle's listener.
  EXPECT_EQ(engine_->globalVolume(), 0.0f);
  EXPECT_FALSE(SavedProfile().isSoundOn);

  settings_->toggleSound->SetIsOn(true);
  EXPECT_EQ(engine_->globalVolume(), 1.0f);
  EXPECT_TRUE(SavedProfile().isSoundOn);
}

TEST_F(SettingsMenuTest, QualityChangesOneSecondOfRealTimeLaterEvenWhenTimeStandsStill) {
  StartWithPopup();
  Open();
  // Sets a known starting level, so both the wait and the later change to 5 are visible.
  engine_->quality().SetQualityLevel(1, true);
  // Stops game time, so a delay counted in game time would never end.
  engine_->SetTimeScale(0);

  settings_->toggleQuality->SetIsOn(true);
  EXPECT_TRUE(settings_->qualityDialog->activeSelf());
  EXPECT_TRUE(settings_->highQualityWarning->activeSelf());
  // Three frames make 0.75 s. Quarters are exact in binary, so the fourth frame lands on one
  // second precisely and not a rounding error short of it.
  for (int frame = 0; frame < 3; ++frame) {
    engine_->RunFrame(0.25);
    EXPECT_EQ(engine_->quality().GetQualityLevel(), 1) << "after " << (frame + 1) * 0.25 << " s";
    EXPECT_TRUE(settings_->qualityDialog->activeSelf());
  }
  // The profile waits together with the quality level; neither changes when the toggle is tapped.
  EXPECT_FALSE(profile().isHighQuality);
  engine_->RunFrame(0.25);
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 5);
  EXPECT_TRUE(engine_->quality().lastChangeApplied()) << "expensive changes applied at once";
  EXPECT_FALSE(settings_->qualityDialog->activeSelf());
  EXPECT_TRUE(SavedProfile().isHighQuality);

  settings_->toggleQuality->SetIsOn(false);
  EXPECT_TRUE(settings_->qualityDialog->activeSelf());
  EXPECT_FALSE(settings_->highQualityWarning->activeSelf()) << "no warning when switching off";
  engine_->RunFrame(0.5);
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 5);
  engine_->RunFrame(0.5);
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 1);
  EXPECT_FALSE(SavedProfile().isHighQuality);
}

TEST_F(SettingsMenuTest, TwoQualityChangesWithinTheSecondEachApplyTheToggleAsItIsThen) {
  StartWithPopup();
  Open();
  settings_->toggleQuality->SetIsOn(true);
  engine_->RunFrame(0.5);
  // The first change is due at 1.0 s and this one at 1.5 s. Neither cancels the other, and each
  // reads the toggle when it runs, not when it was requested.
  settings_->toggleQuality->SetIsOn(false);
  engine_->RunFrame(0.5);  // the first change runs, seeing the toggle off
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 1);
  EXPECT_FALSE(settings_->qualityDialog->activeSelf());
  // Moved without its listener, so no third change is scheduled and the one at 1.5 s must be what
  // applies level 5.
  settings_->toggleQuality->SetIsOnWithoutNotify(true);
  engine_->RunFrame(0.5);  // the second one, seeing it on
  EXPECT_EQ(engine_->quality().GetQualityLevel(), 5);
  EXPECT_TRUE(profile().isHighQuality);
}

TEST_F(SettingsMenuTest, SensitivityShowsAtLeastTheFloorAndKeepsTheStoredValueUntilMoved) {
  StartWithPopup();
  // The stored value lies below the floor of 0.3, which is the case under test.
  ASSERT_EQ(profile().SensivityValue, 0.0f);
  Open();
  EXPECT_FLOAT_EQ(sensitivity_->slr->value(), 0.3f);
  EXPECT_FLOAT_EQ(sensitivity_->Value, 0.3f);
  EXPECT_EQ(profile().SensivityValue, 0.0f) << "showing is not moving";

  // The slider's listener passes the value to OnValueChanged, which writes it to the profile in
  // memory.
  sensitivity_->slr->SetValue(0.8f);
  EXPECT_FLOAT_EQ(profile().SensivityValue, 0.8f);
  // This load replaces the 0.8 in memory with the stored 0, so the next step sets its own value.
  EXPECT_EQ(SavedProfile().SensivityValue, 0.0f) << "moving does not save";

  profile().SensivityValue = 0.55f;
  // The slider takes its value on activation, so the popup is closed and opened to show the new
  // one.
  settings_->gameObject().SetActive(false);
  settings_->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(sensitivity_->slr->value(), 0.55f) << "a value above the floor shows as stored";
}

// The popup as the menu scene builds it, driven through the host.
TEST(SettingsSceneTest, TheMenuScenePopupAppliesAndSavesEachChoice) {
  test::GameHarness game;
  game.Tap("SettingsButton");
  game.Tap("SteeringControl");
  EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, Controller::SteeringWheel);
  game.Tap("SoundToggle");
  EXPECT_EQ(game.engine().globalVolume(), 0.0f);

  // Game time stands still for the rest of this session, so the quality change must run on real
  // time here too.
  game.engine().SetTimeScale(0);
  game.Tap("QualityToggle");
  // The path is found only while the dialog and the warning are active, which makes Find a test of
  // visibility.
  EXPECT_TRUE(game.engine().Find("Canvas/SettingsPopup/QualityDialog/HighQualityWarning"));
  // The waits reach 0.9 s and then 1.1 s, on either side of the one-second delay.
  game.host().Wait(0.9);
  EXPECT_EQ(game.engine().quality().GetQualityLevel(), 1);
  game.host().Wait(0.2);
  EXPECT_EQ(game.engine().quality().GetQualityLevel(), 5);
  EXPECT_FALSE(game.engine().Find("Canvas/SettingsPopup/QualityDialog"));

  game.Start();  // the choices come back from the file
  EXPECT_EQ(game.profile().SelectedControl, 2);
  EXPECT_FALSE(game.profile().isSoundOn);
  EXPECT_TRUE(game.profile().isHighQuality);
  EXPECT_EQ(game.engine().globalVolume(), 0.0f) << "applied again when the menu starts";
  // The quality level, like the volume, is applied again from the profile without opening the
  // popup.
  EXPECT_EQ(game.engine().quality().GetQualityLevel(), 5);
}

TEST(SettingsWithoutStoreTest, PopupAndSliderWorkWithoutAProfile) {
  Engine engine;
  GameObject& popup = engine.CreateObject("SettingsPopup");
  // No profile store exists here, and the pictures, the quality toggle and the dialog are left
  // unset, so opening has to cope with their absence.
  auto& settings = popup.AddComponent<SettingMenuManger>();
  Toggle& sound = engine.CreateObject("Sound", &popup).AddComponent<Toggle>();
  settings.toggleSound = sound;
  auto& sensitivity = popup.AddComponent<SenstivityController>();
  sensitivity.slr = engine.CreateObject("Slider", &popup).AddComponent<Slider>();
  // The object was active while it was being put together; switching it off and on runs the
  // opening code with the toggle and slider attached.
  popup.SetActive(false);
  popup.SetActive(true);
  EXPECT_EQ(sensitivity.slr->value(), 1.0f) << "the value as constructed";

  settings.ChangeController(2);
  EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, VehicleSettings::MobileController::SteeringWheel);
  sound.SetIsOn(false);
  // This toggle has no listener, so the handler is called by hand and reads the state set just
  // before.
  settings.ToggleSound();
  EXPECT_EQ(engine.globalVolume(), 0.0f);
  // Nothing is compared afterwards: the call has only to return without a profile to write to.
  sensitivity.OnValueChanged(0.9f);
}

}  // namespace
}  // namespace vg
