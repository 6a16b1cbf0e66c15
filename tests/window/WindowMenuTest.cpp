// The window host under a display (Xvfb with Mesa's software renderer in CI): the main
// menu's frame shows the title and every button, clicks at the drawn rectangles drive the
// menus through the garage to the level's start, the layout follows the window's size, and
// no frame raises a GL error. Skipped when no display is set.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/window/WindowHost.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
    Open(1280, 720);
  }
  void TearDown() override {
    if (window_) {
      EXPECT_EQ(window_->glErrorCount(), 0) << "first GL error " << window_->firstGlError();
    }
  }

  void Open(int width, int height) {
    window_.reset();
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    std::string whyNot;
    window_ = WindowHost::Open(game_.engine(), settings, whyNot);
    ASSERT_TRUE(window_) << whyNot;
    Frames(3);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) window_->Frame(1.0 / 60);
  }
  bool Shown(const std::string& path) {
    GameObject* o = game_.engine().Find(path);
    return o && o->activeInHierarchy();
  }
  // Clicks the middle of the object's drawn button, as a player would.
  void Click(const std::string& path) {
    GameObject* o = game_.engine().Find(path);
    ASSERT_TRUE(o && o->GetComponent<Button>()) << path << " is not a shown button";
    const Rect r = window_->PixelRect(*o->GetComponent<Button>());
    window_->PushClick(r.x + r.width / 2, r.y + r.height / 2);
    Frames(2);
    // VG_TEST_SCREENSHOTS=DIR keeps a picture after every click, to see what the test saw.
    if (const char* dir = std::getenv("VG_TEST_SCREENSHOTS"))
      window_->Screenshot(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          "-" + std::to_string(++shots_) + ".png");
  }
  int shots_ = 0;

  GameHarness game_;
  std::unique_ptr<WindowHost> window_;
};

// Share of the pixels inside r that differ from the same pixels of the background frame.
double Differs(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& background, int width,
               const Rect& r) {
  int differ = 0, total = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(frame[i + c] - background[i + c]);
      differ += d > 24;
      ++total;
    }
  return total ? static_cast<double>(differ) / total : 0;
}

TEST_F(WindowMenuTest, MainMenuFrameShowsTheTitleAndEveryButton) {
  const std::vector<std::uint8_t> frame = window_->ReadPixels();
  // The same window with the canvas hidden is the background the widgets stand out from.
  GameObject* canvas = game_.engine().Find("Canvas");
  ASSERT_TRUE(canvas);
  canvas->SetActive(false);
  const std::vector<std::uint8_t> background = window_->ReadPixels();
  canvas->SetActive(true);
  const int w = window_->pixelWidth();

  const Text* title = game_.engine().Find("Canvas/MainMenu/Title")->GetComponent<Text>();
  EXPECT_GT(Differs(frame, background, w, window_->PixelRect(*title)), 0.02) << "the title is not drawn";
  const std::vector<Button*> buttons = game_.engine().Find("Canvas/MainMenu")->GetComponentsInChildren<Button>();
  ASSERT_GE(buttons.size(), 10u);
  for (const Button* b : buttons)
    EXPECT_GT(Differs(frame, background, w, window_->PixelRect(*b)), 0.5) << b->gameObject().Path();
}

// A held press darkens a button, a disabled button is grey, and an open popup dims the
// screen around its card.
TEST_F(WindowMenuTest, PressedDisabledAndCoveredButtonsLookDifferent) {
  Button* play = game_.engine().Find("Canvas/MainMenu/PlayButton")->GetComponent<Button>();
  const Rect r = window_->PixelRect(*play);
  // Near the button's right edge: the face, not the label, and outside any popup's card.
  const int x = static_cast<int>(r.x + r.width - 6 * window_->canvas().scale), y = static_cast<int>(r.y + r.height / 2);
  auto pixel = [&](const std::vector<std::uint8_t>& f) {
    const std::size_t i = (static_cast<std::size_t>(y) * window_->pixelWidth() + x) * 4;
    return std::array<int, 3>{f[i], f[i + 1], f[i + 2]};
  };
  auto brightness = [](std::array<int, 3> c) { return c[0] + c[1] + c[2]; };
  const auto normal = pixel(window_->ReadPixels());

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = x;
  down.button.y = y;
  SDL_PushEvent(&down);
  Frames(1);
  const auto pressed = pixel(window_->ReadPixels());
  EXPECT_LT(brightness(pressed), brightness(normal) - 60) << "a held press does not show";
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  up.button.x = 0;  // released elsewhere: no click
  up.button.y = 0;
  SDL_PushEvent(&up);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/MainMenu"));

  play->interactable = false;
  const auto disabled = pixel(window_->ReadPixels());
  EXPECT_LT(std::abs(disabled[0] - disabled[2]), 40) << "a disabled button is not grey";
  EXPECT_GT(std::abs(disabled[0] - normal[0]) + std::abs(disabled[2] - normal[2]), 60);
  play->interactable = true;

  Click("Canvas/MainMenu/SettingsButton");
  ASSERT_TRUE(Shown("Canvas/SettingsPopup"));
  const auto covered = pixel(window_->ReadPixels());
  EXPECT_LT(brightness(covered), brightness(normal) / 2) << "the popup does not dim the screen under it";
}

