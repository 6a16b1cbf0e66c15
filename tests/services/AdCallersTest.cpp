// Callers of the broker that exist outside the services: the level scene's back key hides
// the banner before returning to the menu, and still returns when there is no broker.
#include <gtest/gtest.h>

#include "level/BackController.h"
#include "services/AdWorld.h"

namespace vg {
namespace {

using test::AdWorld;

TEST(AdCallers, BackKeyInALevelHidesTheBannerThenLoadsTheMenu) {
  for (bool withBroker : {true, false}) {
    SCOPED_TRACE(withBroker ? "with broker" : "without broker");
    AdWorld w;
    w.AddAdapter();
    if (withBroker) w.AddBroker();
    w.engine.RegisterScene("UIScene", [](Engine&) {});
    w.engine.RegisterScene("Level", [](Engine& e) { e.CreateObject("Back").AddComponent<BackController>(); });
    w.engine.LoadScene("Level");
    w.Settle();
    ASSERT_TRUE(w.network->bannerShown());
    w.engine.input().PressKey(KeyCode::Escape);
    w.Frames(1);
    EXPECT_EQ(w.engine.activeSceneName(), "UIScene");
    EXPECT_EQ(w.network->bannerShown(), !withBroker);
  }
}

}  // namespace
}  // namespace vg
