// The camera's cull distances.
#include "world/props/LayerCullingScript.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace vg {

// Resets every layer to 0, which stands for the far plane, before setting the two shorter
// distances; needs a camera on the same object.
void LayerCullingScript::Start() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam) return;
  cam->layerCullDistances.fill(0);
  cam->layerCullDistances[kPropsLayer] = kPropsDistance;
  cam->layerCullDistances[kSceneryLayer] = kSceneryDistance;
}

}  // namespace vg
