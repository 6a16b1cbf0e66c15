// Shared test entry point. Every test starts from the process-start static state, as a
// fresh process would: the one registry resets every class's statics before each test.
#include <gtest/gtest.h>

#include "platform/engine/StaticState.h"

namespace {

class FreshStaticState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { vg::StaticState::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStaticState);  // gtest owns it
  return RUN_ALL_TESTS();
}
