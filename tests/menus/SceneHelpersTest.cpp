// The small scene components: blinking widgets in game time, self-hiding objects, and the
// back-key handlers of other scenes.
#include <gtest/gtest.h>

#include "level/BackController.h"
#include "menus/BlinkImage.h"
#include "menus/BlinkText.h"
#include "menus/MenuManager.h"
#include "menus/OnBack.h"
#include "menus/SelfDecativator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vg::test {
namespace {

// Steps small scene components through engine frames and watches what they do to their objects and
// to the scene. Each test registers a scene that builds the component, loads it and runs one frame
// before the first check. Times are placed clearly before and after each deadline, so rounding by
// a frame does not decide the result. Key presses are queued on the input and take effect in the
// frame that follows.
constexpr double kFrame = 0.01;

void RunFor(Engine& e, double seconds) {
  // The margin keeps rounding in the repeated sum from adding an extra frame.
  for (double t = 0; t < seconds - 1e-9; t += kFrame) e.RunFrame(kFrame);
}

// Both blinkers: shown for 0.3 s, hidden for 0.3 s, restarted on each activation, frozen at time scale 0.
template <class Blinker, class Widget>
void CheckBlink() {
  Engine e;
  GameObject* holder = nullptr;
  Widget* widget = nullptr;
  e.RegisterScene("s", [&](Engine& en) {
    holder = &en.CreateObject("Blinker");
    widget = &holder->AddComponent<Widget>();
    // Starts disabled, so the first check can succeed only if the blinker has enabled it.
    widget->setEnabled(false);
    holder->AddComponent<Blinker>().flashingText = *widget;
  });
  e.LoadScene("s");
  e.RunFrame(kFrame);
  EXPECT_TRUE(widget->enabled());  // enabled at once on activation
  // Counting the first frame, the checks fall at 0.26 s (shown), 0.36 s (hidden) and 0.66 s (shown
  // again), each a few frames away from a switch at 0.3 or 0.6 s.
  RunFor(e, 0.25);
  EXPECT_TRUE(widget->enabled());
  RunFor(e, 0.1);
  EXPECT_FALSE(widget->enabled());
  RunFor(e, 0.3);
  EXPECT_TRUE(widget->enabled());

  e.SetTimeScale(0);
  const bool frozen = widget->enabled();
  RunFor(e, 2.0);
  EXPECT_EQ(widget->enabled(), frozen);
  e.SetTimeScale(1);

  holder->SetActive(false);
  // Set by hand to a known state, so being enabled later would mean the routine was still running.
  widget->setEnabled(false);
  RunFor(e, 1.0);
  EXPECT_FALSE(widget->enabled());  // the routine stopped with the object
  holder->SetActive(true);
  // No frame has run since the activation: the widget is enabled within SetActive itself.
  EXPECT_TRUE(widget->enabled());
}

TEST(SceneHelpersTest, BlinkImageAndBlinkTextBlinkInGameTime) {
  CheckBlink<BlinkImage, Image>();
  CheckBlink<BlinkText, Text>();
}

TEST(SceneHelpersTest, SelfDecativatorHidesItsObjectAfterItsTimeOnEveryActivation) {
  Engine e;
  GameObject* notice = nullptr;
  e.RegisterScene("s", [&](Engine& en) {
    notice = &en.CreateObject("Notice");
    notice->AddComponent<SelfDecativator>().deactiveTime = 0.5f;
    // Keeps the component's own deactiveTime, which the end of the test measures.
    en.CreateObject("Default").AddComponent<SelfDecativator>();
  });
  e.LoadScene("s");
  e.RunFrame(kFrame);
  // The checks fall at 0.46 s and 0.56 s, on either side of the 0.5 s limit.
  RunFor(e, 0.45);
  EXPECT_TRUE(notice->activeSelf());
  RunFor(e, 0.1);
  EXPECT_FALSE(notice->activeSelf());
  notice->SetActive(true);
  // The wait starts from zero on reactivation, so the object hides a second time.
  RunFor(e, 0.55);
  EXPECT_FALSE(notice->activeSelf());
  // The default waits 10 s.
  GameObject* other = e.Find("Default");
  ASSERT_NE(other, nullptr);
  // 1.11 s have passed since loading, so this reaches 9.61 s, and the next second 10.61 s.
  RunFor(e, 8.5);
  EXPECT_TRUE(other->activeSelf());
  RunFor(e, 1.0);
  EXPECT_FALSE(other->activeSelf());
}

TEST(SceneHelpersTest, OnBackHidesItsTargetWhenShownAndQuitsOnBack) {
  Engine e;
  GameObject* target = nullptr;
  e.RegisterScene("s", [&](Engine& en) {
    target = &en.CreateObject("Behind");
    en.CreateObject("Front").AddComponent<OnBack>().back = *target;
  });
  e.LoadScene("s");
  // The target is hidden by now without a key press, while quitting still waits for one.
  e.RunFrame(kFrame);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_FALSE(e.quitRequested());
  e.input().PressKey(KeyCode::Escape);
  e.RunFrame(kFrame);
  EXPECT_TRUE(e.quitRequested());
}

TEST(SceneHelpersTest, MenuManagerQuitsOnBackAndItsTrackButtonsAskForTheirScenes) {
  Engine e;
  MenuManager* menu = nullptr;
  // Race_Track_01 is registered below but no scene for the bike button is, which gives one button
  // that fails and one that works.
  e.RegisterScene("s", [&](Engine& en) { menu = &en.CreateObject("Menu").AddComponent<MenuManager>(); });
  e.RegisterScene("Race_Track_01", [](Engine& en) { en.CreateObject("Track1"); });
  e.LoadScene("s");
  e.RunFrame(kFrame);
  menu->playBikeScene();  // not part of this build: logged, nothing changes
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeSceneName(), "s");
  ASSERT_FALSE(e.log().entries().empty());
  EXPECT_EQ(e.log().entries().back().level, LogLevel::Error);
  e.input().PressKey(KeyCode::Escape);
  e.RunFrame(kFrame);
  EXPECT_TRUE(e.quitRequested());
  // A quit is just a request to the engine: frames still run after it, so the second button can be
  // tested in the same scene.
  menu->playCarScene();
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeSceneName(), "Race_Track_01");
}

TEST(SceneHelpersTest, BackControllerReturnsToTheMenuScene) {
  Engine e;
  e.RegisterScene("level", [](Engine& en) { en.CreateObject("Back").AddComponent<BackController>(); });
  e.RegisterScene("UIScene", [](Engine& en) { en.CreateObject("Menu"); });
  e.LoadScene("level");
  e.RunFrame(kFrame);
  // A second frame without a key shows that the component does not leave the level by itself.
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeSceneName(), "level");
  e.input().PressKey(KeyCode::Escape);
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeSceneName(), "UIScene");
}

}  // namespace
}  // namespace vg::test
