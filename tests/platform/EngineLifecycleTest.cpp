// Order of the component hooks at creation, activation, start, deactivation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Records hook calls as text and compares their exact order with the expected one. The fixture
// points this variable at its own list for the length of a test, Recorder appends its tag and the
// hook's name there, and Take returns the entries and empties the list. A check therefore covers
// what happened since the last Take, and the calls between two checks must stay in their order.
std::vector<std::string>* gEvents = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    // The pointer is null outside SetUp and TearDown. The fixture's engine is destroyed after
    // TearDown, so a hook that runs that late finds no list and writes nothing.
    if (gEvents) gEvents->push_back(tag_ + "." + what);
  }
  std::string tag_;
};

class LifecycleTest : public testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  // Exchange leaves an empty list behind, where a plain move would leave its contents unspecified.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Declared before the engine, so it is destroyed after it.
  std::vector<std::string> events;
  Engine engine;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeNextFrame) {
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
  engine.RunFrame(0.016);
  EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
  engine.RunFrame(0.016);
  // Start is missing from the second frame because it runs once in a component's life.
  EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedMidFrameStartsBeforeItsNextFrameNotInTheCurrentOne) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Update runs again in the second frame; without the flag it would add another recorder
      // there and spoil the expected events.
      if (!spawned) gameObject().AddComponent<Recorder>("late");
      spawned = true;
    }
    bool spawned = false;
  };
  engine.CreateObject("o").AddComponent<Spawner>();
  engine.RunFrame(0.016);  // Spawner starts; in its Update it adds the recorder
  EXPECT_EQ(Take(), (Events{"late.Awake", "late.OnEnable"}));
  engine.RunFrame(0.016);
  EXPECT_EQ(Take(), (Events{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  GameObject& o = engine.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>("a");
  engine.RunFrame(0.016);
  EXPECT_TRUE(Take().empty());
  o.SetActive(true);
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
  // Switching off and on again gives OnDisable and OnEnable but no second Awake. Start is still
  // owed, because no frame has run since the first activation.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (Events{"a.OnDisable", "a.OnEnable"}));
  engine.RunFrame(0.016);
  EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndInactiveObjectsGetNoFrames) {
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c", &parent);
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  engine.RunFrame(0.016);
  // Drops the events of creation and of the first frame, so the later checks see the switching
  // alone.
  Take();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched; only its state in the hierarchy follows the parent. That is
  // why activating the parent is enough to bring the child back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(Take(), (Events{"p.OnDisable", "c.OnDisable"}));
  engine.RunFrame(0.016);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Events{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Recorder>("a");
  // Awake and OnEnable have already run inside AddComponent, so disabling now holds back just
  // Start and the frame hooks.
  r.setEnabled(false);
  engine.RunFrame(0.016);
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r.setEnabled(true);
  engine.RunFrame(0.016);
  EXPECT_EQ(Take(), (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwakeInsideConstruction) {
  class NeedsField : public Component {
   public:
    int value = 0;
    // The three possible values tell the cases apart: -1 if Awake did not run, 0 if it ran before
    // the field was set, and 7 if it ran after.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Ref<NeedsField> made;
  // On an active object AddComponent normally runs Awake at once. Inside a scene builder Awake has
  // to wait until the builder has filled in the fields.
  engine.RegisterScene("s", [&](Engine& e) {
    auto& c = e.CreateObject("o").AddComponent<NeedsField>();
    c.value = 7;  // as a scene-authored field
    made = c;
  });
  ASSERT_TRUE(engine.LoadScene("s"));
  engine.RunFrame(0.016);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->seenInAwake, 7);
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndRefsReadNull) {
  GameObject& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Recorder>("a");
  Ref<Recorder> ref(r);
  Ref<GameObject> objRef(o);
  engine.RunFrame(0.016);
  Take();
  engine.Destroy(o);
  EXPECT_TRUE(ref);  // still usable until the end of the frame
  engine.RunFrame(0.016);
  // Destroy was called between two frames, so the next frame still gives the component its Update
  // and LateUpdate. The disable and destroy hooks follow at that frame's end.
  EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(engine.liveComponentCount(), 0u);
}

TEST_F(LifecycleTest, NeverActivatedComponentGetsNoOnDestroy) {
  GameObject& o = engine.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>("a");
  engine.Destroy(o);
  engine.RunFrame(0.016);
  // The component had no Awake, so it gets neither OnDisable nor OnDestroy when its object goes.
  EXPECT_TRUE(Take().empty());
}

// Physics messages reach every component that overrides them, in component order, whether
// the override is its own or inherited; one that arrives on the object later hears the next.
TEST_F(LifecycleTest, PhysicsMessagesReachEveryOverrideInComponentOrder) {
  class Listener : public Component {
   public:
    explicit Listener(std::string tag) : tag_(std::move(tag)) {}
    void OnTriggerEnter(Collider&) override { Note("enter"); }
    void OnTriggerStay(Collider&) override { Note("stay"); }
    void OnTriggerExit(Collider&) override { Note("exit"); }
    void OnCollisionEnter(const Collision&) override { Note("hit"); }

   private:
    // The list is used without a null check because these messages are sent from the test body,
    // while the fixture has it set.
    void Note(const char* what) { gEvents->push_back(tag_ + "." + what); }
    std::string tag_;
  };
  // Adds no override of its own, so it hears messages only if inherited overrides count.
  class Inherits : public Listener {
   public:
    using Listener::Listener;
  };
  // Overrides no physics message. Placed before and between the listeners, it checks that
  // components without an override are passed over and the order of the others holds.
  class Deaf : public Component {
   public:
    void Update() override {}
  };
  Collider& other = engine.CreateObject("other").AddComponent<Collider>();
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Deaf>();
  o.AddComponent<Listener>("a");
  o.AddComponent<Deaf>();
  o.AddComponent<Inherits>("b");
  // Messages are sent directly and arrive during the call, so the test needs neither a physics
  // module nor a frame.
  engine.SendTrigger(TriggerPhase::Enter, o, other);
  engine.SendTrigger(TriggerPhase::Stay, o, other);
  engine.SendTrigger(TriggerPhase::Exit, o, other);
  engine.SendCollisionEnter(o, Collision{});
  // Every message goes through all listeners before the next one is sent, hence a.enter, b.enter
  // and then a.stay, b.stay.
  EXPECT_EQ(Take(), (Events{"a.enter", "b.enter", "a.stay", "b.stay", "a.exit", "b.exit", "a.hit", "b.hit"}));

  GameObject& quiet = engine.CreateObject("quiet");
  quiet.AddComponent<Deaf>();
  // Sent once while nobody listens and again after a listener has been added: the first empty
  // delivery must not settle the matter for this object.
  engine.SendTrigger(TriggerPhase::Stay, quiet, other);
  EXPECT_TRUE(Take().empty());
  quiet.AddComponent<Listener>("late");
  engine.SendTrigger(TriggerPhase::Stay, quiet, other);
  EXPECT_EQ(Take(), (Events{"late.stay"}));
}

}  // namespace
}  // namespace vg
