// The interactive host: screens with numbered buttons, a number taps that button, on the
// wall clock the game goes on while the player has typed nothing, and an endless line is
// refused without stopping the session.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "app/commands/ScriptRunner.h"
#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "app/labs/DemoScene.h"
#include "support/TempDir.h"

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

// While the terminal is silent, frames run on the wall clock: an advertisement that takes
// 0.2 s to load is ready when the player looks a second later, though no command ran a
// frame. (The margin is wide so that a loaded machine cannot make it fail.)
TEST(InteractiveHostTest, OnTheWallClockTheGameGoesOnWhileThePlayerTypesNothing) {
  test::TempDir dir;
  EngineSettings settings;
  settings.persistentDataPath = dir.path();
  Engine engine(settings);
  HeadlessHost host(engine, 1.0 / 60, HostClock::Wall);
  HostOptions options;
  options.ads = {"load_seconds=0.2"};
  const GameSetupResult setup = InstallGame(engine, host, options);
  ASSERT_TRUE(setup.ok) << setup.error;
  engine.LoadScene(setup.startScene);
  host.Frames(1);
  ASSERT_FALSE(host.State()["ads"]["videoReady"].get<bool>());

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread player([w = fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const char typed[] = "expect ads.videoReady == true\nquit\n";
    EXPECT_EQ(write(w, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    close(w);
  });
  std::ostringstream out, err;
  ScriptRunner runner(host, out, err);
  EXPECT_EQ(runner.RunInteractive(fds[0]), 0);
  player.join();
  close(fds[0]);
  EXPECT_EQ(err.str(), "");
}

// A typed line past the cap is refused once, without its bytes echoed, and the session goes on,
// read from a stream or from a terminal's descriptor.
TEST(InteractiveHostTest, AnOverlongLineIsRefusedAndTheSessionGoesOn) {
  const std::string typed = std::string(ScriptRunner::kMaxLineBytes + 300000, 'x') + "\nexpect scene == \"none\"\nquit\n";
  for (const bool fromDescriptor : {false, true}) {
    SCOPED_TRACE(fromDescriptor ? "descriptor" : "stream");
    EngineSettings settings;
    settings.persistentDataPath = "/tmp";
    Engine engine(settings);
    engine.RegisterScene(kDemoSceneName, BuildDemoScene);
    engine.LoadScene(kDemoSceneName);
    HeadlessHost host(engine, 1.0 / 60);
    host.Frames(1);
    std::ostringstream out, err;
    ScriptRunner runner(host, out, err);
    if (fromDescriptor) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      std::thread player([w = fds[1], &typed] {
        for (std::size_t at = 0; at < typed.size();) {
          const ssize_t n = write(w, typed.data() + at, typed.size() - at);
          if (n <= 0) break;
          at += static_cast<std::size_t>(n);
        }
        close(w);
      });
      EXPECT_EQ(runner.RunInteractive(fds[0]), 0);
      player.join();
      close(fds[0]);
    } else {
      std::istringstream in(typed);
      EXPECT_EQ(runner.RunInteractive(in), 0);
    }
    // The next line is read, and counted, as the second.
    EXPECT_EQ(err.str().rfind("line 1: longer than 1048576 bytes; a command fits on one line\nline 2: expect failed", 0), 0u)
        << err.str().substr(0, 300);
    EXPECT_LT(out.str().size(), 100000u) << "the long line is not echoed";
  }
}

}  // namespace
}  // namespace vg
