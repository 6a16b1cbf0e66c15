// Ghost poses: quantised, delta-coded varints behind a small header.
#include "profile/GhostTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vg {
namespace {

// Packs ghost poses into bytes and back: a tag, a pose count, then seven numbers per pose, each
// stored as the difference from the pose before. Encode rounds to whole steps, subtracts, zigzags
// and writes varints; Decode undoes this in reverse and sums the differences. Both start from
// zeros, so the first pose is stored in full. Any inconsistency makes Decode return nothing
// instead of a partial track.
constexpr std::array<std::uint8_t, 8> kMagic = {'V', 'G', 'G', 'H', 'O', 'S', 'T', '1'};
constexpr int kValues = 7;  // x, y, z, then the quaternion's x, y, z, w
// Positions beyond this many metres from the origin are held at it (no world is that big).
constexpr float kMaxMetres = 1e6f;

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// Fails when the bytes run out or when a tenth byte still announces another. `at` moves past what
// was read.
bool GetVarint(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= bytes.size()) return false;
    const std::uint8_t b = bytes[at++];
    v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so small steps either way stay short: -64 to 63 fit in one
// byte.
std::uint64_t Zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t Unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

std::int64_t Quantise(float v, float step, float limit) {
  // Clamping lets NaN through and rounding it has no defined result, so non-finite values become 0
  // first.
  if (!std::isfinite(v)) v = 0;
  return std::llround(std::clamp(v, -limit, limit) / step);
}

std::array<std::int64_t, kValues> Units(const GhostPose& p) {
  const Quaternion q = p.rotation.normalized();
  return {Quantise(p.position.x, GhostTrack::kPositionStep, kMaxMetres),
          Quantise(p.position.y, GhostTrack::kPositionStep, kMaxMetres),
          Quantise(p.position.z, GhostTrack::kPositionStep, kMaxMetres),
          Quantise(q.x, GhostTrack::kRotationStep, 1),
          Quantise(q.y, GhostTrack::kRotationStep, 1),
          Quantise(q.z, GhostTrack::kRotationStep, 1),
          Quantise(q.w, GhostTrack::kRotationStep, 1)};
}

}  // namespace

std::vector<std::uint8_t> GhostTrack::Encode() const {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  // Poses past kMaxPoses are dropped from the end, since Decode refuses a larger count.
  const std::size_t count = std::min(poses.size(), kMaxPoses);
  PutVarint(out, count);
  std::array<std::int64_t, kValues> last{};
  for (std::size_t i = 0; i < count; ++i) {
    // Differences are taken between rounded values, so rounding errors do not build up along the
    // track.
    const auto units = Units(poses[i]);
    for (int k = 0; k < kValues; ++k) PutVarint(out, Zigzag(units[k] - last[k]));
    last = units;
  }
  return out;
}

std::optional<GhostTrack> GhostTrack::Decode(std::span<const std::uint8_t> bytes, std::string& why) {
  if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    why = "not a ghost file";
    return std::nullopt;
  }
  std::size_t at = kMagic.size();
  std::uint64_t count = 0;
  // The count is checked before reserve, so a damaged one cannot ask for huge memory.
  if (!GetVarint(bytes, at, count) || count > kMaxPoses) {
    why = "no pose count, or more than " + std::to_string(kMaxPoses) + " poses";
    return std::nullopt;
  }
  GhostTrack track;
  track.poses.reserve(count);
  const std::int64_t positionLimit = std::llround(kMaxMetres / kPositionStep);
  const std::int64_t rotationLimit = std::llround(1 / kRotationStep);
  std::array<std::int64_t, kValues> units{};
  for (std::uint64_t i = 0; i < count; ++i) {
    for (int k = 0; k < kValues; ++k) {
      std::uint64_t delta = 0;
      if (!GetVarint(bytes, at, delta)) {
        why = "cut off at pose " + std::to_string(i + 1) + " of " + std::to_string(count);
        return std::nullopt;
      }
      // The widest valid step, from -limit to +limit, is 2 * limit, and zigzag doubles it to the 4
      // * limit tested below.
      const std::int64_t limit = k < 3 ? positionLimit : rotationLimit;
      // A step wider than the whole range is damage, and must not overflow the sum.
      if (delta > static_cast<std::uint64_t>(4 * limit)) {
        why = "pose " + std::to_string(i + 1) + " jumps further than any world is wide";
        return std::nullopt;
      }
      units[k] += Unzigzag(delta);
      if (std::llabs(units[k]) > limit) {
        why = "pose " + std::to_string(i + 1) + " lies outside any world";
        return std::nullopt;
      }
    }
    GhostPose p;
    p.position = {units[0] * kPositionStep, units[1] * kPositionStep, units[2] * kPositionStep};
    // Rounding leaves the quaternion's length slightly off 1, so it is normalised again.
    p.rotation = Quaternion{units[3] * kRotationStep, units[4] * kRotationStep, units[5] * kRotationStep,
                            units[6] * kRotationStep}.normalized();
    track.poses.push_back(p);
  }
  // Leftover bytes mean the count and the data disagree.
  if (at != bytes.size()) {
    why = "bytes after the last pose";
    return std::nullopt;
  }
  return track;
}

}  // namespace vg
