// Level scene construction from the laid-out tracks: the world, then the view and HUD,
// then the controllers wired to both (the order is the scene's creation order).
#include "scenes/level/LevelSceneBuilder.h"

#include <string>

#include "level/TrackLayoutBuilder.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "scenes/level/LevelControllersBuilder.h"
#include "scenes/level/LevelHudBuilder.h"
#include "scenes/level/LevelTrackBuilder.h"
#include "scenes/level/RaceBuilder.h"
#include "world/props/SnowController.h"
#include "world/props/WorldLook.h"

namespace vg {

// Lays out the tracks of every environment once, at registration, and builds the level scene from
// them on each load. The registered closure shares the content and the layouts, reads the chosen
// environment from the profile and passes it to BuildLevelScene. That function builds the world,
// the levels, the races, the HUD and the controllers in turn, as later steps take what earlier
// ones return. Numbers count from 1 and lists from 0, so level 3 of environment 2 is
// layouts[1].levels[2].
std::vector<EnvironmentLayouts> LayOutEnvironments(const GameContent& content) {
  std::vector<EnvironmentLayouts> out(content.environments.size());
  for (std::size_t i = 0; i < content.environments.size(); ++i) {
    const EnvironmentDefinition& env = content.environments[i];
    out[i].freeDrive = std::make_shared<const TrackLayout>(BuildTrackLayout(env.freeDrive.track));
    for (const LevelDefinition& l : env.levels)
      out[i].levels.push_back(std::make_shared<const TrackLayout>(BuildTrackLayout(l.track)));
  }
  return out;
}

namespace {

// The environment's colours, and its snow falling around the chase camera. An environment
// with the default look gets no objects at all.
void BuildLook(Engine& e, const EnvironmentLook& look) {
  // One authored colour is enough to create the object; the others are passed on unset.
  if (look.sky || look.ground || look.water) {
    WorldLook& colours = e.CreateObject("WorldLook").AddComponent<WorldLook>();
    colours.sky = look.sky;
    colours.ground = look.ground;
    colours.water = look.water;
  }
  if (!look.snow) return;
  SnowController& snow = e.CreateObject("Snow").AddComponent<SnowController>();
  // The camera is looked up by its tag, so this has to run after BuildLevelHud has created it. If
  // none is found, the snow's Camera stays as it was constructed.
  if (GameObject* cam = e.FindWithTag("MainCamera")) snow.Camera = cam->GetComponent<Camera>();
  snow.RainFallParticleSystem = e.CreateObject("SnowFall");
}

}  // namespace

void BuildLevelScene(Engine& e, const GameContent& content, const std::vector<EnvironmentLayouts>& layouts,
                     int environment) {
  // With three environments, both 0 and 4 become 1. An empty list also ends up as 1, which is why
  // the next check tests for it before the list is indexed.
  if (environment < 1 || static_cast<std::size_t>(environment) > layouts.size()) environment = 1;
  const EnvironmentDefinition* tracks = content.Environment(environment);
  if (!tracks || layouts.empty()) {
    e.log().Error("The content has no tracks for environment " + std::to_string(environment));
    return;
  }
  const EnvironmentLayouts& laid = layouts[static_cast<std::size_t>(environment) - 1];

  const LevelWorld world = BuildLevelWorld(e, *tracks, laid);
  LevelsManager& manager = BuildLevels(e, *tracks, laid, world);
  BuildRaces(e, content, *tracks, laid, manager);
  const LevelHud view = BuildLevelHud(e);
  BuildLevelControllers(e, content, *tracks, laid, world, view);
  BuildLook(e, tracks->look);
}

void RegisterLevelScene(Engine& engine, std::shared_ptr<const GameContent> content) {
  // The closure copies both shared pointers, so content and layouts live as long as the registered
  // scene. The environment is read inside it, so a new choice takes effect at the next load.
  auto layouts = std::make_shared<const std::vector<EnvironmentLayouts>>(LayOutEnvironments(*content));
  auto build = [content, layouts](Engine& e) {
    const int environment =
        PlayerDataController::Instance ? PlayerDataController::Instance->playerData.CurrentEnvironment : 1;
    BuildLevelScene(e, *content, *layouts, environment);
  };
  // The three names may be equal. The check then skips the repeats, and it also leaves alone a
  // scene already registered under that name.
  for (const std::string* name : {&MConstants::Env_1, &MConstants::Env_2, &MConstants::Env_3})
    if (!engine.HasScene(*name)) engine.RegisterScene(*name, build);
}

}  // namespace vg
