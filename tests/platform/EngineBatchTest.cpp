// What the batched and indexed engine work must keep: hierarchy order after destroying
// many siblings at once, hooks that destroy more while a batch is destroyed, routines
// stepped in start order whatever they wait on, ids that never stop a later routine, and
// hierarchies deeper than any stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Each test builds its own engine, creates objects or starts routines, advances time with RunFrame
// and then compares names, counts or a log with the expected ones. Destroy takes effect at the end
// of a frame, so a frame lies between a request and its check. The routine tests use components
// that write to a log when a routine resumes, which makes the order of the log the order of
// resumption.
constexpr double kFrame = 1.0 / 60.0;

// Follows the child list in its stored order, so comparing the result checks the order as well as
// which children are left.
std::vector<std::string> Names(const GameObject& parent) {
  std::vector<std::string> out;
  for (const GameObject* c : parent.children()) out.push_back(c->name);
  return out;
}

TEST(BatchDestroyTest, SurvivingSiblingsKeepTheirOrder) {
  struct Case {
    const char* name;
    int children;
    std::vector<int> destroyed;
  };
  // One child, a few among many, and most of them: each takes its own way off the list.
  const Case cases[] = {
      {"one", 20, {7}},
      {"a few among many", 40, {3, 30, 12}},
      {"most", 10, {0, 1, 2, 4, 5, 6, 8, 9}},
      {"all", 5, {4, 3, 2, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    GameObject& other = e.CreateObject("other");
    std::vector<GameObject*> kids;
    for (int i = 0; i < k.children; ++i) kids.push_back(&e.CreateObject(std::to_string(i), &parent));
    GameObject& cousin = e.CreateObject("cousin", &other);
    std::vector<std::string> expected;
    // Expected names come from creation order with the destroyed indices skipped: 20 children
    // without 7 leave "0" to "6" and then "8" to "19". The destroyed lists are partly unsorted, so
    // the order of requests must not matter.
    for (int i = 0; i < k.children; ++i)
      if (std::find(k.destroyed.begin(), k.destroyed.end(), i) == k.destroyed.end())
        expected.push_back(std::to_string(i));
    // The pointers in kids stay usable through this loop because Destroy only queues. After
    // RunFrame the destroyed ones dangle, which is why the last check looks them up by path.
    for (int i : k.destroyed) e.Destroy(*kids[static_cast<std::size_t>(i)]);
    // A child of another parent joins the same batch, so one end of frame has to update two child
    // lists.
    e.Destroy(cousin);
    e.RunFrame(kFrame);
    EXPECT_EQ(Names(parent), expected);
    EXPECT_TRUE(other.children().empty());
    // The lookup covers inactive objects too, so null means the object is gone and not merely
    // hidden.
    for (int i : k.destroyed) EXPECT_EQ(e.FindIncludingInactive("parent/" + std::to_string(i)), nullptr);
  }
}

TEST(BatchDestroyTest, HooksThatDestroyMoreDuringABatch) {
  class Chain : public Component {
   public:
    // Refs read null once their target is destroyed, so OnDestroy skips a target that is already
    // gone.
    Ref<GameObject> nowToo, laterToo;
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
      // Logged before anything else is destroyed, so an object's own entry comes ahead of those it
      // causes.
      log->push_back(gameObject().name);
      if (nowToo) engine().DestroyImmediate(*nowToo);
      if (laterToo) engine().Destroy(*laterToo);
    }
  };
  std::vector<std::string> log;
  Engine e;
  GameObject& root = e.CreateObject("root");
  std::vector<Chain*> parts;
  for (const char* n : {"a", "b", "c", "d"}) {
    parts.push_back(&e.CreateObject(n, &root).AddComponent<Chain>());
    parts.back()->log = &log;
  }
  parts[0]->nowToo = &parts[3]->gameObject();    // a destroys d at once
  parts[1]->laterToo = &parts[2]->gameObject();  // b queues c, in the same end of frame
  e.Destroy(parts[0]->gameObject());
  e.Destroy(parts[1]->gameObject());
  e.RunFrame(kFrame);
  // a logs first, and its DestroyImmediate runs d's hook inside a's own. Then b logs and queues c,
  // which is still handled in this end of frame, giving a, d, b, c.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "b", "c"}));
  EXPECT_TRUE(root.children().empty());
  EXPECT_EQ(e.liveComponentCount(), 0u);
}

TEST(BatchDestroyTest, ManyDeadStayInvisibleUntilAndAfterCompaction) {
  class Ticker : public Component {
   public:
    int* updates = nullptr;
    void Update() override { ++*updates; }
  };
  Engine e;
  int updates = 0;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 100; ++i) {
    objects.push_back(&e.CreateObject("o" + std::to_string(i)));
    objects.back()->AddComponent<Ticker>().updates = &updates;
  }
  e.RunFrame(kFrame);
  // Fewer than a quarter dead: no compaction yet; then past the share.
  for (int batch : {10, 30}) {
    // Destroy must come before pop_back, since it reads the last pointer. Taking from the back
    // removes o99 first and never reaches o0; 90 objects remain after the first batch and 60 after
    // the second.
    for (int i = 0; i < batch; ++i) e.Destroy(*objects.back()), objects.pop_back();
    e.RunFrame(kFrame);
    // Objects queued for destruction still get their Update in the frame that removes them. The
    // counter is therefore reset, and a second frame counts the survivors alone.
    updates = 0;
    e.RunFrame(kFrame);
    EXPECT_EQ(updates, static_cast<int>(objects.size()));
    EXPECT_EQ(e.liveComponentCount(), objects.size());
    EXPECT_EQ(e.roots().size(), objects.size());
    EXPECT_EQ(e.Find("o99"), nullptr);
    EXPECT_EQ(e.Find("o0"), objects.front());
  }
}

