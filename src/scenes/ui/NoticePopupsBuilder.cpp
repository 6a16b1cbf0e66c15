// Informational popups.
#include "scenes/ui/NoticePopupsBuilder.h"

#include "scenes/ui/SceneWidgets.h"

namespace vg {

// Each notice is a MakePopup popup, so it starts inactive and already has a title and a Close
// button; its message takes the first free grid cell.
GameObject& BuildLoadingPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "LoadingPopup", "Loading");
  MakeText(ctx.engine, popup, "Message", "Loading...");
  return popup;
}

GameObject& BuildNoVideoPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "NoVideoPopup", "No video");
  MakeText(ctx.engine, popup, "Message", "No video is available right now. Please try again later.");
  return popup;
}

}  // namespace vg
