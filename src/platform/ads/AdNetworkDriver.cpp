// Per-frame tick of the stand-in networks and the on-screen overlay.
#include "platform/ads/AdNetworkDriver.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace vg {

AdNetworkDriver& AdNetworkDriver::Install(Engine& engine, std::shared_ptr<StandInAdNetwork> net) {
  GameObject& root = engine.CreateObject("AdNetwork");
  engine.DontDestroyOnLoad(root);
  GameObject& overlay = engine.CreateObject("Overlay", &root);
  // A full-screen cover above the menus with the text on it.
  RectLayout fullScreen;
  fullScreen.stretch = true;
  auto& cover = overlay.AddComponent<Image>("ad_overlay");
  auto& text = overlay.AddComponent<Text>();
  for (Widget* w : {static_cast<Widget*>(&cover), static_cast<Widget*>(&text)}) {
    w->layout = fullScreen;
    w->rect = {0, 0, 1280, 720};
    w->sortingOrder = 100;
  }
  overlay.SetActive(false);
  auto& driver = root.AddComponent<AdNetworkDriver>();
  driver.network = std::move(net);
  driver.overlayText = text;
  return driver;
}

void AdNetworkDriver::Step() {
  if (!network) return;
  network->Tick(engine().time().realtimeSinceStartup);
  if (!overlayText) return;
  const auto& overlay = network->overlay();
  GameObject& shown = overlayText->gameObject();
  if (overlay) {
    const double left = std::max(0.0, overlay->closesAt - network->now());
    overlayText->text = "Advertisement: " + overlay->kind + " (" + overlay->placement + "), closes in " +
                        std::to_string(static_cast<int>(std::ceil(left))) + " s";
  }
  if (shown.activeSelf() != overlay.has_value()) shown.SetActive(overlay.has_value());
}

}  // namespace vg
