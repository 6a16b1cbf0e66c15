// Skid marks in the window: after a hard stop (foot brake and handbrake) in the vehicle lab
// the marks behind the car show: the picture changes when their mesh is hidden.
// Skipped when no display is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/ScriptRunner.h"
#include "app/window/WindowHost.h"
#include "app/window/WindowRun.h"
#include "content/ContentLoader.h"
#include "platform/engine/DynamicMesh.h"
#include "support/GameHarness.h"
#include "window/ScriptedWindow.h"
#include "world/skidmarks/VelkSkidmarks.h"

namespace vg::test {
namespace {

TEST(SkidmarkWindowTest, TheMarksBehindABrakingCarAreToBeSeen) {
  if (!HaveDisplay()) GTEST_SKIP() << "skipped: no display (the window tests run under Xvfb)";
  HostOptions options;
  options.scene = "vehicle-lab";
  ScriptedWindow run(options);
  ASSERT_TRUE(run.window) << run.whyNot;
  GameHarness& game = run.game;
  WindowHost& window = *run.window;
  ScriptRunner& runner = run.runner;
  const std::ostringstream& err = run.err;
  for (const char* line : {"wait 1", "hold throttle 1", "wait 5", "release all", "hold brake 1",
                           "hold handbrake 1", "wait 1.2",
                           "expect skidmarks.quads > 20"})
    ASSERT_EQ(runner.Execute(line), CommandOutcome::Ok) << line << "\n" << err.str();
  if (const char* keep = std::getenv("VG_TEST_SCREENSHOTS")) window.Screenshot(std::string(keep) + "/skidmarks.png");

  const VelkSkidmarks* marks = game.engine().FindObjectOfType<VelkSkidmarks>();
  ASSERT_TRUE(marks);
  DynamicMesh* mesh = marks->gameObject().GetComponent<DynamicMesh>();
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->WellFormed());
  const std::vector<std::uint8_t> with = window.ReadPixels();
  mesh->setEnabled(false);
  const std::vector<std::uint8_t> without = window.ReadPixels();
  mesh->setEnabled(true);
  EXPECT_GT(Differs(with, without), 0.002) << "the skid marks are not to be seen";
  game.host().SetFrameObserver({});
  EXPECT_EQ(window.glErrorCount(), 0) << "first GL error " << window.firstGlError();
}

}  // namespace
}  // namespace vg::test
