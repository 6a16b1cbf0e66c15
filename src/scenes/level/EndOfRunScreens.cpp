// The results and pause screens, laid out on the 1280 x 720 reference canvas and anchored to
// its centre so that they stay centred on any screen.
#include "scenes/level/EndOfRunScreens.h"

#include <functional>
#include <string>

#include "level/BestRunPanel.h"
#include "level/GameOverMenuManager.h"
#include "level/PauseMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vg {
namespace {

// Builds the results and pause screens as inactive panels under the given canvas, using small
// helpers that create an object, add a widget and place it from the canvas centre. Each screen's
// manager component is added right after the backdrop, because the buttons made later bind to it
// and the parts it works with are stored in its fields. Once built, control runs the other way: a
// click goes from a Button through the closure made by Call to one operation of the manager.
constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

// A widget centred on the canvas, offset by (dx, dy) from the centre.
void Centre(Widget& w, float dx, float dy, float width, float height) {
  // The rectangle is measured from the canvas centre, so its corner lies half the widget's size
  // back from the offset. A 220 x 60 button at (-250, 200) gets {-360, 170, 220, 60}; from the
  // centre (640, 360) that covers x 280 to 500 and y 530 to 590.
  RectLayout layout{0.5f, 0.5f, {dx - width / 2, dy - height / 2, width, height}};
  w.layout = layout;
  // The rectangle is also resolved at once for the reference canvas, because MakeButton and the
  // skip button copy it straight after this call.
  w.rect = layout.Resolve(kCanvasWidth, kCanvasHeight);
}

GameObject& Panel(Engine& e, GameObject& parent, std::string name, bool active = true) {
  GameObject& o = e.CreateObject(std::move(name), &parent);
  o.SetActive(active);
  return o;
}

Text& Label(Engine& e, GameObject& parent, std::string name, std::string text, float dx, float dy,
            float width = 520, float height = 50) {
  Text& t = e.CreateObject(std::move(name), &parent).AddComponent<Text>(std::move(text));
  Centre(t, dx, dy, width, height);
  return t;
}

Image& Picture(Engine& e, GameObject& parent, std::string name, std::string sprite, float dx, float dy) {
  Image& i = e.CreateObject(std::move(name), &parent).AddComponent<Image>(std::move(sprite));
  Centre(i, dx, dy, 120, 120);
  return i;
}

void MakeButton(Engine& e, GameObject& parent, std::string name, std::string label, float dx, float dy,
                std::function<void()> onClick) {
  GameObject& o = e.CreateObject(std::move(name), &parent);
  Button& b = o.AddComponent<Button>();
  Centre(b, dx, dy, 220, 60);
  // The caption is a second component on the button's own object and takes over its rectangle, so
  // Centre has to run before this line.
  o.AddComponent<Text>(std::move(label)).rect = b.rect;
  b.AddListener(std::move(onClick));
}

// A full-screen backdrop: while its panel is open nothing under it takes a tap.
void Backdrop(Engine& e, GameObject& parent, std::string sprite) {
  Image& backdrop = e.CreateObject("Backdrop", &parent).AddComponent<Image>(std::move(sprite));
  RectLayout cover;
  cover.stretch = true;
  backdrop.layout = cover;
  backdrop.rect = Rect::WholeScreen();
  // Without this flag the picture would only be drawn, and taps would not stop at it.
  backdrop.raycastTarget = true;
}

// Turns a manager's operation into a click handler. It holds a Ref instead of a plain reference,
// so a click that comes after the component has gone does nothing. C is deduced from both
// arguments, so the operation must be declared by the component's own class, not by a base.
template <class C>
std::function<void()> Call(C& component, void (C::*operation)()) {
  return [target = Ref<C>(component), operation] {
    if (C* c = target.get()) (c->*operation)();
  };
}

// A popup over the results: an inactive panel with its own backdrop and title.
GameObject& Popup(Engine& e, GameObject& parent, std::string name, std::string title) {
  GameObject& popup = Panel(e, parent, std::move(name), false);
  Backdrop(e, popup, "popup_backdrop");
  Label(e, popup, "Title", std::move(title), 0, -120, 700);
  return popup;
}

}  // namespace

