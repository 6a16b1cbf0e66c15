// What installed modules are told: lifecycle of components and objects, teleports by
// code but not by the module's own write-back, steps, end of frame, scene unloads; and
// the random streams derived for modules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Writes each notification a module receives into a shared log, which the tests compare with the
// expected entries after creating, switching, moving or destroying objects. The tag tells two
// installed modules apart, and the log belongs to the test, so it must outlive the engine that
// owns the module's callbacks. Other tests here use a module that copies a field at attachment,
// and random streams derived from the engine's seed.
class Recorder : public EngineModule {
 public:
  explicit Recorder(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
  void OnComponentAttached(Component& c) override { Add("attached " + c.gameObject().name); }
  void OnComponentEnabled(Component& c) override { Add("enabled " + c.gameObject().name); }
  void OnComponentDisabled(Component& c) override { Add("disabled " + c.gameObject().name); }
  void OnComponentDestroyed(Component& c) override { Add("destroyed " + c.gameObject().name); }
  void OnObjectActivated(GameObject& o) override { Add("activated " + o.name); }
  void OnObjectDeactivated(GameObject& o) override { Add("deactivated " + o.name); }
  void OnTransformTeleported(GameObject& o) override { Add("teleported " + o.name); }
  void OnEndOfFrame() override { Add("end of frame"); }
  void OnSceneUnloaded() override { Add("scene unloaded"); }

 private:
  // An empty tag adds no prefix, which keeps the expected entries short where one recorder is
  // enough.
  void Add(std::string s) { log_->push_back(tag_.empty() ? s : tag_ + ": " + s); }
  std::string tag_;
  std::vector<std::string>* log_;
};

class Probe : public Component {
 public:
  int size = 0;
  // Stays at -1 until a module copies size into it, so a missing notification differs from one
  // that came too early and read 0.
  int sizeAtAttach = -1;
};

using Log = std::vector<std::string>;

TEST(EngineModuleTest, InstalledAndFoundByType) {
  Log log;  // outlives the engine, which reports destructions as it goes
  Engine e;
  EXPECT_EQ(e.GetModule<Recorder>(), nullptr);
  Recorder& r = e.AddModule<Recorder>("", &log);
  EXPECT_EQ(e.GetModule<Recorder>(), &r);
  // A lookup by base class finds a derived module as well. With one module installed the answer is
  // unambiguous.
  EXPECT_EQ(e.GetModule<EngineModule>(), &r);
}

TEST(EngineModuleTest, ToldOfComponentAndObjectLifecycleInInstallOrder) {
  Log log;  // outlives the engine, which reports destructions as it goes
  Engine e;
  e.AddModule<Recorder>("1", &log);
  e.AddModule<Recorder>("2", &log);
  GameObject& o = e.CreateObject("o");
  Probe& p = o.AddComponent<Probe>();
  EXPECT_EQ(log, (Log{"1: attached o", "2: attached o", "1: enabled o", "2: enabled o"}));

  // The steps share one object and start from the state the previous step left, so they cannot be
  // reordered. Disabling on an inactive object reports nothing, because the component was already
  // reported as disabled; the activation that follows then names the object alone. Destruction has
  // to come last, since o and p refer to nothing afterwards.
  const struct {
    const char* name;
    std::function<void()> act;
    Log expected;
  } steps[] = {
      {"disable", [&] { p.setEnabled(false); }, {"1: disabled o", "2: disabled o"}},
      {"enable", [&] { p.setEnabled(true); }, {"1: enabled o", "2: enabled o"}},
      {"deactivate", [&] { o.SetActive(false); },
       {"1: disabled o", "2: disabled o", "1: deactivated o", "2: deactivated o"}},
      {"disable while inactive", [&] { p.setEnabled(false); }, {}},
      {"activate with the component disabled", [&] { o.SetActive(true); }, {"1: activated o", "2: activated o"}},
      {"enable", [&] { p.setEnabled(true); }, {"1: enabled o", "2: enabled o"}},
      {"destroy", [&] { e.DestroyImmediate(o); },
       {"1: disabled o", "2: disabled o", "1: destroyed o", "2: destroyed o"}},
  };
  for (const auto& s : steps) {
    log.clear();
    s.act();
    EXPECT_EQ(log, s.expected) << s.name;
  }
}

TEST(EngineModuleTest, ChildrenFollowTheirParentsActivation) {
  Log log;  // outlives the engine, which reports destructions as it goes
  Engine e;
  GameObject& parent = e.CreateObject("parent");
  GameObject& child = e.CreateObject("child", &parent);
  child.AddComponent<Probe>();
  // Installed after the objects are built, so the log starts with the activation changes.
  e.AddModule<Recorder>("", &log);
  parent.SetActive(false);
  // The parent is handled before the child. Within an object the component is reported ahead of
  // the object itself, both when switching off and when switching on.
  EXPECT_EQ(log, (Log{"deactivated parent", "disabled child", "deactivated child"}));
  log.clear();
  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"activated parent", "enabled child", "activated child"}));
}

