// The best run's car poses, one per physics step, as kept beside its best time: positions in
// centimetres and rotations in steps of 1/32767 of a unit quaternion, each pose written as the
// varint difference from the one before, so a 3-minute run (9,000 poses) takes some 60 KB
// instead of 250 KB and decoding adds no drift (differences of rounded values sum exactly).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

struct GhostPose {
  Vector3 position;
  Quaternion rotation;
};

struct GhostTrack {
  // Far above a level's time limit at 50 steps a second; a longer file is damaged.
  static constexpr std::size_t kMaxPoses = 50 * 60 * 60;
  static constexpr float kPositionStep = 0.01f;   // metres per unit
  static constexpr float kRotationStep = 1.0f / 32767;

  std::vector<GhostPose> poses;  // one per counted physics step, from the run's first

  std::vector<std::uint8_t> Encode() const;
  // The track, or why the bytes are not one.
  static std::optional<GhostTrack> Decode(std::span<const std::uint8_t> bytes, std::string& why);
};

}  // namespace vg