class Stepper : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  RoutineId Begin(std::string tag, WaitKind kind) { return StartCoroutine(Run(std::move(tag), kind)); }

 private:
  // The parameters are taken by value because a coroutine keeps its own copies, which must last
  // after Begin has returned. A run logs its tag three times, once for each resumption, and then
  // ends.
  Routine Run(std::string tag, WaitKind kind) {
    for (int i = 0; i < 3; ++i) {
      // A wait of zero seconds is due in the next frame, just like NextFrame. All kinds thus fall
      // due together and only the start order can decide who goes first.
      if (kind == WaitKind::GameTime)
        co_await WaitForSeconds{0};
      else if (kind == WaitKind::RealTime)
        co_await WaitForSecondsRealtime{0};
      else
        co_await NextFrame{};
      log->push_back(tag);
    }
  }
};

TEST(RoutineOrderTest, DueRoutinesResumeInStartOrderWhateverTheyWaitOn) {
  std::vector<std::string> log;
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<Stepper>();
  s.log = &log;
  s.Begin("game", WaitKind::GameTime);
  s.Begin("frame", WaitKind::Frame);
  s.Begin("real", WaitKind::RealTime);
  s.Begin("frame2", WaitKind::Frame);
  e.RunFrame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"game", "frame", "real", "frame2"}));
  log.clear();
  // A second frame shows that waiting again does not reshuffle the routines.
  e.RunFrame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"game", "frame", "real", "frame2"}));
}

TEST(RoutineOrderTest, TimersWakeInDeadlineOrderAcrossFrames) {
  class Sleeper : public Component {
   public:
    std::vector<float>* log = nullptr;
    void Sleep(float s) { StartCoroutine(Run(s)); }
    Routine Run(float s) {
      co_await WaitForSeconds{s};
      log->push_back(s);
    }
  };
  std::vector<float> log;
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<Sleeper>();
  s.log = &log;
  // Started out of order on purpose, so that start order and deadline order give different logs.
  for (float t : {0.5f, 0.1f, 0.3f, 0.2f, 0.4f}) s.Sleep(t);
  // 40 frames make about 0.67 s, which is past the longest wait of 0.5 s.
  for (int i = 0; i < 40; ++i) e.RunFrame(kFrame);
  // Exact comparison of floats works here because the routine logs the very value it was given.
  EXPECT_EQ(log, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST(RoutineOrderTest, StaleIdStopsNothingAndStopMidFrameSkipsTheStopped) {
  std::vector<std::string> log;
  Engine e;
  auto& s = e.CreateObject("s").AddComponent<Stepper>();
  s.log = &log;
  const RoutineId first = s.Begin("first", WaitKind::Frame);
  s.StopCoroutine(first);
  e.RunFrame(kFrame);  // frees the stopped routine's slot
  const RoutineId second = s.Begin("second", WaitKind::Frame);
  EXPECT_NE(first.value, second.value);
  s.StopCoroutine(first);  // a stale id: the routine now in its slot keeps running
  e.RunFrame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  // The second routine has made one of its three steps and is waiting for the next, so it still
  // counts.
  EXPECT_EQ(e.routineCount(), 1u);

  // One routine stops the next in line within the same frame: it does not run.
  class Stopper : public Component {
   public:
    // Read after the first wait, so it may be filled in after Begin as long as no frame has run in
    // between.
    RoutineId victim;
    void Begin() { StartCoroutine(Run()); }
    Routine Run() {
      co_await NextFrame{};
      StopCoroutine(victim);
    }
  };
  auto& stopper = e.CreateObject("stopper").AddComponent<Stopper>();
  auto& victimOwner = e.CreateObject("victim").AddComponent<Stepper>();
  victimOwner.log = &log;
  // Started ahead of the victim so that it resumes first; in the other order the victim would have
  // logged before it was stopped.
  stopper.Begin();
  stopper.victim = victimOwner.Begin("victim", WaitKind::Frame);
  log.clear();
  e.RunFrame(kFrame);
  // The routine from the first half still has steps left and logs one here; the victim adds
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST(DeepHierarchyTest, WorldPoseAndDestructionHoldAtAnyDepth) {
  Engine e;
  GameObject& root = e.CreateObject("root");
  GameObject* leaf = &root;
  constexpr int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i) {
    leaf = &e.CreateObject("d", leaf);
    leaf->SetLocalPosition({0, 1, 0});
  }
  // Every level adds 1 to the height, so the leaf stands at about 200000. The tolerance leaves
  // room for float rounding.
  EXPECT_NEAR(leaf->position().y, kDepth, 1);
  // Moved after the leaf's position has been read once, so the leaf must notice a change 200000
  // levels above it.
  root.SetPosition({5, 0, 0});
  EXPECT_NEAR(leaf->position().x, 5, 1e-3);
  e.Destroy(root);
  e.RunFrame(kFrame);
  EXPECT_TRUE(e.roots().empty());
}

}  // namespace
}  // namespace vg
