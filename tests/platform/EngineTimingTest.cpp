// Delayed calls, routines and physics steps against game time, real time and the time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Runs engines through frames of known length and checks what has happened after a given time:
// delayed calls, routines, physics steps and the clock itself. The frame length is real time; the
// time scale turns it into game time, which drives everything except real-time waits and the
// real-time clock. Many cases are tables of scale, duration and expected count, with a new engine
// for each row so that no time carries over.
constexpr double kFrame = 1.0 / 60.0;

// Rounds to whole frames, so the time that passes can differ slightly from the argument: 1.02 s is
// 61.2 frames, and 61 are run.
void RunFor(Engine& e, double realSeconds) {
  const long frames = std::lround(realSeconds / kFrame);
  for (long i = 0; i < frames; ++i) e.RunFrame(kFrame);
}

class Caller : public Component {
 public:
  int calls = 0;
  void Ping() { ++calls; }
};

TEST(DelayedCallTest, RunsAfterGameTimeEvenWhenObjectWasDeactivated) {
  Engine e;
  GameObject& o = e.CreateObject("o");
  auto& c = o.AddComponent<Caller>();
  c.Invoke("Ping", &Caller::Ping, 1.0f);
  RunFor(e, 0.5);
  o.SetActive(false);
  // 30 frames before and 29 here make 59, just short of the 60 that one second takes. The three
  // frames that follow pass the deadline.
  RunFor(e, 0.49);
  EXPECT_EQ(c.calls, 0);
  RunFor(e, 0.05);
  EXPECT_EQ(c.calls, 1);
  RunFor(e, 2);
  EXPECT_EQ(c.calls, 1);  // once only
}

TEST(DelayedCallTest, DroppedAndLoggedByNameWhenComponentDestroyed) {
  Engine e;
  GameObject& o = e.CreateObject("o");
  o.AddComponent<Caller>().Invoke("Ping", &Caller::Ping, 0.5f);
  e.Destroy(o);
  // Runs past the 0.5 s delay, so the call would have been made if it had not been dropped.
  RunFor(e, 1);
  EXPECT_TRUE(e.log().Contains("Delayed call 'Ping' dropped: its component was destroyed"));
  EXPECT_EQ(e.pendingInvokeCount(), 0u);
}

TEST(DelayedCallTest, FollowsTimeScale) {
  struct Case {
    float scale;
    double realSeconds;
    int expected;
  };
  for (const Case& k : {Case{1, 1.02, 1}, Case{0.5f, 1.02, 0}, Case{0.5f, 2.02, 1}, Case{0, 100, 0},
                        Case{0.001f, 100, 0}}) {
    Engine e;
    auto& c = e.CreateObject("o").AddComponent<Caller>();
    // Set before the call is scheduled, so the whole delay runs at this scale. At 0.5, 61 frames
    // give about 0.51 s of game time and the call waits; 121 frames give about 1.01 s and it runs.
    // At 0.001, even 100 s amount to only 0.1 s.
    e.SetTimeScale(k.scale);
    c.Invoke("Ping", &Caller::Ping, 1.0f);
    RunFor(e, k.realSeconds);
    EXPECT_EQ(c.calls, k.expected) << "scale " << k.scale << " after " << k.realSeconds << " s";
  }
}

class Waiter : public Component {
 public:
  bool realTime = false;
  float seconds = 1;
  int resumed = 0;
  void Begin() { StartCoroutine(Run()); }

 private:
  // The two waits are different types, so the choice is made by branches around separate co_await
  // expressions.
  Routine Run() {
    if (realTime)
      co_await WaitForSecondsRealtime{seconds};
    else
      co_await WaitForSeconds{seconds};
    ++resumed;
  }
};

TEST(RoutineTest, GameTimeStretchesWithScaleAndRealTimeDoesNot) {
  struct Case {
    bool realTime;
    float scale;
    double realSeconds;
    int expected;
  };
  // The waits last one second. A duration of 0.98 becomes 59 frames, about 0.983 s, and 1.05
  // becomes 63 frames, so the rows lie close on both sides of the deadline. At scale 0.001, ten
  // real seconds are 0.01 s of game time.
  const Case cases[] = {
      {false, 1, 0.98, 0},     {false, 1, 1.05, 1},     {false, 0.001f, 10, 0},
      {false, 0, 1000, 0},     {true, 1, 1.05, 1},      {true, 0.001f, 0.98, 0},
      {true, 0.001f, 1.05, 1}, {true, 0, 1.05, 1},
  };
  for (const Case& k : cases) {
    Engine e;
    auto& w = e.CreateObject("o").AddComponent<Waiter>();
    w.realTime = k.realTime;
    e.SetTimeScale(k.scale);
    w.Begin();
    RunFor(e, k.realSeconds);
    EXPECT_EQ(w.resumed, k.expected) << (k.realTime ? "real" : "game") << " time, scale " << k.scale
                                     << ", " << k.realSeconds << " s";
  }
}

