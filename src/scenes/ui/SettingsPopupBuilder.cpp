// Settings popup: the three control-scheme buttons with their looks, the sound and quality
// toggles, the quality notice with its high-quality warning, the sensitivity slider and the
// switch for the best run's ghost.
#include "scenes/ui/SettingsPopupBuilder.h"

#include "menus/GhostToggle.h"
#include "menus/MainMenuManager.h"
#include "menus/SenstivityController.h"
#include "menus/SettingMenuManger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {

// A scheme button whose image shows the choice's look; a click chooses the scheme.
Ref<Image> SchemeButton(Engine& e, GameObject& popup, SettingMenuManger& settings, const char* name,
                        const char* label, int index) {
  Button& b = MakeButton(e, popup, name, label, [s = Ref<SettingMenuManger>(settings), index] {
    if (s) s->ChangeController(index);
  });
  Image& look = b.gameObject().AddComponent<Image>();
  look.rect = b.rect;
  return look;
}

Toggle& MakeToggle(Engine& e, GameObject& popup, const char* name, const char* label) {
  // A text row first gives the toggle its place and its label.
  Text& text = MakeText(e, popup, name, label);
  Toggle& t = text.gameObject().AddComponent<Toggle>();
  t.rect = text.rect;
  return t;
}

}  // namespace

GameObject& BuildSettingsPopup(UISceneContext& ctx) {
  Engine& e = ctx.engine;
  GameObject& popup = MakePopup(ctx, "SettingsPopup", "Settings");
  SettingMenuManger& settings = popup.AddComponent<SettingMenuManger>();

  settings.buttons = SchemeButton(e, popup, settings, "ButtonsControl", "Buttons", 0);
  settings.Tilt = SchemeButton(e, popup, settings, "TiltControl", "Tilt", 1);
  settings.Steering = SchemeButton(e, popup, settings, "SteeringControl", "Steering wheel", 2);
  settings.buttonsSprite = {"control_buttons", "control_buttons_selected"};
  settings.TiltSprite = {"control_tilt", "control_tilt_selected"};
  settings.SteeringSprite = {"control_steering", "control_steering_selected"};

  const Ref<SettingMenuManger> self(settings);
  Toggle& sound = MakeToggle(e, popup, "SoundToggle", "Sound");
  sound.AddListener([self](bool) {
    if (self) self->ToggleSound();
  });
  settings.toggleSound = sound;
  Toggle& quality = MakeToggle(e, popup, "QualityToggle", "High quality");
  quality.AddListener([self](bool) {
    if (self) self->ToggleQuality();
  });
  settings.toggleQuality = quality;

  // The notice takes the cells after the quality toggle; its warning stands beside its message.
  GameObject& dialog = MakePanel(e, popup, "QualityDialog", false);
  MakeText(e, dialog, "Message", "Applying graphics quality...");
  Text& warning = MakeText(e, dialog, "HighQualityWarning", "High quality may slow down older devices");
  settings.qualityDialog = dialog;
  settings.highQualityWarning = warning.gameObject();

  Text& sensitivityLabel = MakeText(e, popup, "Sensitivity", "Sensitivity");
  Slider& slider = sensitivityLabel.gameObject().AddComponent<Slider>();
  slider.rect = sensitivityLabel.rect;
  SenstivityController& sensitivity = sensitivityLabel.gameObject().AddComponent<SenstivityController>();
  sensitivity.slr = slider;
  slider.AddListener([s = Ref<SenstivityController>(sensitivity)](float v) {
    if (s) s->OnValueChanged(v);
  });

  Toggle& ghostToggle = MakeToggle(e, popup, "GhostToggle", "Ghost car");
  GhostToggle& ghost = ghostToggle.gameObject().AddComponent<GhostToggle>();
  ghost.toggle = ghostToggle;
  ghostToggle.AddListener([g = Ref<GhostToggle>(ghost)](bool on) {
    if (g) g->OnValueChanged(on);
  });
  return popup;
}

}  // namespace vg