// A video from the stand-in network covers the whole window above the menus and takes the
// taps until it closes after its time.
TEST_F(WindowMenuTest, AnOpenAdCoversTheWindowAndTakesTheTaps) {
  Frames(90);  // the network loads its video
  Click("Canvas/MainMenu/FreeGoldButton");
  ASSERT_TRUE(Shown("Canvas/FreeGoldPopup"));
  Click("Canvas/FreeGoldPopup/WatchButton");
  ASSERT_TRUE(Shown("AdNetwork/Overlay")) << "no advertisement opened";
  const std::vector<std::uint8_t> frame = window_->ReadPixels();
  const std::uint8_t* corner = &frame[0];
  const std::size_t mid = (static_cast<std::size_t>(window_->pixelHeight() - 2) * window_->pixelWidth() +
                           window_->pixelWidth() / 2) * 4;
  // The overlay's own dark violet, at a corner and along the bottom: nothing of the menu shows.
  for (const std::uint8_t* p : {corner, &frame[mid]}) EXPECT_GT(p[2], p[1] + 8) << "the advertisement does not cover";
  // The topmost button under it (the popup's close, or Play once the popup went) gets nothing.
  const bool popupOpen = Shown("Canvas/FreeGoldPopup");
  const std::string under = popupOpen ? "Canvas/FreeGoldPopup/CloseButton" : "Canvas/MainMenu/PlayButton";
  const Rect r = window_->PixelRect(*game_.engine().Find(under)->GetComponent<Button>());
  window_->PushClick(r.x + r.width / 2, r.y + r.height / 2);
  Frames(2);
  EXPECT_EQ(Shown("Canvas/FreeGoldPopup"), popupOpen) << under << " took a tap through the advertisement";
  EXPECT_FALSE(Shown("Canvas/ModeSelection")) << under << " took a tap through the advertisement";
  Frames(3 * 60);
  EXPECT_FALSE(Shown("AdNetwork/Overlay")) << "the advertisement does not close after its time";
}

// In the settings popup a click flips the sound toggle, and a press dragged along the
// sensitivity slider's track sets its value from where the pointer is.
TEST_F(WindowMenuTest, ToggleFlipsOnAClickAndTheSliderFollowsADrag) {
  Click("Canvas/MainMenu/SettingsButton");
  Toggle* sound = game_.engine().Find("Canvas/SettingsPopup/SoundToggle")->GetComponent<Toggle>();
  Slider* slider = game_.engine().Find("Canvas/SettingsPopup/Sensitivity")->GetComponent<Slider>();
  ASSERT_TRUE(sound && slider);
  const bool wasOn = sound->isOn();
  const Rect t = window_->PixelRect(*sound);
  window_->PushClick(t.x + t.width / 2, t.y + t.height / 2);
  Frames(2);
  EXPECT_NE(sound->isOn(), wasOn);

  // The track takes the right half of the slider's rectangle: down near its left end, then
  // dragged to its right end.
  const Rect r = window_->PixelRect(*slider);
  const float y = r.y + r.height / 2;
  auto push = [&](Uint32 type, float x, bool held) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(x);
      e.motion.y = static_cast<Sint32>(y);
      e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<Sint32>(x);
      e.button.y = static_cast<Sint32>(y);
    }
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEBUTTONDOWN, r.x + r.width * 0.49f, true);
  Frames(1);
  EXPECT_NEAR(slider->value(), slider->minValue, (slider->maxValue - slider->minValue) * 0.05f);
  push(SDL_MOUSEMOTION, r.x + r.width * 0.99f, true);
  push(SDL_MOUSEBUTTONUP, r.x + r.width * 0.99f, false);
  Frames(1);
  EXPECT_NEAR(slider->value(), slider->maxValue, (slider->maxValue - slider->minValue) * 0.05f);
}

