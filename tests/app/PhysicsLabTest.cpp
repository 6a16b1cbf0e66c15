// The physics lab scene through the binary: its script's expectations hold, and two runs
// with one seed print the same physics state, step hash included.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

TEST(PhysicsLabTest, ScriptHoldsAndReplaysIdentically) {
  TempDir dir;
  auto run = [&](const std::string& data) {
    return RunHostBinary("--data-dir " + (dir / data) + " --seed 3 --scene physics-lab --script " +
                             std::string(VG_SOURCE_DIR) + "/tests/scripts/physics-lab.vgs",
                         Capture::StandardOutput);
  };
  const HostRun first = run("a"), second = run("b");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("\"stepHash\":\""), std::string::npos) << first.output;
  EXPECT_EQ(first.output, second.output);
}

}  // namespace
}  // namespace vg::test
