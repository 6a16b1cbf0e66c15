// Scripts in the window: level 1 driven by a script, drawn every frame on the virtual clock,
// with screenshots at three moments (standing at the start, driving, braking hard) in which
// the car's wheels are drawn as their own meshes; and through the binary, --window --script
// writes each screenshot the script asks for. The driving controls show symbols, and a
// braking car leaves marks and smoke. Skipped when no display is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/ScriptRunner.h"
#include "app/window/WindowHost.h"
#include "app/window/WindowRun.h"
#include "content/ContentLoader.h"
#include "platform/vehicle/MobileControls.h"
#include "support/GameHarness.h"
#include "window/ScriptedWindow.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Width and height from a PNG file's header; zeros when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(WindowScriptTest, OpponentsAreDrawnAsShapedCarsOnTheirWheels) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  HostOptions options;
  options.runEnvironment = 1;
  options.runLevel = 13;
  options.opponents = true;
  ScriptedWindow run(options);
  ASSERT_TRUE(run.window) << run.whyNot;
  WindowHost& window = *run.window;
  ScriptRunner& runner = run.runner;
  const std::ostringstream& err = run.err;
  ASSERT_EQ(runner.Execute("wait 2"), CommandOutcome::Ok) << err.str();
  // Every car, the player's and each opponent's, gets a car body and four wheels, not a box.
  const std::size_t cars = window.scene().shapedCarCount();
  EXPECT_GE(cars, 2u) << "the opponents are not drawn as cars";
  EXPECT_GE(window.scene().wheelCount(), 4 * cars);
}

// In the hood view the car's body is not drawn (it would fill the screen); every other view
// draws it again.
TEST(WindowScriptTest, TheHoodViewLeavesTheCarBodyUndrawn) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  HostOptions options;
  options.runEnvironment = 1;
  options.runLevel = 1;
  ScriptedWindow run(options);
  ASSERT_TRUE(run.window) << run.whyNot;
  WindowHost& window = *run.window;
  ScriptRunner& runner = run.runner;
  ASSERT_EQ(runner.Execute("wait 1"), CommandOutcome::Ok) << run.err.str();
  EXPECT_EQ(window.scene().shapedCarCount(), 1u);
  for (const char* view : {"FPS", "WHEEL"}) {
    SCOPED_TRACE(view);
    ASSERT_EQ(runner.Execute("press camera"), CommandOutcome::Ok) << run.err.str();
    ASSERT_EQ(runner.Execute("frames 2"), CommandOutcome::Ok) << run.err.str();
    ASSERT_EQ(runner.Execute(std::string("expect vehicle.camera == \"") + view + "\""), CommandOutcome::Ok) << run.err.str();
    EXPECT_EQ(window.scene().shapedCarCount(), std::string(view) == "FPS" ? 0u : 1u);
    EXPECT_GE(window.scene().wheelCount(), 4u);
  }
}

