// "physics-lab": a scene that shows the physics module at work. Crates drop onto a ground
// tagged "Land" and count their landings, a ball rolls through a trigger gate that counts
// enters, stays and exits, a four-wheel car drives a circle on wheel colliders (or by the
// "throttle", "brake" and "steer" axes when given), a truck tows a trailer on a joint, and a
// walking figure circles on a character controller. Its texts under "Lab/" report the counts.
#pragma once

namespace vg {

class Engine;

inline constexpr const char* kPhysicsLabSceneName = "physics-lab";
void BuildPhysicsLab(Engine& engine);

}  // namespace vg
