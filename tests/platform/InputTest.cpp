// Input as a frame sees it: events queued by the host apply at the start of the next
// frame, edges last that frame, and keys drive the named axes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Drives an engine frame by frame with queued key, axis and pointer events and compares what the
// frames saw with a full expected history. Small watcher components record input from inside
// Update, because press and release edges exist only while a frame runs; held state, axes and the
// pointer position can also be read after RunFrame returns. Events have to be queued before the
// RunFrame call that is meant to show them. A KeySeen is one such record, compared by value so
// that a single check covers a whole history.
struct KeySeen {
  bool down, held, up;
  bool operator==(const KeySeen&) const = default;
};

// Adds one record per Update, so the length of the history also shows that the component ran once
// in each frame.
class KeyWatcher : public Component {
 public:
  KeyCode key = KeyCode::Space;
  std::vector<KeySeen> seen;  // one per frame
  void Update() override {
    const Input& in = engine().input();
    seen.push_back({in.GetKeyDown(key), in.GetKey(key), in.GetKeyUp(key)});
  }
};

TEST(InputTest, KeyEdgesWithinAFrame) {
  using Events = std::vector<std::vector<bool>>;  // per frame, the key events queued before it
  struct Case {
    const char* name;
    Events events;
    std::vector<KeySeen> expected;
  };
  // An edge needs a change of state, so a second down while held gives none, nor does an up while
  // not held. Edges add up within a frame while held is the state after the last event: down then
  // up gives down and up without held, and up then down on a held key gives all three.
  const Case cases[] = {
      {"press and hold", {{true}, {}, {}}, {{true, true, false}, {false, true, false}, {false, true, false}}},
      {"press then release", {{true}, {false}, {}},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"tap within one frame", {{true, false}, {}}, {{true, false, true}, {false, false, false}}},
      {"release then press again within one frame", {{true}, {false, true}},
       {{true, true, false}, {true, true, true}}},
      {"repeated down is no new edge", {{true}, {true}}, {{true, true, false}, {false, true, false}}},
      {"up without down is nothing", {{false}}, {{false, false, false}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    auto& w = e.CreateObject("o").AddComponent<KeyWatcher>();
    // An empty list still runs a frame, which shows whether edges from the frame before have gone.
    for (const auto& frame : k.events) {
      for (bool down : frame) e.input().QueueKey(KeyCode::Space, down);
      e.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(w.seen, k.expected);
  }
}

TEST(InputTest, EventsQueuedDuringAFrameWaitForTheNext) {
  class Queuer : public Component {
   public:
    std::vector<bool> downs;
    void Update() override {
      downs.push_back(engine().input().GetKeyDown(KeyCode::Return));
      // Queued only in the first Update. That frame has already recorded false, the second sees
      // the edge and the third does not, which gives false, true, false.
      if (downs.size() == 1) engine().input().QueueKey(KeyCode::Return, true);
    }
  };
  Engine e;
  auto& q = e.CreateObject("o").AddComponent<Queuer>();
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(q.downs, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(e.input().GetKey(KeyCode::Return));
  EXPECT_FALSE(e.input().GetKeyDown(KeyCode::Return));  // edges do not outlive their frame
}

TEST(InputTest, AxesFromQueuedValuesOrKeys) {
  struct Case {
    const char* name;
    std::function<void(Input&)> queue;
    const char* axis;
    float expected;
  };
  // Horizontal and steer read the same axis: a value of -3 queued as steer comes back as -1 from
  // Horizontal. A counts as -1 and D as +1, so together they give 0. Steering ranges from -1 to 1
  // while brake stops at 0, and a queued 0.25 beats the 1 that W would give.
  const Case cases[] = {
      {"steer right by arrow", [](Input& in) { in.QueueKey(KeyCode::RightArrow, true); }, "Horizontal", 1},
      {"steer left by A", [](Input& in) { in.QueueKey(KeyCode::A, true); }, "steer", -1},
      {"both ways cancel", [](Input& in) { in.QueueKey(KeyCode::A, true); in.QueueKey(KeyCode::D, true); },
       "steer", 0},
      {"throttle by W", [](Input& in) { in.QueueKey(KeyCode::W, true); }, "throttle", 1},
      {"brake by down arrow", [](Input& in) { in.QueueKey(KeyCode::DownArrow, true); }, "brake", 1},
      {"boost by shift", [](Input& in) { in.QueueKey(KeyCode::LeftShift, true); }, "boost", 1},
      {"handbrake by space", [](Input& in) { in.QueueKey(KeyCode::Space, true); }, "handbrake", 1},
      {"queued value wins", [](Input& in) { in.QueueKey(KeyCode::W, true); in.QueueAxis("throttle", 0.25f); },
       "throttle", 0.25f},
      {"queued value clamped", [](Input& in) { in.QueueAxis("steer", -3); }, "Horizontal", -1},
      {"unsigned axis clamped at 0", [](Input& in) { in.QueueAxis("brake", -0.5f); }, "brake", 0},
      {"last value of a frame holds", [](Input& in) { in.QueueAxis("steer", 0.5f); in.QueueAxis("steer", 0.75f); },
       "steer", 0.75f},
      {"unknown axis", [](Input& in) { in.QueueAxis("jump", 1); }, "jump", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    k.queue(e.input());
    // Reading before the frame shows that queuing alone changes nothing, even for the held keys
    // behind an axis.
    EXPECT_EQ(e.input().GetAxis(k.axis), 0) << "applied before the frame";
    e.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(e.input().GetAxis(k.axis), k.expected);
  }
}

TEST(InputTest, PointerPressWithPosition) {
  Engine e;
  Input& in = e.input();
  in.QueuePointer(10, 20, true);
  // The button is already down, so this event only moves the pointer; the frame ends at the last
  // queued position.
  in.QueuePointer(12, 22, true);  // drag
  e.RunFrame(1.0 / 60);
  // Edges are read during the frame; between frames only the held state remains.
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButton(1));
  EXPECT_EQ(in.mousePosition(), (Vector3{12, 22, 0}));

  class PointerWatcher : public Component {
   public:
    std::vector<std::string> seen;
    void Update() override {
      const Input& in = engine().input();
      std::string s = in.GetMouseButtonDown(0) ? "down" : "";
      if (in.GetMouseButton(0)) s += "held";
      if (in.GetMouseButtonUp(0)) s += "up";
      seen.push_back(s);
    }
  };
  // Added after the first frame, so its history starts with the release and does not contain the
  // earlier press.
  auto& w = e.CreateObject("w").AddComponent<PointerWatcher>();
  in.QueuePointer(30, 40, false);
  e.RunFrame(1.0 / 60);
  in.QueuePointer(1, 2, true);
  // Press and release fall in one frame, so the watcher sees both edges but no held state, hence
  // "downup". The frame after it has no events and records an empty string.
  in.QueuePointer(1, 2, false);
  e.RunFrame(1.0 / 60);
  e.RunFrame(1.0 / 60);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"up", "downup", ""}));
  EXPECT_EQ(in.mousePosition(), (Vector3{1, 2, 0}));
}

}  // namespace
}  // namespace vg
