// Draws the 3D scene through its active camera. Procedural models stand for what the scene
// holds: cars shaped from their templates, wheels where the wheel colliders hold them (turned
// by steering and roll), decks with lane marks, checkpoint gates, patterned ground and a
// soft shadow under each car; any other collider is a lit box of its size, and every
// DynamicMesh is drawn as its owner wrote it, uploaded again only when its version changes.
// Colours come from the content's materials. Each model is one instanced draw. Simulated
// bodies are drawn where they were between the last two physics steps, at the frame's
// interpolation factor, and a camera that follows a car moves with the car's drawn pose.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/BodyPoseHistory.h"
#include "app/window/Color.h"
#include "app/window/GlProgram.h"
#include "app/window/GpuMesh.h"
#include "app/window/MaterialTable.h"
#include "app/window/MeshData.h"
#include "app/window/Particles.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Engine;
class Camera;
class CarController;
class DynamicMesh;
class GameObject;

class SceneRenderer {
 public:
  explicit SceneRenderer(MaterialTable materials = {}) : materials_(std::move(materials)) {}
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  std::string Init();
  // Gathers what the scene shows; false when it has no active camera (nothing to draw).
  bool Prepare(Engine& engine, const std::vector<GameObject*>& roots, const BodyPoseHistory* history);
  // The sky's colours, top and horizon, from the scene's sky material.
  void SkyColors(Color& top, Color& horizon) const;
  // Draws what Prepare gathered over the sky.
  void Draw(int pixelWidth, int pixelHeight);

  // What the HUD's gauges read, gathered with the scene: the decks seen from above (corners
  // on the ground, world x and z), the cars, the player's car, and whether the driving
  // controls and the minimap are on screen.
  struct MapDeck {
    float x[4], z[4];
  };
  struct MapCar {
    float x, z, heading;  // heading: radians, clockwise from +z
    Color color;
    bool player;
  };
  const std::vector<MapDeck>& mapDecks() const { return mapDecks_; }
  const std::vector<MapCar>& mapCars() const { return mapCars_; }
  const CarController* playerCar() const { return playerCar_; }
  bool drivingControlsShown() const { return controlsShown_; }
  bool minimapShown() const { return minimapShown_; }

  // Visual checks compare a frame with and without the wheels, or the DynamicMeshes.
  bool drawWheels = true;
  bool drawMeshes = true;

  // What the last Prepare gathered: model instances, and DynamicMesh uploads so far.
  std::size_t lastInstanceCount() const { return instanceCount_; }
  std::size_t wheelCount() const { return models_[kWheel].opaque.size(); }
  std::size_t shapedCarCount() const {
    std::size_t n = 0;
    for (std::size_t i = kFixedModels; i < models_.size(); ++i) n += models_[i].opaque.size();
    return n;
  }
  std::size_t particleCount() const { return particles_.live(); }
  std::size_t meshUploads() const { return meshUploads_; }

 private:
  using Offset = BodyPoseHistory::Offset;
  // The fixed models; car bodies follow, one per template shape.
  // Glows and particles are not lit.
  enum : std::size_t { kCube, kGround, kWheel, kShadow, kGlow, kParticle, kFixedModels };
  struct Model {
    GpuMesh mesh;
    int car = 0;           // the template's car number, for a body
    // An AI car's body, which keeps no template: shaped from its collider and wheels.
    bool ai = false;
    Vector3 aiSize;
    std::array<Vector3, 4> aiWheels{};
    std::array<float, 4> aiRadii{};
    int pattern = 0;  // 1: the ground's tiles; 2: unlit
    std::vector<MeshInstance> opaque, seeThrough;
    std::size_t opaqueFirst = 0, seeThroughFirst = 0;
  };
  struct Uploaded {
    GpuMesh mesh;
    std::uint64_t version = 0;
    bool seeThrough = false;
    bool refused = false;  // malformed at this version, told once
    long long seenFrame = 0;
  };
  struct MeshDraw {
    Uploaded* uploaded;
    MeshInstance instance;
    std::size_t first = 0;
  };

  // The scene's colours and snow emitter, if it has them.
  void FindLook(const GameObject& o);
  void Collect(const GameObject& o, const Offset* offset, const CarController* car);
  MeshInstance Place(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset) const;
  void Add(std::size_t model, const MeshInstance& in);
  void AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset);
  void AddDeck(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset);
  void AddGate(const GameObject& o, Vector3 center, Vector3 size, Color color, bool chequered, const Offset* offset);
  void AddCar(const CarController& car, const GameObject& body, Vector3 center, const Offset* offset);
  void AddShadow(const CarController& car, const Offset* offset);
  void AddMesh(const DynamicMesh& mesh, const Offset* offset);
  void AddCarEffects(const CarController& car, const Offset* offset);
  void WatchExplosions(const GameObject& o);
  std::size_t BodyModel(const CarController& car);
  void AddAiCar(const GameObject& root, const GameObject& body, Vector3 center, Vector3 size, const Offset* offset);
  Color CarColor(const CarController& car) const;
  const Offset* OffsetFor(const GameObject& o, Offset& storage) const;
  void DrawModels(bool seeThrough);

  MaterialTable materials_;
  GlProgram program_;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<Model> models_;
  std::vector<MeshInstance> all_;  // every instance of the frame, in drawing order
  std::size_t instanceCount_ = 0;
  std::unordered_map<const DynamicMesh*, Uploaded> meshes_;
  std::vector<MeshDraw> meshDraws_;
  MeshData scratch_;  // a DynamicMesh in upload form, storage reused
  std::size_t meshUploads_ = 0;
  long long frame_ = 0;
  Engine* engine_ = nullptr;
  const Camera* camera_ = nullptr;
  const BodyPoseHistory* history_ = nullptr;
  float alpha_ = 1;
  std::string sky_;
  struct Look {
    std::optional<std::uint32_t> sky, ground, water;
  } look_;
  const GameObject* snowFall_ = nullptr;
  Particles particles_;
  double lastTime_ = 0;
  int ticks_ = 0;  // emission ticks (a fortieth of a second of game time each) this frame
  std::string scene_;
  struct Explosion {
    Ref<GameObject> particle;
    bool burst = false;
  };
  std::vector<Explosion> explosions_;
  std::vector<MapDeck> mapDecks_;
  std::vector<MapCar> mapCars_;
  const CarController* playerCar_ = nullptr;
  int aiCars_ = 0;  // AI cars met so far this frame: each takes the next paint
  bool controlsShown_ = false, minimapShown_ = false;
};

}  // namespace vg
