// Per-frame tick of the stand-in networks and the on-screen overlay.
#include "platform/ads/AdNetworkDriver.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace vg {

AdNetworkDriver& AdNetworkDriver::Install(Engine& engine, std::shared_ptr<StandInAdNetwork> net) {
  GameObject& root = engine.CreateObject("AdNetwork");
  engine.DontDestroyOnLoad(root);
  // An open advertisement covers the whole screen above every menu and takes every tap, as
  // a full-screen ad does on a phone.
  root.AddComponent<Canvas>().sortingOrder = Canvas::kSystemOverlayOrder;
  GameObject& overlay = engine.CreateObject("Overlay", &root);
  auto& screen = overlay.AddComponent<Image>("ad_overlay");
  screen.rect = Rect::WholeScreen();
  screen.raycastTarget = true;
  // Stretched over the canvas of any window, with the text across it.
  RectLayout fullScreen;
  fullScreen.stretch = true;
  screen.layout = fullScreen;
  auto& text = overlay.AddComponent<Text>();
  text.rect = {0, 0, 1280, 720};
  text.layout = fullScreen;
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