TEST(WindowScriptTest, LevelOneScriptShowsTheWheelsAtThreeMomentsAndTheControlsAsSymbols) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  HostOptions options;
  options.runEnvironment = 1;
  options.runLevel = 1;
  ScriptedWindow run(options);
  ASSERT_TRUE(run.window) << run.whyNot;
  GameHarness& game = run.game;
  WindowHost& window = *run.window;
  ScriptRunner& runner = run.runner;
  const std::ostringstream& err = run.err;
  TempDir dir;

  const struct {
    const char* moment;
    std::vector<const char*> lines;
  } moments[] = {
      {"start", {"wait 5"}},
      {"driving", {"autodrive on", "wait 6"}},
      {"braking", {"autodrive off", "hold brake 1", "hold steer 1", "wait 0.5"}},
  };
  for (const auto& m : moments) {
    for (const char* line : m.lines) ASSERT_EQ(runner.Execute(line), CommandOutcome::Ok) << line << "\n" << err.str();
    const std::string png = dir.path() + "/" + m.moment + ".png";
    ASSERT_EQ(runner.Execute("screenshot " + png), CommandOutcome::Ok) << err.str();
    EXPECT_EQ(PngSize(png), std::make_pair(window.pixelWidth(), window.pixelHeight())) << m.moment;
    if (const char* keep = std::getenv("VG_TEST_SCREENSHOTS")) window.Screenshot(std::string(keep) + "/" + m.moment + ".png");

    // The player's four wheels are drawn, and the picture shows them (some hundreds of pixels
    // from behind the car).
    EXPECT_GE(window.scene().wheelCount(), 4u) << m.moment;
    const std::vector<std::uint8_t> with = window.ReadPixels();
    window.scene().drawWheels = false;
    const std::vector<std::uint8_t> without = window.ReadPixels();
    window.scene().drawWheels = true;
    EXPECT_GT(Differs(with, without), 0.0005) << m.moment << ": the wheels are not to be seen";
  }

  // The driving controls show symbols, not their sprites' names: the two arrows mirror each
  // other, and the pedals are told apart by colour (gas green, brake red).
  const MobileControls* controls = game.engine().FindObjectOfType<MobileControls>();
  ASSERT_TRUE(controls && controls->leftArrow && controls->rightArrow && controls->gasPedal && controls->brakePedal);
  const std::vector<std::uint8_t> frame = window.ReadPixels();
  const int w = window.pixelWidth();
  auto at = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * w + x) * 4]; };
  const Rect left = window.PixelRect(*controls->leftArrow), right = window.PixelRect(*controls->rightArrow);
  int ink = 0, mirrored = 0, total = 0;
  for (int y = 0; y < static_cast<int>(left.height); ++y)
    for (int x = 0; x < static_cast<int>(left.width); ++x, ++total) {
      const std::uint8_t* l = at(static_cast<int>(left.x) + x, static_cast<int>(left.y) + y);
      const std::uint8_t* r = at(static_cast<int>(right.x + right.width) - 1 - x, static_cast<int>(right.y) + y);
      const bool lInk = l[0] > 220 && l[1] > 220 && l[2] > 220, rInk = r[0] > 220 && r[1] > 220 && r[2] > 220;
      ink += lInk;
      mirrored += lInk == rInk;
    }
  EXPECT_GT(ink, total / 10) << "the left arrow has no symbol";
  EXPECT_GT(mirrored, total * 97 / 100) << "the arrows do not mirror each other";
  auto centre = [&](const Image& img) {
    const Rect r = window.PixelRect(img);
    return at(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2 + 4));
  };
  const std::uint8_t* gas = centre(*controls->gasPedal);
  const std::uint8_t* brake = centre(*controls->brakePedal);
  EXPECT_GT(gas[1], gas[0] + 40) << "the gas pedal is green";
  EXPECT_GT(brake[0], brake[1] + 40) << "the brake pedal is red";

  game.host().SetFrameObserver({});
  EXPECT_EQ(window.glErrorCount(), 0) << "first GL error " << window.firstGlError();
}

// A hard handbrake turn and a brake in the vehicle lab: the marks behind the car are drawn
// (the frame changes without the meshes) and the sliding tyres smoke.
TEST(WindowScriptTest, BrakingCarLeavesVisibleMarksAndSmoke) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  HostOptions options;
  options.scene = "vehicle-lab";
  ScriptedWindow run(options);
  ASSERT_TRUE(run.window) << run.whyNot;
  GameHarness& game = run.game;
  WindowHost& window = *run.window;
  ScriptRunner& runner = run.runner;
  const std::ostringstream& err = run.err;
  for (const char* line : {"wait 1", "hold throttle 1", "wait 4", "hold handbrake 1", "hold steer 1", "wait 0.8",
                           "release all", "hold brake 1", "wait 0.5"})
    ASSERT_EQ(runner.Execute(line), CommandOutcome::Ok) << line << "\n" << err.str();
  if (const char* keep = std::getenv("VG_TEST_SCREENSHOTS")) window.Screenshot(std::string(keep) + "/marks.png");
  EXPECT_GT(window.scene().particleCount(), 10u) << "the sliding tyres do not smoke";
  const std::vector<std::uint8_t> with = window.ReadPixels();
  window.scene().drawMeshes = false;
  const std::vector<std::uint8_t> without = window.ReadPixels();
  window.scene().drawMeshes = true;
  EXPECT_GT(Differs(with, without), 0.005) << "no marks to be seen behind the car";
  game.host().SetFrameObserver({});
  EXPECT_EQ(window.glErrorCount(), 0) << "first GL error " << window.firstGlError();
}

TEST(WindowScriptTest, BinaryRunsTheScriptInTheWindowAndWritesItsScreenshots) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display";
  TempDir dir;
  const std::string script = "wait 1\nscreenshot " + dir.path() + "/a.png\ntap PlayButton\nframes 2\nscreenshot " +
                             dir.path() + "/b.png\nexpect scene == \"UIScene\"\n";
  const HostRun run = RunHostScript(dir.path(), "--window --size 640x360", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(dir.path() + "/a.png"), std::make_pair(640, 360));
  EXPECT_EQ(PngSize(dir.path() + "/b.png"), std::make_pair(640, 360));
  // A screenshot that cannot be written fails the script at its line.
  const HostRun bad = RunHostScript(dir.path(), "--window --size 320x180", "screenshot " + dir.path() + "/no/such/dir/x.png\n");
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("line 1: screenshot:"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace vg::test
