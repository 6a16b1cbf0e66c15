// Small helpers that build the menu scene's objects: panels, texts, buttons bound to an
// operation, and popups with their title and close button. Screens are laid out for a phone
// in landscape: the title at the top, back and close buttons in the top corners, and the
// rest in a grid of cells from the top centre; a widget built inside a button sits on it.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "scenes/ui/UISceneContext.h"

namespace vg {

class MainMenuManager;

// An empty object under `parent`, active or not.
GameObject& MakePanel(Engine& engine, GameObject& parent, std::string name, bool active = true);
// A text widget on its own object.
Text& MakeText(Engine& engine, GameObject& parent, std::string name, std::string text);
// A button with its label; `onClick` runs on every accepted click.
Button& MakeButton(Engine& engine, GameObject& parent, std::string name, std::string label,
                   std::function<void()> onClick = {});

// An image on its own object, in the next cell (or on the button it is built in).
Image& MakeImage(Engine& engine, GameObject& parent, std::string name, std::string sprite);
// Moves a widget to a fixed place: an anchor on the canvas (fractions, 0,0 top-left) and an
// offset rectangle from it, in reference canvas units. The widget gives its grid cell up.
void Place(Widget& widget, float anchorX, float anchorY, Rect offset);
// Gives a widget the rectangle of another: an image stacked over a bar, for instance.
void PlaceOver(Widget& widget, const Widget& over);

// Where a caption stands beside the value it names.
enum class CaptionSide { Above, Left, Right };
// Names a value (a balance, a price) with a caption text that takes a share of the value's
// rectangle, so a player can tell gold from cash from a rank. The caption's object is a sibling
// of the value's, named after it with "Label" appended.
Text& Caption(Engine& engine, Text& value, std::string caption, CaptionSide side);

// A click handler that calls `operation` on the menu controller while it exists.
std::function<void()> OnMenu(MainMenuManager& menu, void (MainMenuManager::*operation)());

// A popup: an inactive object under the canvas with a "Title" text and a "CloseButton" that
// closes the popup through the menu controller. Placeholders and buttons go inside it.
// A full-screen backdrop as the first child of a popup or dialog: while it is open, the
// screen under it takes no taps.
Image& MakeBackdrop(Engine& engine, GameObject& parent);
GameObject& MakePopup(UISceneContext& ctx, std::string name, std::string title);
// Once a popup's content is built: each row of its grid centred, the card shrunk round the
// content with the title and close button on it, and the whole centred on the screen.
void FitPopup(GameObject& popup);
// A screen's back button, in the top-left corner.
void PlaceBackButton(Button& back);
// A screen: an inactive object under the canvas (the menu controller shows it).
GameObject& MakeScreen(UISceneContext& ctx, std::string name, std::string title);

}  // namespace vg
