// Menu scene object helpers and the menu's landscape layout.
#include "scenes/ui/SceneWidgets.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "menus/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"
#include "scenes/ui/GridCell.h"

namespace vg {
namespace {

// The grid: four columns of cells centred under the title, in reference canvas units.
constexpr int kColumns = 4;
constexpr float kCellWidth = 280, kCellHeight = 60, kGap = 12, kGridTop = 104, kRowPitch = 72;

// The screen or popup an object belongs to: the ancestor just under the canvas.
GameObject& ScreenOf(GameObject& o) {
  GameObject* s = &o;
  while (s->parent() && s->parent()->parent()) s = s->parent();
  return *s;
}

// The laid-out widget of the nearest ancestor below the screen that holds one, if any.
const Widget* HostWidget(const GameObject& parent) {
  for (const GameObject* o = &parent; o && o->parent() && o->parent()->parent(); o = o->parent())
    if (const Widget* w = o->GetComponent<Widget>(); w && w->layout) return w;
  return nullptr;
}

void SetLayout(Widget& w, RectLayout layout) {
  w.layout = layout;
  w.rect = layout.Resolve(CanvasSize::kReferenceWidth, CanvasSize::kReferenceHeight);
}

// A widget built inside another sits on it: texts take the lower part as a caption, buttons a
// square at the right end, images the whole of it (badges and icons over a button).
RectLayout Inside(const RectLayout& host, const Widget& widget) {
  RectLayout l = host;
  const Rect h = host.offset;
  if (dynamic_cast<const Button*>(&widget))
    l.offset = {h.x + h.width - h.height + 6, h.y + 6, h.height - 12, h.height - 12};
  else if (dynamic_cast<const Text*>(&widget))
    l.offset = {h.x + 6, h.y + h.height * 0.55f, h.width - 12, h.height * 0.42f};
  return l;
}

// Places a new widget: on its host widget when built inside one, else in the next free cell.
void PlaceNew(Widget& w, GameObject& parent) {
  if (const Widget* host = HostWidget(parent)) {
    SetLayout(w, Inside(*host->layout, w));
    return;
  }
  GameObject& screen = ScreenOf(parent);
  int index = 0;
  for (const GridCell* c : screen.GetComponentsInChildren<GridCell>(true))
    if (c->enabled()) ++index;
  w.gameObject().AddComponent<GridCell>();
  const int col = index % kColumns, row = index / kColumns;
  const float left = -(kColumns * kCellWidth + (kColumns - 1) * kGap) / 2;
  SetLayout(w, RectLayout{0.5f, 0,
                          {left + static_cast<float>(col) * (kCellWidth + kGap),
                           kGridTop + static_cast<float>(row) * kRowPitch, kCellWidth, kCellHeight}});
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
  PlaceNew(t, parent);
  return t;
}

Button& MakeButton(Engine& engine, GameObject& parent, std::string name, std::string label,
                   std::function<void()> onClick) {
  GameObject& o = engine.CreateObject(std::move(name), &parent);
  Button& b = o.AddComponent<Button>();
  PlaceNew(b, parent);
  o.AddComponent<Text>(std::move(label)).rect = b.rect;
  if (onClick) b.AddListener(std::move(onClick));
  return b;
}

Image& MakeImage(Engine& engine, GameObject& parent, std::string name, std::string sprite) {
  Image& image = engine.CreateObject(std::move(name), &parent).AddComponent<Image>(std::move(sprite));
  PlaceNew(image, parent);
  return image;
}

void Place(Widget& widget, float anchorX, float anchorY, Rect offset) {
  SetLayout(widget, RectLayout{anchorX, anchorY, offset});
  if (GridCell* cell = widget.gameObject().GetComponent<GridCell>()) cell->setEnabled(false);
  for (Widget* other : widget.gameObject().GetComponents<Widget>())
    if (!other->layout) other->rect = widget.rect;
}

void PlaceOver(Widget& widget, const Widget& over) {
  if (over.layout) SetLayout(widget, *over.layout);
  else widget.rect = over.rect;
  if (GridCell* cell = widget.gameObject().GetComponent<GridCell>()) cell->setEnabled(false);
}

Text& Caption(Engine& engine, Text& value, std::string caption, CaptionSide side) {
  GameObject& o = engine.CreateObject(value.gameObject().name + "Label", value.gameObject().parent());
  Text& label = o.AddComponent<Text>(std::move(caption));
  label.caption = true;
  const RectLayout l = value.layout.value_or(RectLayout{0, 0, value.rect});
  Rect v = l.offset, c = l.offset;
  switch (side) {
    case CaptionSide::Above:
      c.height = v.height * 0.42f;
      v.y += c.height;
      v.height -= c.height;
      break;
    case CaptionSide::Left:  // "Missing 1000": the two meet in the middle
      c.width = v.width * 0.5f;
      v.x += c.width;
      v.width -= c.width;
      label.align = TextAlign::Right;
      value.align = TextAlign::Left;
      break;
    case CaptionSide::Right:  // "400 cash"
      c.width = v.width * 0.42f;
      c.x += v.width - c.width;
      v.width -= c.width;
      label.align = TextAlign::Left;
      value.align = TextAlign::Right;
      break;
  }
  SetLayout(value, RectLayout{l.anchorX, l.anchorY, v});
  SetLayout(label, RectLayout{l.anchorX, l.anchorY, c});
  return label;
}

std::function<void()> OnMenu(MainMenuManager& menu, void (MainMenuManager::*operation)()) {
  return [m = Ref<MainMenuManager>(menu), operation] {
    if (m) (m.get()->*operation)();
  };
}

Image& MakeBackdrop(Engine& engine, GameObject& parent) {
  Image& backdrop = engine.CreateObject("Backdrop", &parent).AddComponent<Image>("popup_backdrop");
  RectLayout cover;
  cover.stretch = true;
  backdrop.layout = cover;
  backdrop.rect = {0, 0, 100000, 100000};  // until a host lays the canvas out: everything
  backdrop.raycastTarget = true;
  return backdrop;
}

GameObject& MakePopup(UISceneContext& ctx, std::string name, std::string title) {
  GameObject& popup = MakePanel(ctx.engine, ctx.canvas, std::move(name), false);
  MakeBackdrop(ctx.engine, popup);
  // The popup's card, centred over the dimmed screen.
  Image& card = ctx.engine.CreateObject("Card", &popup).AddComponent<Image>("popup_card");
  Place(card, 0.5f, 0, {-600, 16, 1200, 688});
  Place(MakeText(ctx.engine, popup, "Title", std::move(title)), 0.5f, 0, {-400, 28, 800, 56});
  Button& close = MakeButton(ctx.engine, popup, "CloseButton", "Close", OnMenu(ctx.menu, &MainMenuManager::CloseSubMenu));
  Place(close, 0.5f, 0, {600 - 184, 28, 160, 56});
  return popup;
}

namespace {
// Moves a laid-out widget, with the widgets of its object that share its rectangle.
void Shift(Widget& w, float dx, float dy) {
  RectLayout l = *w.layout;
  l.offset.x += dx;
  l.offset.y += dy;
  SetLayout(w, l);
  for (Widget* other : w.gameObject().GetComponents<Widget>())
    if (!other->layout) other->rect = w.rect;
}
}  // namespace

void FitPopup(GameObject& popup) {
  GameObject* cardObject = popup.Find("Card");
  Image* card = cardObject ? cardObject->GetComponent<Image>() : nullptr;
  GameObject* titleObject = popup.Find("Title");
  GameObject* closeObject = popup.Find("CloseButton");
  if (!card || !titleObject || !closeObject) return;
  Widget* title = titleObject->GetComponent<Text>();
  Widget* close = closeObject->GetComponent<Button>();
  std::vector<Widget*> content;
  for (Widget* w : popup.GetComponentsInChildren<Widget>(true)) {
    if (!w->layout || w->layout->stretch || w == card || w == title || w == close) continue;
    if (w->layout->anchorX != 0.5f || w->layout->anchorY != 0) return;  // placed otherwise: left as built
    content.push_back(w);
  }
  if (content.empty()) return;
  // Rows of grid cells, each centred: every widget within a row's band moves with it.
  std::vector<float> rows;
  for (const Widget* w : content)
    if (const GridCell* cell = w->gameObject().GetComponent<GridCell>(); cell && cell->enabled() &&
        std::find(rows.begin(), rows.end(), w->layout->offset.y) == rows.end())
      rows.push_back(w->layout->offset.y);
  for (const float y : rows) {
    float left = 1e9f, right = -1e9f;
    for (const Widget* w : content)
      if (const GridCell* cell = w->gameObject().GetComponent<GridCell>(); cell && cell->enabled() && w->layout->offset.y == y) {
        left = std::min(left, w->layout->offset.x);
        right = std::max(right, w->layout->offset.x + w->layout->offset.width);
      }
    const float dx = -(left + right) / 2;
    for (Widget* w : content) {
      const float middle = w->layout->offset.y + w->layout->offset.height / 2;
      if (middle >= y && middle <= y + kCellHeight) Shift(*w, dx, 0);
    }
  }
  // The card round the content, under the title row; then everything centred on the screen.
  float left = 1e9f, right = -1e9f, bottom = 0;
  for (const Widget* w : content) {
    left = std::min(left, w->layout->offset.x);
    right = std::max(right, w->layout->offset.x + w->layout->offset.width);
    bottom = std::max(bottom, w->layout->offset.y + w->layout->offset.height);
  }
  constexpr float kMargin = 24, kTitleTop = 28, kCloseWidth = 160;
  const float half = std::max({-left, right, 320.0f}) + kMargin;
  const float top = kTitleTop - 12, height = bottom + kMargin - top;
  const float dy = (CanvasSize::kReferenceHeight - height) / 2 - top;
  SetLayout(*card, RectLayout{0.5f, 0, {-half, top + dy, 2 * half, height}});
  Shift(*close, half - kMargin - kCloseWidth - close->layout->offset.x, dy);
  SetLayout(*title, RectLayout{0.5f, 0, {-half + kMargin + kCloseWidth, kTitleTop + dy, 2 * (half - kMargin - kCloseWidth), 56}});
  for (Widget* w : content) Shift(*w, 0, dy);
}

GameObject& MakeScreen(UISceneContext& ctx, std::string name, std::string title) {
  GameObject& screen = MakePanel(ctx.engine, ctx.canvas, std::move(name), false);
  Place(MakeText(ctx.engine, screen, "Title", std::move(title)), 0.5f, 0, {-400, 24, 800, 56});
  return screen;
}

void PlaceBackButton(Button& back) { Place(back, 0, 0, {24, 24, 160, 56}); }

}  // namespace vg