TEST_F(WindowMenuTest, ClickAtPlayOpensTheModeScreen) {
  ASSERT_TRUE(Shown("Canvas/MainMenu"));
  Click("Canvas/MainMenu/PlayButton");
  EXPECT_TRUE(Shown("Canvas/ModeSelection"));
  EXPECT_FALSE(Shown("Canvas/MainMenu"));
  // A click on empty canvas does nothing; Escape is the back key.
  window_->PushClick(4, static_cast<float>(window_->pixelHeight()) / 2);
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/ModeSelection"));
  window_->PushKey(SDLK_ESCAPE, true);
  window_->PushKey(SDLK_ESCAPE, false);
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(WindowMenuTest, ClicksThroughTheGarageStartTheLevel) {
  Click("Canvas/MainMenu/PlayButton");
  Click("Canvas/ModeSelection/LevelsButton");
  ASSERT_TRUE(Shown("Canvas/EnvironmentSelection"));
  // (An environment button loads its level scene at once; the level grid goes through the garage.)
  Click("Canvas/EnvironmentSelection/LevelGrid/Level1");
  ASSERT_TRUE(Shown("Canvas/Garage"));
  Click("Canvas/Garage/StartButton");
  Frames(30);
  EXPECT_EQ(game_.engine().activeSceneName(), "Car_Stunt_Levels");
}

// In level 1: the track stands out over a good share of the frame (the same frame with the
// level's track pieces hidden differs there), and the arrow keys held for a second drive the
// player's car: throttle and steering reach its controls and its drive.
TEST_F(WindowMenuTest, LevelShowsTheTrackAndHeldKeysDriveTheCar) {
  Click("Canvas/MainMenu/PlayButton");
  Click("Canvas/ModeSelection/LevelsButton");
  Click("Canvas/EnvironmentSelection/LevelGrid/Level1");
  Click("Canvas/Garage/StartButton");
  Frames(30);
  ASSERT_EQ(game_.engine().activeSceneName(), "Car_Stunt_Levels");
  Frames(6 * 60);  // the mission notice and the start countdown
  if (const char* dir = std::getenv("VG_TEST_SCREENSHOTS")) window_->Screenshot(std::string(dir) + "/level.png");

  GameObject* track = game_.engine().Find("Levels/Level1/Track");
  ASSERT_TRUE(track) << "no track for level 1";
  const std::vector<std::uint8_t> frame = window_->ReadPixels();
  track->SetActive(false);
  const std::vector<std::uint8_t> without = window_->ReadPixels();
  track->SetActive(true);
  const Rect whole{0, 0, static_cast<float>(window_->pixelWidth()), static_cast<float>(window_->pixelHeight())};
  const double share = Differs(frame, without, window_->pixelWidth(), whole);
  EXPECT_GT(share, 0.08) << "the track covers too little of the frame";
  EXPECT_LT(share, 0.95);

  // Keys held through the window reach the player's car as its driving controls.
  GameObject* player = game_.engine().FindWithTag("Player");
  ASSERT_TRUE(player);
  CarController* car = player->GetComponent<CarController>();
  ASSERT_TRUE(car);
  const Vector3 before = player->position();
  window_->PushKey(SDLK_UP, true);
  window_->PushKey(SDLK_LEFT, true);
  Frames(60);
  EXPECT_FLOAT_EQ(car->controls.throttle, 1);
  EXPECT_LT(car->controls.steer, 0);
  EXPECT_GT(car->lastOutput.motorTorque, 0);
  EXPECT_LT(car->lastOutput.steerAngle, 0);
  if (player->GetComponentInChildren<Rigidbody>()) {
    // Once the car is a simulated body, a second of throttle moves it.
    const Vector3 moved = player->position() - before;
    EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 1.0f) << "the car did not move under the key";
  }
  window_->PushKey(SDLK_UP, false);
  window_->PushKey(SDLK_LEFT, false);
  Frames(2);
  EXPECT_FLOAT_EQ(car->controls.throttle, 0);
  if (const char* dir = std::getenv("VG_TEST_SCREENSHOTS")) window_->Screenshot(std::string(dir) + "/driving.png");
}

