// Hit tests: a raycast-target image drawn later covers what lies under it, a root canvas
// with a higher sorting order draws above the others whatever their creation order, and the
// topmost control under a point takes it.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace vg {
namespace {

struct Screen {
  Engine engine;
  // A menu with a button, a toggle and a slider, a popup over it with its own button,
  // and a system overlay created first but sorted above both.
  GameObject& overlay = engine.CreateObject("Overlay");
  GameObject& menu = engine.CreateObject("Menu");
  Button& play = Add<Button>(menu, "Play", {10, 10, 100, 40});
  Toggle& sound = Add<Toggle>(menu, "Sound", {10, 60, 100, 40});
  Slider& volume = Add<Slider>(menu, "Volume", {10, 110, 100, 40});
  GameObject& popup = engine.CreateObject("Popup", &menu);
  Image& backdrop = Add<Image>(popup, "Backdrop", Rect::WholeScreen());
  Button& close = Add<Button>(popup, "Close", {300, 300, 50, 50});

  Screen() {
    backdrop.raycastTarget = true;
    popup.SetActive(false);
    overlay.AddComponent<Canvas>().sortingOrder = Canvas::kSystemOverlayOrder;
    Image& ad = overlay.AddComponent<Image>();
    ad.rect = Rect::WholeScreen();
    ad.raycastTarget = true;
    overlay.SetActive(false);
  }
  template <class T>
  T& Add(GameObject& parent, const char* name, Rect rect) {
    T& w = engine.CreateObject(name, &parent).AddComponent<T>();
    w.rect = rect;
    return w;
  }
};

TEST(HitTestTest, CoverAndTappableFollowDrawingOrderAndCanvasSorting) {
  struct Case {
    const char* name;
    bool popupOpen, adOpen;
    std::vector<const Widget*> tappable;
    const char* playCoveredBy;  // null: reachable
  };
  Screen s;
  const Case cases[] = {
      {"menu alone", false, false, {&s.play, &s.sound}, nullptr},
      {"popup open", true, false, {&s.close}, "Menu/Popup/Backdrop"},
      {"ad over the popup", true, true, {}, "Overlay"},
      {"ad over the menu", false, true, {}, "Overlay"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    s.popup.SetActive(k.popupOpen);
    s.overlay.SetActive(k.adOpen);
    const HitTest hits(s.engine);
    EXPECT_EQ(std::vector<const Widget*>(hits.Tappable().begin(), hits.Tappable().end()), k.tappable);
    const GameObject* cover = hits.CoveredBy(s.play);
    EXPECT_EQ(cover ? cover->Path() : std::string("none"), k.playCoveredBy ? k.playCoveredBy : "none");
  }
}

TEST(HitTestTest, ControlAtFindsTheTopmostControlAndBlockersTakeTheirTaps) {
  Screen s;
  EXPECT_EQ(HitTest(s.engine).ControlAt(20, 20), &s.play);
  EXPECT_EQ(HitTest(s.engine).ControlAt(20, 120), &s.volume);  // sliders are reached by a pointer
  EXPECT_EQ(HitTest(s.engine).ControlAt(900, 900), nullptr);
  s.popup.SetActive(true);
  EXPECT_EQ(HitTest(s.engine).ControlAt(20, 20), nullptr);  // the backdrop takes it
  EXPECT_EQ(HitTest(s.engine).ControlAt(310, 310), &s.close);
  s.close.interactable = false;
  EXPECT_EQ(HitTest(s.engine).ControlAt(310, 310), nullptr);
}

}  // namespace
}  // namespace vg
