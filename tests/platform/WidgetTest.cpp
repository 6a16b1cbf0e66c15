// Widgets: clicks, toggles and sliders honour visibility, interactability and ranges.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vg {
namespace {

TEST(WidgetTest, ButtonClickReachesListenersOnlyWhenInteractableAndVisible) {
  Engine e;
  GameObject& panel = e.CreateObject("Panel");
  GameObject& o = e.CreateObject("B", &panel);
  auto& b = o.AddComponent<Button>();
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  struct Case {
    bool interactable, panelActive, enabled;
    int expected;
  };
  // After the first case, each one turns off a single condition, so each is shown to block the
  // click by itself.
  for (const Case& k : {Case{true, true, true, 1}, Case{false, true, true, 0}, Case{true, false, true, 0},
                        Case{true, true, false, 0}}) {
    clicks = 0;
    b.interactable = k.interactable;
    panel.SetActive(k.panelActive);
    b.setEnabled(k.enabled);
    // Click also tells its caller whether the click was accepted.
    EXPECT_EQ(b.Click(), k.expected == 1);
    EXPECT_EQ(clicks, k.expected);
  }
}

TEST(WidgetTest, ListenerMayDestroyTheButtonOrAddListeners) {
  Engine e;
  GameObject& o = e.CreateObject("B");
  auto& b = o.AddComponent<Button>();
  int calls = 0;
  // A listener added during a click waits for the next one, so the count stays at 1. Destroy takes
  // effect only with the frame below, so b is still valid when the listener returns.
  b.AddListener([&] {
    ++calls;
    b.AddListener([&] { ++calls; });
    e.Destroy(o);
  });
  EXPECT_TRUE(b.Click());
  EXPECT_EQ(calls, 1);
  e.RunFrame(0.016);
  EXPECT_EQ(e.Find("B"), nullptr);
}

TEST(WidgetTest, ToggleAndSliderNotifyOnlyRealChanges) {
  Engine e;
  GameObject& o = e.CreateObject("W");
  auto& t = o.AddComponent<Toggle>();
  auto& s = o.AddComponent<Slider>();
  std::vector<bool> toggled;
  std::vector<float> slid;
  t.AddListener([&](bool v) { toggled.push_back(v); });
  s.AddListener([&](float v) { slid.push_back(v); });
  t.SetIsOn(true);
  t.SetIsOn(true);
  // The silent change puts the toggle back to off, so the click turns it on and reports a second
  // true.
  t.SetIsOnWithoutNotify(false);
  t.Click();
  EXPECT_EQ(toggled, (std::vector<bool>{true, true}));
  s.minValue = 0.3f;
  s.maxValue = 1.0f;
  s.SetValue(0.5f);
  s.SetValue(0.5f);
  // Values are clamped before they are compared and reported: 5 becomes 1 and -1 becomes 0.3,
  // while the repeated 0.5 reports nothing.
  s.SetValue(5.0f);
  s.SetValue(-1.0f);
  EXPECT_EQ(slid, (std::vector<float>{0.5f, 1.0f, 0.3f}));
}

TEST(WidgetTest, ImageAndTextCarryTheirState) {
  Engine e;
  GameObject& o = e.CreateObject("I");
  auto& img = o.AddComponent<Image>("car_1");
  img.fillAmount = 0.25f;
  img.rect = {10, 20, 100, 50};
  auto& txt = o.AddComponent<Text>("500");
  EXPECT_TRUE(img.rect.Contains(10, 20));
  // The left and top edges belong to the rectangle, but the right edge, 10 + 100 = 110, does not.
  EXPECT_FALSE(img.rect.Contains(110, 20));
  // Disabling acts on one component; the image on the same object stays visible.
  txt.setEnabled(false);
  EXPECT_FALSE(txt.visible());
  EXPECT_TRUE(img.visible());
}

}  // namespace
}  // namespace vg