TEST_F(WindowMenuTest, LayoutKeepsTheCornersAndScalesWithTheWindow) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1600, 720}, std::pair{960, 720}}) {
    Open(w, h);
    ASSERT_EQ(window_->pixelWidth(), w);
    const float scale = window_->canvas().scale;
    EXPECT_FLOAT_EQ(scale, std::min(w / 1280.0f, h / 720.0f));
    const Rect play = window_->PixelRect(*game_.engine().Find("Canvas/MainMenu/PlayButton")->GetComponent<Button>());
    EXPECT_NEAR(play.x + play.width, w - 24 * scale, 1) << w << "x" << h;  // the bottom-right corner
    EXPECT_NEAR(play.y + play.height, h - 24 * scale, 1);
    const Rect settings =
        window_->PixelRect(*game_.engine().Find("Canvas/MainMenu/SettingsButton")->GetComponent<Button>());
    EXPECT_NEAR(settings.x, 24 * scale, 1);  // the bottom-left corner
    Click("Canvas/MainMenu/SettingsButton");
    EXPECT_TRUE(Shown("Canvas/SettingsPopup")) << w << "x" << h;
    Click("Canvas/SettingsPopup/CloseButton");
    EXPECT_FALSE(Shown("Canvas/SettingsPopup"));
  }
}

// A paragraph breaks into lines inside its popup's card instead of shrinking into one line
// that runs off it: outside the card the privacy popup looks the same with its text hidden.
TEST_F(WindowMenuTest, AParagraphStaysInsideItsCard) {
  MainMenuManager::Instance->showSubMenu(SubMenuNames::PRIVACY_POLICY);
  Frames(2);
  const std::vector<std::uint8_t> policy = window_->ReadPixels();
  GameObject* popup = game_.engine().Find("Canvas/PrivacyPolicyPopup");
  ASSERT_TRUE(popup);
  GameObject* paragraph = popup->Find("PolicyText");
  paragraph->SetActive(false);
  Frames(1);
  const std::vector<std::uint8_t> without = window_->ReadPixels();
  paragraph->SetActive(true);
  const Rect card = window_->PixelRect(*popup->Find("Card")->GetComponent<Image>());
  const int w = window_->pixelWidth(), h = window_->pixelHeight();
  EXPECT_EQ(Differs(policy, without, w, {0, 0, card.x - 2, static_cast<float>(h)}), 0) << "left of the card";
  EXPECT_EQ(Differs(policy, without, w, {card.x + card.width + 2, 0, w - card.x - card.width - 2, static_cast<float>(h)}),
            0)
      << "right of the card";
  // The text is drawn, large enough to read: its lines cover a good part of its rectangle.
  const Rect text = window_->PixelRect(*paragraph->GetComponent<Text>());
  EXPECT_GT(Differs(policy, without, w, text), 0.05);
}

// The garage draws the car on show as a picture, and the picture changes with the car.
TEST_F(WindowMenuTest, GarageDrawsTheCarOnShow) {
  MainMenuManager::Instance->showMenu(MenuNames::VEHICLE_MENU);
  Frames(2);
  GameObject* showroom = game_.engine().Find("Canvas/Garage/Showroom");
  ASSERT_TRUE(showroom);
  const Rect picture = window_->PixelRect(*game_.engine().Find("Canvas/Garage/Showroom/Car1")->GetComponent<Image>());
  const std::vector<std::uint8_t> car1 = window_->ReadPixels();
  showroom->SetActive(false);
  Frames(1);
  const std::vector<std::uint8_t> empty = window_->ReadPixels();
  showroom->SetActive(true);
  const int w = window_->pixelWidth();
  EXPECT_GT(Differs(car1, empty, w, picture), 0.2) << "no car in the showroom";

  Click("Canvas/Garage/NextButton");
  Frames(120);  // the first car drives off before the next one shows
  EXPECT_GT(Differs(window_->ReadPixels(), car1, w, picture), 0.05) << "car 2 looks like car 1";
}

