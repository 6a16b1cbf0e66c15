// Progress of a scene load in the background. It completes some frames after the request.
#pragma once

#include <string>

namespace vg {

struct AsyncOperation {
  std::string sceneName;
  float progress = 0;  // 0 to 0.9 while loading, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;  // while false the load holds at 0.9
  int framesLeft = 0;
};

}  // namespace vg
