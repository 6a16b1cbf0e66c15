// Menu scene object helpers.
#include "menus/scene/SceneWidgets.h"

#include <utility>

#include "menus/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace vg {
namespace {

// Creates the menu's panels, texts and buttons and stacks them in one column under their parent.
// The row follows from the number of children, so the order of the calls is the layout.
// MakeScreen() and MakePopup() start inactive panels on the canvas, which the screen builders then
// fill.
constexpr float kLeft = 40, kTop = 40, kRowHeight = 56, kWidth = 320, kHeight = 48;

// The next free row inside `parent`.
Rect NextRow(const GameObject& parent) {
  // The new object already counts as a child, hence the minus one: the first child gets row 0 at y
  // = 40, the second row 1 at y = 96. Calling this before creating the object would give row -1 in
  // an empty parent.
  const auto row = static_cast<float>(parent.children().size() - 1);
  return {kLeft, kTop + row * kRowHeight, kWidth, kHeight};
}

}  // namespace

GameObject& MakePanel(Engine& engine, GameObject& parent, std::string name, bool active) {
  GameObject& panel = engine.CreateObject(std::move(name), &parent);
  panel.SetActive(active);
  return panel;
}

Text& MakeText(Engine& engine, GameObject& parent, std::string name, std::string text) {
  GameObject& o = engine.CreateObject(std::move(name), &parent);
  Text& t = o.AddComponent<Text>(std::move(text));
  t.rect = NextRow(parent);
  return t;
}

Button& MakeButton(Engine& engine, GameObject& parent, std::string name, std::string label,
                   std::function<void()> onClick) {
  GameObject& o = engine.CreateObject(std::move(name), &parent);
  Button& b = o.AddComponent<Button>();
  b.rect = NextRow(parent);
  // The label sits on the button's own object, so a button uses up one row, not two.
  o.AddComponent<Text>(std::move(label)).rect = b.rect;
  // An empty std::function throws when called, so it is not added as a listener.
  if (onClick) b.AddListener(std::move(onClick));
  return b;
}

// The menu is held through a Ref tested at each call, so a tap after the menu is gone does
// nothing.
std::function<void()> OnMenu(MainMenuManager& menu, void (MainMenuManager::*operation)()) {
  return [m = Ref<MainMenuManager>(menu), operation] {
    if (m) (m.get()->*operation)();
  };
}

Image& MakeBackdrop(Engine& engine, GameObject& parent) {
  Image& backdrop = engine.CreateObject("Backdrop", &parent).AddComponent<Image>("popup_backdrop");
  // Far larger than a screen, so that taps beside the popup's widgets land on it.
  backdrop.rect = {0, 0, 100000, 100000};
  backdrop.raycastTarget = true;
  return backdrop;
}

// The backdrop is created first and uses row 0, so the title stands at y = 96, Close at 152 and a
// builder's first own widget at 208.
GameObject& MakePopup(UISceneContext& ctx, std::string name, std::string title) {
  GameObject& popup = MakePanel(ctx.engine, ctx.canvas, std::move(name), false);
  MakeBackdrop(ctx.engine, popup);
  MakeText(ctx.engine, popup, "Title", std::move(title));
  MakeButton(ctx.engine, popup, "CloseButton", "Close", OnMenu(ctx.menu, &MainMenuManager::CloseSubMenu));
  return popup;
}

GameObject& MakeScreen(UISceneContext& ctx, std::string name, std::string title) {
  GameObject& screen = MakePanel(ctx.engine, ctx.canvas, std::move(name), false);
  MakeText(ctx.engine, screen, "Title", std::move(title));
  return screen;
}

}  // namespace vg
