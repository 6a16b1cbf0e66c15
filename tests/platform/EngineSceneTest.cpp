// Scene loads: surviving objects, destroyed scene objects and stale single-instance fields.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Keeps its latest instance in a static Ref and can mark its object to survive scene loads, which
// lets the tests see what a load keeps and what it clears. The fixture registers two scenes, loads
// them by name and runs frames until the change has happened. Further tests cover refused and
// background loads, delayed calls of destroyed components, lookups, and prefabs built at a pose.
class Single : public Component {
 public:
  static Ref<Single> Instance;
  bool survive = false;
  void Awake() override {
    Instance = *this;
    if (survive) engine().DontDestroyOnLoad(gameObject());
  }
};
// Shared by all tests in the program's run and not reset between them. It becomes null because the
// object behind it is destroyed.
Ref<Single> Single::Instance;

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene("A", [](Engine& e) {
      // The field is set after AddComponent, yet Awake reads it. This relies on Awake being held
      // back until the scene builder has returned.
      e.CreateObject("Keeper").AddComponent<Single>().survive = true;
      e.CreateObject("Local");
    });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("OnlyInB"); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }
  Engine engine;
};

TEST_F(SceneTest, LoadKeepsPersistentObjectsAndDestroysTheRest) {
  ASSERT_TRUE(engine.LoadScene("A"));
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "A");
  ASSERT_TRUE(Single::Instance);
  // Held as a Ref because the object is destroyed below; a plain pointer could not be tested after
  // that.
  Ref<GameObject> local(engine.Find("Local"));
  ASSERT_TRUE(local);
  ASSERT_TRUE(engine.LoadScene("B"));
  Frames(1);
  EXPECT_EQ(engine.activeSceneName(), "B");
  EXPECT_FALSE(local);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  EXPECT_NE(engine.Find("OnlyInB"), nullptr);
  EXPECT_TRUE(Single::Instance);
}

TEST_F(SceneTest, SingleInstanceFieldClearsWhenItsSceneIsLeft) {
  engine.RegisterScene("C", [](Engine& e) { e.CreateObject("Temp").AddComponent<Single>(); });
  engine.LoadScene("C");
  Frames(1);
  ASSERT_TRUE(Single::Instance);
  engine.LoadScene("B");
  Frames(1);
  // Nothing assigns null to the field. It reads null because Temp did not ask to survive and went
  // away with its scene.
  EXPECT_FALSE(Single::Instance);
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
  engine.LoadScene("A");
  Frames(1);
  EXPECT_FALSE(engine.LoadScene("Car_Stunt_Levels"));
  EXPECT_EQ(engine.LoadSceneAsync("Car_Stunt_Levels"), nullptr);
  // Gives a load that was wrongly accepted time to show before the scene name is checked.
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "A");
  EXPECT_TRUE(engine.log().Contains(
      "Scene 'Car_Stunt_Levels' couldn't be loaded because it has not been added to the build settings"));
}

TEST_F(SceneTest, BackgroundLoadCompletesSomeFramesLaterWithProgress) {
  engine.LoadScene("A");
  Frames(1);
  auto op = engine.LoadSceneAsync("B");
  ASSERT_TRUE(op);
  Frames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_GT(op->progress, 0.0f);
  // While the load is running, progress stays above 0 and no higher than 0.9. It reads 1 once the
  // load is done.
  EXPECT_LE(op->progress, 0.9f);
  EXPECT_EQ(engine.activeSceneName(), "A");
  // An upper bound and not an exact duration: the load may finish in any of these frames.
  Frames(5);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeSceneName(), "B");
}

// Lives outside the component, because the component no longer exists when the count is checked.
int gLateRan = 0;
class Late : public Component {
 public:
  void Start() override { Invoke("Fire", &Late::Fire, 0.5f); }
  void Fire() { ++gLateRan; }
};

TEST_F(SceneTest, DelayedCallOfDestroyedSceneComponentNeverRuns) {
  engine.RegisterScene("D", [](Engine& e) { e.CreateObject("L").AddComponent<Late>(); });
  engine.LoadScene("D");
  // Two frames let Start schedule the call but cover only about 0.03 s of its 0.5 s delay.
  Frames(2);
  engine.LoadScene("B");
  // One second passes the moment when the call would have been due.
  Frames(60);
  EXPECT_EQ(gLateRan, 0);
}

TEST(LookupTest, FindByNamePathTagAndType) {
  Engine e;
  GameObject& canvas = e.CreateObject("Canvas");
  GameObject& menu = e.CreateObject("Menu", &canvas);
  GameObject& play = e.CreateObject("Play", &menu);
  play.tag = "Player";
  class Marker : public Component {};
  auto& m = play.AddComponent<Marker>();
  EXPECT_EQ(e.Find("Play"), &play);
  EXPECT_EQ(e.Find("Canvas/Menu/Play"), &play);
  EXPECT_EQ(e.FindWithTag("Player"), &play);
  EXPECT_EQ(e.FindObjectOfType<Marker>(), &m);
  EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), &m);
  // The search upwards begins with the object itself, and here the marker sits on that object.
  EXPECT_EQ(play.GetComponentInParent<Marker>(), &m);
  EXPECT_EQ(canvas.Find("Menu/Play"), &play);
  EXPECT_EQ(play.Path(), "Canvas/Menu/Play");
  menu.SetActive(false);
  // Only Menu was switched off, but an object below an inactive one is hidden from the normal
  // lookup too.
  EXPECT_EQ(e.Find("Play"), nullptr);
  EXPECT_EQ(e.FindIncludingInactive("Canvas/Menu/Play"), &play);
  EXPECT_EQ(e.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Marker>(true), &m);
}

TEST(PrefabTest, InstantiateAtPoseBuildsBeforeAwake) {
  class Part : public Component {
   public:
    int configured = 0, seen = -1;
    void Awake() override { seen = configured; }
  };
  Engine e;
  Prefab car{"Car", [](GameObject& root) {
               GameObject& wheel = root.engine().CreateObject("Wheel", &root);
               wheel.SetLocalPosition({1, 0, 0});
               root.AddComponent<Part>().configured = 3;
             }};
  GameObject& a = e.Instantiate(car, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(a.name, "Car(Clone)");
  EXPECT_EQ(a.GetComponent<Part>()->seen, 3);
  // The turn of 90 degrees about y takes the wheel's local offset (1, 0, 0) to (0, 0, -1). Added
  // to the root at (10, 0, 0), this gives (10, 0, -1).
  const Vector3 wheel = a.Find("Wheel")->position();
  EXPECT_NEAR(wheel.x, 10, 1e-4);
  EXPECT_NEAR(wheel.z, -1, 1e-4);
}

}  // namespace
}  // namespace vg
