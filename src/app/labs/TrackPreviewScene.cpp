// The track preview scene and its flying camera.
#include "app/labs/TrackPreviewScene.h"

#include <cmath>
#include <string>

#include "content/GameContent.h"
#include "level/TrackLayout.h"
#include "level/TrackLayoutBuilder.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"

namespace vg {
namespace {

// Flies behind and above the centreline at a steady speed, looping at the end.
class TrackFlyover : public Component {
 public:
  // Keeps the layout alive once the scene builder has dropped its own pointer. Null, or a layout
  // with an empty centreline, leaves the camera where it is.
  std::shared_ptr<const TrackLayout> track;
  float speed = 25.0f;  // metres per second

  void LateUpdate() override {
    if (!track || track->centreline.empty()) return;
    // fmod wraps the distance at the track's end: a 1000 m track repeats after 40 s. The lower
    // bound of 1 avoids dividing by zero, which would turn the distance into NaN for good.
    distance_ = std::fmod(distance_ + speed * engine().time().deltaTime, std::max(1.0f, track->length));
    const TrackSample here = track->At(distance_);
    const TrackSample ahead = track->At(distance_ + 20);
    const float h = here.heading * 3.14159265f / 180.0f;
    // Heading 0 faces +z, so the offset is 14 m against the heading and 7 m up. At heading 90 it
    // is (-14, 7, 0).
    const Vector3 back{-std::sin(h) * 14, 7, -std::cos(h) * 14};
    gameObject().SetPosition(here.position + back);
    // Uses the position set just above, so the camera must be moved before it is aimed at the
    // point 20 m ahead.
    const Vector3 look = (ahead.position - gameObject().position()).normalized();
    gameObject().SetRotation(Quaternion::LookRotation(look, Vector3::up()));
  }

 private:
  float distance_ = 0;
};

GameObject& Box(Engine& e, const std::string& name, GameObject& parent, const TrackBox& b, const char* material,
                bool trigger = false) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetPositionAndRotation(b.center, b.rotation);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = b.size;
  c.isTrigger = trigger;
  o.AddComponent<Renderer>().material = material;
  return o;
}

}  // namespace

void RegisterTrackPreviewScene(Engine& engine, std::shared_ptr<const GameContent> content) {
  const EnvironmentDefinition* env = content->Environment(1);
  // Without a first environment or its levels the scene name stays unregistered.
  if (!env || env->levels.empty()) return;
  // env points into the content, so the lambda captures the shared pointer too; dropping that
  // capture could leave env dangling by the time the scene is loaded.
  engine.RegisterScene(kTrackPreviewSceneName, [content, env](Engine& e) {
    // The layout is built on each scene load, not at registration, so registering costs little.
    auto track = std::make_shared<const TrackLayout>(BuildTrackLayout(env->levels.front().track));
    GameObject& world = e.CreateObject("Track");
    GameObject& ground = e.CreateObject("Ground", &world);
    // The box is 1 high, so lowering its centre by 0.5 puts the top face exactly at groundHeight.
    ground.SetPosition({0, env->groundHeight - 0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {env->groundSize[0], 1, env->groundSize[1]};
    ground.AddComponent<Renderer>().material = "ground";
    for (std::size_t i = 0; i < env->water.size(); ++i) {
      const WaterContent& w = env->water[i];
      TrackBox b{{w.center[0], w.center[1], w.center[2]}, Quaternion::identity(), {w.size[0], w.size[1], w.size[2]}};
      Box(e, "Water" + std::to_string(i + 1), world, b, "water");
    }
    for (std::size_t i = 0; i < track->decks.size(); ++i) Box(e, "Deck" + std::to_string(i + 1), world, track->decks[i], "deck");
    for (std::size_t i = 0; i < track->rails.size(); ++i) Box(e, "Rail" + std::to_string(i + 1), world, track->rails[i], "rail");
    for (std::size_t i = 0; i < track->hurdles.size(); ++i)
      Box(e, "Hurdle" + std::to_string(i + 1), world, track->hurdles[i], "hurdle");
    // Checkpoints, like the coins below, are triggers, so they report overlaps without blocking
    // anything.
    for (std::size_t i = 0; i < track->checkpoints.size(); ++i)
      Box(e, "Checkpoint" + std::to_string(i + 1), world, track->checkpoints[i].trigger, "checkpoint", true);
    for (std::size_t i = 0; i < track->coins.size(); ++i) {
      // Coins are raised 1 m above their layout point.
      TrackBox coin{track->coins[i] + Vector3{0, 1, 0}, Quaternion::identity(), {0.8f, 0.8f, 0.2f}};
      Box(e, "Coin" + std::to_string(i + 1), world, coin, "coin", true);
    }
    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    cam.AddComponent<TrackFlyover>().track = track;
    e.skybox = "day";
  });
}

}  // namespace vg