TEST(RoutineTest, StoppedByDeactivationAndNotResumedOnReactivation) {
  Engine e;
  GameObject& o = e.CreateObject("o");
  auto& w = o.AddComponent<Waiter>();
  w.Begin();
  EXPECT_EQ(e.routineCount(), 1u);
  RunFor(e, 0.5);
  // Switched off and on again with no frame in between, so the stop has to happen within SetActive
  // and cannot wait for the next frame to notice it.
  o.SetActive(false);
  o.SetActive(true);
  // Well past the half second that was left of the wait.
  RunFor(e, 2);
  EXPECT_EQ(w.resumed, 0);
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST(RoutineTest, CannotStartOnInactiveObject) {
  Engine e;
  GameObject& o = e.CreateObject("o");
  auto& w = o.AddComponent<Waiter>();
  o.SetActive(false);
  w.Begin();
  EXPECT_EQ(e.routineCount(), 0u);
  EXPECT_TRUE(e.log().Contains("Coroutine couldn't be started because the game object 'o' is inactive!"));
}

TEST(RoutineTest, RoutineThatDeactivatesItsOwnObjectIsSafe) {
  class SelfStopper : public Component {
   public:
    int after = 0;
    // The object is active at this point, which starting a routine requires.
    void OnEnable() override { StartCoroutine(Run()); }
    Routine Run() {
      co_await NextFrame{};
      // Stops the very routine that is executing this line. Its frame must stay alive until it
      // reaches the next co_await, from which it is not resumed.
      gameObject().SetActive(false);
      co_await NextFrame{};
      ++after;
    }
  };
  Engine e;
  auto& s = e.CreateObject("o").AddComponent<SelfStopper>();
  RunFor(e, 0.2);
  EXPECT_EQ(s.after, 0);
  EXPECT_FALSE(s.gameObject().activeSelf());
}

class StepCounter : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST(PhysicsStepTest, StepsFollowGameTimeWithBoundedCatchUp) {
  struct Case {
    float scale;
    double frame;
    int frames;
    int expected;
  };
  // Steps are game time divided by 0.02 s, counting whole steps only. At scale 0.001, 1199 frames
  // give 0.01998 s and no step, and 1201 give 0.02002 s and one. The long frame is cut to a third
  // of a second, which holds 16 whole steps.
  const Case cases[] = {
      {1, kFrame, 60, 50},        // one second of game time: 50 steps of 0.02 s
      {1, kFrame, 600, 500},      // ten seconds
      {0.5f, kFrame, 60, 25},     // half speed
      {0, kFrame, 600, 0},        // paused
      {0.001f, kFrame, 1199, 0},  // pause screen: one step every 20 s of real time
      {0.001f, kFrame, 1201, 1},
      {1, 1.0, 1, 16},            // a one-second hitch counts as a third of a second
  };
  for (const Case& k : cases) {
    Engine e;
    auto& c = e.CreateObject("o").AddComponent<StepCounter>();
    // A frame of zero length runs Start without advancing the clock, so the steps are counted from
    // time zero.
    e.RunFrame(0);  // start
    e.SetTimeScale(k.scale);
    for (int i = 0; i < k.frames; ++i) e.RunFrame(k.frame);
    EXPECT_EQ(c.steps, k.expected) << "scale " << k.scale << ", " << k.frames << " frames of " << k.frame;
  }
}

// What a fixed step sees, from a component and from a module's step hooks.
struct StepSeen {
  double time;
  float deltaTime;
  bool inFixedStep;
};

class StepRecorder : public Component {
 public:
  std::vector<StepSeen> seen;
  // Overwritten in every frame, so after the run it holds what the last frame saw.
  StepSeen update{};
  void FixedUpdate() override { seen.push_back(Now()); }
  void Update() override { update = Now(); }
  // Reads the same clock fields in either hook. The engine must therefore show the step's values
  // during a step and put the frame's values back before Update.
  StepSeen Now() const { return {engine().time().time, engine().time().deltaTime, engine().time().inFixedStep}; }
};

class StepModule : public EngineModule {
 public:
  explicit StepModule(Engine& e) : engine_(e) {}
  std::vector<StepSeen> before, after;
  void BeforeFixedStep(float step) override { before.push_back(Now(step)); }
  void AfterFixedStep(float step) override { after.push_back(Now(step)); }

 private:
  StepSeen Now(float step) const {
    // The length passed to the hook must equal the one the clock reports.
    EXPECT_FLOAT_EQ(step, engine_.time().fixedDeltaTime);
    return {engine_.time().time, engine_.time().deltaTime, engine_.time().inFixedStep};
  }
  Engine& engine_;
};

TEST(StepTimeTest, EachStepSeesItsOwnTimeAndTheFrameItsOwnAfterwards) {
  struct Case {
    const char* name;
    float scale;
    std::vector<double> frames;      // real durations; the first frame runs Start
    std::vector<double> stepTimes;   // game time seen by every step, in order
    double frameTime;                // game time seen in Update of the last frame
    // The share of a step left over after the whole steps: 0.05 s is two steps of 0.02 s and 0.01
    // s more, which is 0.5. Time that ends exactly on a step leaves 0.
    float interpolation;             // after the last frame
  };
  const Case cases[] = {
      {"no step yet", 1, {0, 0.01}, {}, 0.01, 0.5f},
      {"two steps in one frame", 1, {0, 0.05}, {0.02, 0.04}, 0.05, 0.5f},
      {"exactly on a step", 1, {0, 0.02, 0.02}, {0.02, 0.04}, 0.04, 0},
      {"half speed", 0.5f, {0, 0.1}, {0.02, 0.04}, 0.05, 0.5f},
      {"hitch capped to a third of a second", 1, {0, 1.0}, {0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.14, 0.16,
                                                             0.18, 0.20, 0.22, 0.24, 0.26, 0.28, 0.30, 0.32},
       1.0 / 3.0, 2.0f / 3.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    auto& module = e.AddModule<StepModule>(e);
    auto& rec = e.CreateObject("o").AddComponent<StepRecorder>();
    e.SetTimeScale(k.scale);
    for (double f : k.frames) e.RunFrame(f);
    // These three checks abort the test on a mismatch, since the loop below uses one index for all
    // the lists.
    ASSERT_EQ(rec.seen.size(), k.stepTimes.size());
    ASSERT_EQ(module.before.size(), k.stepTimes.size());
    ASSERT_EQ(module.after.size(), k.stepTimes.size());
    for (std::size_t i = 0; i < k.stepTimes.size(); ++i) {
      // The component and both module hooks must agree on the time of the same step.
      for (const StepSeen& s : {rec.seen[i], module.before[i], module.after[i]}) {
        EXPECT_NEAR(s.time, k.stepTimes[i], 1e-6) << "step " << i;
        EXPECT_FLOAT_EQ(s.deltaTime, 0.02f);
        EXPECT_TRUE(s.inFixedStep);
      }
    }
    EXPECT_NEAR(rec.update.time, k.frameTime, 1e-6);
    // The frame's length is cut to a third of a second first and scaled afterwards: 0.1 s at half
    // speed gives 0.05 s.
    EXPECT_NEAR(rec.update.deltaTime, (k.frames.back() < 1.0 / 3.0 ? k.frames.back() : 1.0 / 3.0) * k.scale,
                1e-6);
    EXPECT_FALSE(rec.update.inFixedStep);
    EXPECT_NEAR(e.time().interpolationFactor, k.interpolation, 1e-4);
  }
}

TEST(FrameOrderTest, UpdateThenDelayedCallsThenRoutinesThenLateUpdate) {
  class Ordered : public Component {
   public:
    std::vector<std::string> log;
    void Awake() override {
      // Started before the call is scheduled, yet the call is expected first in the log. The order
      // thus comes from the phases of a frame and not from who was set up first.
      StartCoroutine(Run());
      ScheduleInvoke("first", [this] {
        log.push_back("call");
        // Scheduled while delayed calls run: waits for the next frame even though it is due.
        ScheduleInvoke("second", [this] { log.push_back("nested call"); }, 0);
      }, 0);
    }
    void Update() override { log.push_back("update"); }
    void LateUpdate() override { log.push_back("late"); }
    Routine Run() {
      // Endless, so the routine logs in every frame that is run.
      for (;;) {
        co_await NextFrame{};
        log.push_back("routine");
      }
    }
  };
  Engine e;
  auto& o = e.CreateObject("o").AddComponent<Ordered>();
  e.RunFrame(kFrame);
  EXPECT_EQ(o.log, (std::vector<std::string>{"update", "call", "routine", "late"}));
  o.log.clear();
  e.RunFrame(kFrame);
  // The call scheduled with zero delay in the first frame appears here, in the same place between
  // Update and the routine.
  EXPECT_EQ(o.log, (std::vector<std::string>{"update", "nested call", "routine", "late"}));
}

TEST(TimeTest, RealTimeIgnoresScaleAndGameTimeFollowsIt) {
  Engine e;
  e.SetTimeScale(0.25f);
  // 120 frames make two real seconds, which at a quarter speed are 0.5 s of game time.
  RunFor(e, 2);
  EXPECT_NEAR(e.time().realtimeSinceStartup, 2.0, 1e-9);
  EXPECT_NEAR(e.time().time, 0.5, 1e-6);
  EXPECT_NEAR(e.time().deltaTime, kFrame * 0.25, 1e-6);
}

}  // namespace
}  // namespace vg