// The 3D scene: a ground and a ramp seen through the main camera fill the lower part of the
// frame with lit, shaded faces; a box behind the camera is not drawn.
TEST_F(WindowMenuTest, BoxesAreDrawnThroughTheMainCamera) {
  game_.engine().RegisterScene("boxes", [](Engine& e) {
    GameObject& ground = e.CreateObject("Ground");
    ground.AddComponent<BoxCollider>().size = {200, 1, 200};
    ground.AddComponent<Renderer>().material = "ground";
    GameObject& ramp = e.CreateObject("Ramp");
    ramp.SetPosition({0, 1, 12});
    ramp.SetRotation(Quaternion::Euler(-15, 30, 0));
    ramp.AddComponent<BoxCollider>().size = {4, 1, 8};
    ramp.AddComponent<Renderer>().material = "deck";
    GameObject& other = e.CreateObject("OtherCamera");
    other.SetPosition({0, 50, -40});
    other.AddComponent<Camera>();  // not the main camera: not the one that draws
    GameObject& cam = e.CreateObject("Main");
    cam.tag = "MainCamera";
    cam.SetPosition({0, 4, -6});
    cam.SetRotation(Quaternion::Euler(15, 0, 0));
    cam.AddComponent<Camera>();
  });
  game_.engine().LoadScene("boxes");
  Frames(2);
  if (const char* dir = std::getenv("VG_TEST_SCREENSHOTS")) window_->Screenshot(std::string(dir) + "/boxes.png");
  const std::vector<std::uint8_t> frame = window_->ReadPixels();
  const int w = window_->pixelWidth(), h = window_->pixelHeight();
  auto at = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * w + x) * 4]; };
  // The sky above the horizon, the ground below it, the ramp beyond the camera's feet.
  const std::uint8_t* sky = at(w / 2, 2);
  const std::uint8_t* ground = at(w / 8, h - 4);
  int differ = 0;
  for (int c = 0; c < 3; ++c) differ += std::abs(sky[c] - ground[c]);
  EXPECT_GT(differ, 60) << "the ground is not drawn";
  int lower = 0, total = 0;
  for (int y = h / 2 + h / 10; y < h; y += 4)
    for (int x = 0; x < w; x += 4, ++total) {
      const std::uint8_t* p = at(x, y);
      lower += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 30;
    }
  EXPECT_GT(lower, total * 9 / 10) << "the ground fills the lower half";
  const std::uint8_t* rampPixel = at(w / 2, h * 2 / 5);
  int rampDiff = 0;
  for (int c = 0; c < 3; ++c) rampDiff += std::abs(rampPixel[c] - ground[c]);
  EXPECT_GT(rampDiff, 30) << "the ramp stands out from the ground";
}

// Through the binary: the screenshot option writes a PNG of the window's size.
TEST(WindowBinaryTest, ScreenshotWritesAPngOfTheWindow) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display";
  TempDir dir;
  const std::string png = dir.path() + "/menu.png";
  const HostRun run =
      RunHostBinary("--data-dir " + dir.path() + "/data --screenshot " + png + " --frames 3 --size 640x360");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(png, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  ASSERT_TRUE(in) << "no PNG written";
  EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 360);
}

// A screenshot that cannot be written says so with the path escaped, as every log line is.
TEST(WindowBinaryTest, AnUnwritableScreenshotPathIsReportedEscaped) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display";
  TempDir dir;
  const HostRun run = RunHostBinary("--data-dir " + dir.path() + "/data --screenshot '" + dir.path() +
                                    "/missing/a\x1b[2Jb.png' --frames 2 --size 320x180");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("/missing/a\\x1b[2Jb.png"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "a raw escape byte reached the terminal";
}

// A shell command's standard output and error, with its exit code appended as "exit=N".
std::string RunShell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1; echo exit=$?").c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

// Without a display (this test clears it), the window says why in one line and the run
// goes on in the terminal host.
TEST(WindowBinaryTest, WithoutADisplayTheRunFallsBackWithTheReason) {
  TempDir dir;
  const std::string host = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + VG_HOST_BINARY + " --data-dir " +
                           dir.path();
  std::string out = RunShell(host + " --window < /dev/null");
  EXPECT_NE(out.find("vertigrade: no window: no usable display"), std::string::npos) << out;
  EXPECT_NE(out.find("; using the terminal host\nexit=0"), std::string::npos) << out;
}

}  // namespace
}  // namespace vg::test
