// The interactive host: screens with numbered buttons, and a number taps that button.
#include <gtest/gtest.h>

#include <sstream>

#include "app/DemoScene.h"
#include "app/HeadlessHost.h"
#include "app/ScriptRunner.h"

namespace vg {
namespace {

TEST(InteractiveHostTest, NumberTapsTheListedButton) {
  EngineSettings settings;
  settings.persistentDataPath = "/tmp";
  Engine engine(settings);
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  engine.LoadScene(kDemoSceneName);
  HeadlessHost host(engine, 1.0 / 60);
  host.Frames(1);
  std::istringstream in("1\nwait 1.1\n7\nquit\n");
  std::ostringstream out, err;
  ScriptRunner runner(host, out, err);
  EXPECT_EQ(runner.RunInteractive(in), 0);
  EXPECT_NE(out.str().find("[1] Demo/Ring"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Demo/Message: Delayed call ran 1 time(s)"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("no button 7"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace vg