// The manager and the BestRunPanel both sit on the screen's root object. The controllers' builder
// finds the BestRunPanel with GetComponent on that object, so moving it to a child would leave it
// without its environment and recorder.
GameOverMenuManager& BuildResultsScreen(Engine& e, GameObject& canvas) {
  GameObject& screen = Panel(e, canvas, "GameOver", false);
  Backdrop(e, screen, "results_backdrop");
  GameOverMenuManager& results = screen.AddComponent<GameOverMenuManager>();

  // Apart from the backdrop, the screen's direct children start inactive too, so switching the
  // screen on shows nothing else until one of them is switched on.
  GameObject& ad = Panel(e, screen, "ViewAdvertisment", false);
  Label(e, ad, "Label", "Advertisement", 0, 0);
  results.ViewAdvertisment = ad;

  GameObject& menu = Panel(e, screen, "GameOverMenu", false);
  results.GameOverMenu = menu;
  // CompleteUI and FailUI put their titles and pictures at the same offsets, so they would overlap
  // if both were active.
  GameObject& complete = Panel(e, menu, "CompleteUI", false);
  Label(e, complete, "Title", "Level Complete!", 0, -230);
  results.winImage = Picture(e, complete, "WinImage", "ui_win", 0, -130).gameObject();
  // This button belongs to CompleteUI, yet it completes the row of Retry and Menu in the shared
  // menu. With centres at -250, 0 and 250 and a width of 220, the three stand 30 apart.
  MakeButton(e, complete, "NextLevelButton", "Next Level", 250, 200, Call(results, &GameOverMenuManager::NextLevel));
  results.CompleteUI = complete;
  GameObject& fail = Panel(e, menu, "FailUI", false);
  Label(e, fail, "Title", "Level Failed", 0, -230);
  results.loseImage = Picture(e, fail, "LoseImage", "ui_lose", 0, -130).gameObject();
  results.reasonToFail = Label(e, fail, "Reason", "", 0, -40);
  results.FailUI = fail;
  Label(e, menu, "GoldCaption", "Gold", -80, 30, 140);
  results.goldReward = Label(e, menu, "GoldReward", "0", 80, 30, 180);
  // The cash every run pays, won or lost, under the gold.
  Label(e, menu, "CashCaption", "Cash", -80, 76, 140, 44);
  results.cashReward = Label(e, menu, "CashReward", "0", 80, 76, 180, 44);
  MakeButton(e, menu, "RetryButton", "Retry", -250, 200, Call(results, &GameOverMenuManager::Retry));
  MakeButton(e, menu, "ContinueButton", "Menu", 0, 200, Call(results, &GameOverMenuManager::Continue));
  // MakeButton fixes the size at 220 x 60 and returns nothing. This button is 320 x 56 and its
  // object is needed for the skipButton field, so it is put together here.
  GameObject& skip = e.CreateObject("SkipButton", &menu);
  {
    Button& b = skip.AddComponent<Button>();
    Centre(b, 0, 136, 320, 56);
    skip.AddComponent<Text>("Skip Level (" + std::to_string(GameOverMenuManager::kSkipPrice) + " gold)").rect = b.rect;
    b.AddListener(Call(results, &GameOverMenuManager::skipButtonClick));
  }
  skip.SetActive(false);
  results.skipButton = skip;
  GameObject& notSaved = Panel(e, menu, "NotSaved", false);
  Label(e, notSaved, "Text", GameOverMenuManager::kNotSavedText, 0, 290, 700);
  results.notSavedNotice = notSaved;

  // The best run: stars under the win picture, the level's best time beside the gold.
  BestRunPanel& best = screen.AddComponent<BestRunPanel>();
  // The stars hang from the shared menu and lie where FailUI shows its reason, so they have a
  // switch of their own and start hidden.
  best.stars = Label(e, menu, "Stars", "", 0, -40, 300, 60);
  best.stars->gameObject().SetActive(false);
  best.bestTime = Label(e, menu, "BestTime", "", 330, 30, 260);
  best.bestTime->gameObject().SetActive(false);
  GameObject& newBest = Panel(e, menu, "NewBest", false);
  Label(e, newBest, "Text", BestRunPanel::kNewBestText, 330, -25, 260);
  best.newBest = newBest;

  // The popups are children of the screen, not of the menu, so they can be open whether or not the
  // menu is active. The price comes from the same constant as the skip button's caption, which
  // keeps the two texts equal.
  GameObject& skipPopup = Popup(e, screen, "SkipUI",
                                "Skip this level for " + std::to_string(GameOverMenuManager::kSkipPrice) + " gold?");
  MakeButton(e, skipPopup, "YesButton", "Yes", -130, 60, Call(results, &GameOverMenuManager::skipLevelYesClick));
  MakeButton(e, skipPopup, "NoButton", "No", 130, 60, Call(results, &GameOverMenuManager::skipLevelNoClick));
  results.SkipUI = skipPopup;

  GameObject& rate = Popup(e, screen, "RateUsUI", "Enjoying the game? Rate us!");
  MakeButton(e, rate, "RateButton", "Rate", -250, 60, Call(results, &GameOverMenuManager::RateUSURL));
  MakeButton(e, rate, "NeverButton", "Never", 0, 60, Call(results, &GameOverMenuManager::NeverShoRateUS));
  MakeButton(e, rate, "CloseButton", "Later", 250, 60, Call(results, &GameOverMenuManager::closeRateUs));
  results.RateUsUI = rate;
  return results;
}

// The manager is given no widgets to keep here; the buttons' handlers are the only link made to
// it. The buttons are 60 high and 80 apart, which leaves gaps of 20.
PauseMenuManager& BuildPauseScreen(Engine& e, GameObject& canvas) {
  GameObject& screen = Panel(e, canvas, "PauseMenu", false);
  Backdrop(e, screen, "popup_backdrop");
  PauseMenuManager& pause = screen.AddComponent<PauseMenuManager>();
  Label(e, screen, "Title", "Paused", 0, -150);
  MakeButton(e, screen, "ResumeButton", "Resume", 0, -40, Call(pause, &PauseMenuManager::Resume));
  MakeButton(e, screen, "RetryButton", "Restart", 0, 40, Call(pause, &PauseMenuManager::Retry));
  MakeButton(e, screen, "ContinueButton", "Menu", 0, 120, Call(pause, &PauseMenuManager::Continue));
  return pause;
}

}  // namespace vg
