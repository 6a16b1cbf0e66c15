// The level scene's cameras, HUD, countdown, driving controls and overlays.
#include "scenes/level/LevelHudBuilder.h"

#include <string>

#include "level/BlackFade.h"
#include "level/CoinAddedIndicator.h"
#include "level/GameOverMenuManager.h"
#include "level/MissionStatementController.h"
#include "level/PauseMenuManager.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/level/EndOfRunScreens.h"
#include "world/props/LayerCullingScript.h"

namespace vg {
namespace {

// Creates the cameras first, then one canvas that receives the HUD, the mission panel, the
// countdown, the driving controls and last the overlays with the end-of-run screens. Widgets are
// placed by fixed rectangles, and the helpers return the new text or its object so that it can be
// stored in the component that drives it. Panels for passing messages start inactive and wait for
// their owner to switch them on. The result hands on references to the parts that the level
// controllers are wired to.
Text& HudText(Engine& e, GameObject& parent, std::string name, std::string text, Rect rect) {
  Text& t = e.CreateObject(std::move(name), &parent).AddComponent<Text>(std::move(text));
  t.rect = rect;
  return t;
}

// The panel and its text are one object. With an empty text it serves as a plain holder, as
// PickProgress does for its radial picture.
GameObject& HudPanel(Engine& e, GameObject& parent, std::string name, std::string text, Rect rect,
                     bool active = false) {
  Text& t = HudText(e, parent, std::move(name), std::move(text), rect);
  t.gameObject().SetActive(active);
  return t.gameObject();
}

}  // namespace

LevelHud BuildLevelHud(Engine& e) {
  // The driving camera first: the driving controls and the spawn look it up.
  BuildChaseCamera(e).gameObject().AddComponent<LayerCullingScript>();
  OrbitCamera& orbit = BuildOrbitCamera(e);
  Minimap& minimap = BuildMinimap(e);

  // HUD.
  GameObject& canvas = e.CreateObject("Canvas");
  GameObject& hudObject = e.CreateObject("HUD", &canvas);
  HudMenuManager& hud = hudObject.AddComponent<HudMenuManager>();
  hud.CoinsText = HudText(e, hudObject, "Coins", "0", {1100, 100, 160, 50});
  HudText(e, hudObject, "CoinsLabel", "Gold", {1010, 100, 100, 50}).caption = true;  // the balance pickups add to
  hud.posText.push_back(HudText(e, hudObject, "Position", "", {140, 20, 160, 50}));
  hud.lapText.push_back(HudText(e, hudObject, "Laps", "", {320, 20, 160, 50}));
  Timer& timer = hudObject.AddComponent<Timer>();
  timer.timerLabel = HudText(e, hudObject, "Timer", "", {560, 20, 160, 50});
  // The wrong-way and lap messages share one rectangle, so they would cover each other if both
  // were shown.
  hud.wrongWay = HudPanel(e, hudObject, "WrongWay", "Wrong Way!", {490, 200, 300, 60});
  hud.LapCompleteGo = HudPanel(e, hudObject, "LapComplete", "Lap Complete", {490, 200, 300, 60});
  // Progress shows under the timer, clear of the speedometer and the driving controls.
  hud.parkingProgress = HudPanel(e, hudObject, "ParkingProgress", "", {490, 90, 300, 30});
  hud.pickProgress = HudPanel(e, hudObject, "PickProgress", "", {540, 130, 200, 30});
  // As a child of PickProgress the ring shows and hides with it, and it starts empty.
  Image& radial = e.CreateObject("Radial", hud.pickProgress.get()).AddComponent<Image>("ui_radial_fill");
  radial.rect = {600, 170, 80, 80};
  radial.fillAmount = 0;
  hud.fireWorks = HudPanel(e, hudObject, "FireWorks", "", {0, 0, 1280, 720});
  hud.AddGold = HudPanel(e, hudObject, "AddGold", "+10", {1100, 150, 160, 40});
  hud.camTut = HudPanel(e, hudObject, "CamTut", "Drag to look around", {440, 640, 400, 40});
  // The hook holds a Ref, so it does nothing if the hint has gone by the time the orbit camera is
  // switched on. It only shows the hint and never hides it.
  orbit.onSwitchedOn = [camTut = Ref<GameObject>(hud.camTut)] {
    if (camTut) camTut->SetActive(true);
  };

  GameObject& missionPanel = e.CreateObject("MissionInfo", &canvas);
  MissionStatementController& mission = missionPanel.AddComponent<MissionStatementController>();
  mission.missionText.push_back(HudText(e, missionPanel, "MissionText", "Mission Statement", {240, 300, 800, 80}));

  ReadyToGO& ready = canvas.AddComponent<ReadyToGO>();
  ready.MissionInfo = missionPanel;
  GameObject& countdown = e.CreateObject("Countdown", &canvas);
  // The list's order is the order of the countdown, and all four texts share one place. The name
  // is made before the entry is added, so an empty list gives "Text1" and the last one is "Text4".
  for (const char* text : {"3", "2", "1", "GO!"})
    ready.TextArray.push_back(
        HudPanel(e, countdown, "Text" + std::to_string(ready.TextArray.size() + 1), text, {590, 260, 100, 100}));

  MobileControls& controls = BuildDrivingControls(e, &canvas);
  ready.mobileControls = controls;

  // Overlays above the controls; the results and pause screens are built by their own code.
  GameObject& black = e.CreateObject("BlackImage", &canvas);
  // The black picture covers the whole reference canvas, so it must start inactive. The HUD and
  // the countdown are both given this one object.
  black.AddComponent<Image>("ui_black").rect = {0, 0, 1280, 720};
  black.AddComponent<BlackFade>();
  black.SetActive(false);
  hud.blackImage = black;
  ready.blackImage = black;
  hud.loading = HudPanel(e, canvas, "Loading", "Loading...", {540, 330, 200, 60});
  hud.gameOverMenu = BuildResultsScreen(e, canvas).gameObject();
  GameObject& pause = BuildPauseScreen(e, canvas).gameObject();
  hud.AddGold->AddComponent<CoinAddedIndicator>();
  // The values follow the order of LevelHud's fields. Those are references, so the struct owns
  // nothing.
  return {hud, controls, pause, minimap};
}

}  // namespace vg