TEST(EngineModuleTest, AttachedAfterTheBuildSoFieldsAreSet) {
  Log log;
  class SizeReader : public EngineModule {
   public:
    void OnComponentAttached(Component& c) override {
      // The module hears of every component type, so the cast picks out the probes. It copies the
      // value at this very moment, which shows whether the builder had finished.
      if (auto* p = dynamic_cast<Probe*>(&c)) p->sizeAtAttach = p->size;
    }
  };
  Engine e;
  e.AddModule<SizeReader>();
  // The builder sets size after AddComponent has returned. A notification sent from within
  // AddComponent would still read 0.
  Prefab crate{"Crate", [](GameObject& root) { root.AddComponent<Probe>().size = 4; }};
  GameObject& a = e.Instantiate(crate, {}, Quaternion::identity());
  EXPECT_EQ(a.GetComponent<Probe>()->sizeAtAttach, 4);
  // Inactive objects' components are attached too, though not enabled.
  log.clear();
  // Joins after the crate was made, so the first entries it gets for the crate are those of its
  // removal by the scene load.
  e.AddModule<Recorder>("", &log);
  e.RegisterScene("s", [](Engine& en) {
    GameObject& hidden = en.CreateObject("hidden");
    hidden.AddComponent<Probe>();
    hidden.SetActive(false);
  });
  e.LoadScene("s");
  e.RunFrame(1.0 / 60);
  // The old scene is taken down completely before the new one is built. The hidden object is
  // deactivated while its builder runs, and its component is attached once the builder is done,
  // with no enabled entry because the object is inactive.
  EXPECT_EQ(log, (Log{"disabled Crate(Clone)", "destroyed Crate(Clone)", "scene unloaded", "deactivated hidden",
                      "attached hidden", "end of frame"}));
}

TEST(EngineModuleTest, TeleportsByCodeButNotByTheModulesOwnWriteBack) {
  Log log;  // outlives the engine, which reports destructions as it goes
  Engine e;
  GameObject& o = e.CreateObject("o");
  GameObject& other = e.CreateObject("other");
  e.AddModule<Recorder>("", &log);
  // The moves build on each other: o is put under other and then taken out again. Whether a move
  // is reported depends on the call, so keeping the world pose while changing parent counts as no
  // teleport, and keeping the local pose counts as one.
  const struct {
    const char* name;
    std::function<void()> act;
    bool teleports;
  } moves[] = {
      {"SetPosition", [&] { o.SetPosition({1, 2, 3}); }, true},
      {"SetRotation", [&] { o.SetRotation(Quaternion::Euler(0, 90, 0)); }, true},
      {"SetPositionAndRotation", [&] { o.SetPositionAndRotation({1, 0, 0}, Quaternion::identity()); }, true},
      {"SetLocalPosition", [&] { o.SetLocalPosition({0, 1, 0}); }, true},
      {"SetLocalRotation", [&] { o.SetLocalRotation(Quaternion::Euler(10, 0, 0)); }, true},
      {"SetLocalScale", [&] { o.SetLocalScale({2, 2, 2}); }, true},
      {"SetEulerAngles", [&] { o.SetEulerAngles({0, 45, 0}); }, true},
      {"re-parent keeping the world pose", [&] { o.SetParent(&other); }, false},
      {"re-parent keeping the local pose", [&] { o.SetParent(nullptr, false); }, true},
      {"module write-back", [&] { o.SetPoseFromModule({5, 5, 5}, Quaternion::identity()); }, false},
  };
  for (const auto& m : moves) {
    // Cleared before each move, so an entry can come only from the move under test.
    log.clear();
    m.act();
    EXPECT_EQ(log, m.teleports ? Log{"teleported o"} : Log{}) << m.name;
  }
  // The write-back did move the object, although the module was not told of it.
  EXPECT_EQ(o.position(), (Vector3{5, 5, 5}));
}

TEST(EngineModuleTest, DerivedStreamsAreStablePerNameAndIndependent) {
  const auto seeded = [](std::uint32_t seed) {
    EngineSettings s;
    s.seed = seed;
    return s;
  };
  // Two engines with the same seed and one with another, to separate what depends on the seed from
  // what depends on the stream's name.
  Engine a(seeded(7)), b(seeded(7)), c(seeded(8));
  Random adsA = a.DeriveRandomStream("ads");
  const float first = adsA.value();
  // A fresh stream of the same name on an engine with the same seed starts with the same value.
  EXPECT_EQ(b.DeriveRandomStream("ads").value(), first);
  EXPECT_NE(a.DeriveRandomStream("physics").value(), first);
  EXPECT_NE(c.DeriveRandomStream("ads").value(), first);
  // Drawing from a derived stream leaves the game's generator where it was.
  const int gameDraw = b.random().Range(0, 1000000);
  // By the end a has derived two streams and drawn eleven values from one of them, while b derived
  // one and drew once. Their own generators must still agree on the next number.
  for (int i = 0; i < 10; ++i) adsA.value();
  EXPECT_EQ(a.random().Range(0, 1000000), gameDraw);
}

}  // namespace
}  // namespace vg
