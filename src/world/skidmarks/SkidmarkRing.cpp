// The skid-mark ring: appending sections and turning linked pairs into quads.
#include "world/skidmarks/SkidmarkRing.h"

#include <algorithm>
#include <cmath>

namespace vg {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SkidmarkRing::SkidmarkRing(int maxMarks, float markWidth, float groundOffset)
    : skidmarks_(static_cast<std::size_t>(std::max(maxMarks, 1))),
      links_(skidmarks_.size(), 0),
      quadPositions_(4 * skidmarks_.size()),
      quadNormals_(4 * skidmarks_.size()),
      quadAlpha_(4 * skidmarks_.size()),
      markWidth_(markWidth),
      groundOffset_(groundOffset) {}

int SkidmarkRing::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
  if (!(intensity >= 0) || !std::isfinite(intensity) || !Finite(pos) || !Finite(normal)) return -1;
  intensity = std::min(intensity, 1.0f);
  // Only a mark still in the ring can be continued: a number never given out, or one whose
  // slot was (or is about to be) overwritten, would bend this section towards another
  // strip's, so such a link opens a new strip instead.
  const int size = maxMarks();
  if (lastIndex < -1 || lastIndex >= numMarks_ || lastIndex <= numMarks_ - size) lastIndex = -1;

  markSection& cur = skidmarks_[static_cast<std::size_t>(numMarks_ % size)];
  cur.pos = pos + normal * groundOffset_;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.lastIndex = lastIndex;
  links_[static_cast<std::size_t>(numMarks_ % size)] = lastIndex;
  if (lastIndex != -1) {
    markSection& last = skidmarks_[static_cast<std::size_t>(lastIndex % size)];
    const Vector3 side = Vector3::Cross(cur.pos - last.pos, normal).normalized();
    cur.posl = cur.pos + side * (markWidth_ * 0.5f);
    cur.posr = cur.pos - side * (markWidth_ * 0.5f);
    cur.tangent = {side.x, side.y, side.z, 1};
    // The strip's first section has no direction of its own: it takes this one's edges,
    // which leaves the first segment without area.
    if (last.lastIndex == -1) {
      last.tangent = cur.tangent;
      last.posl = cur.posl;
      last.posr = cur.posr;
    }
    StageQuad(static_cast<std::size_t>(numMarks_ % size), last, cur);
  }
  updated_ = true;
  return numMarks_++;
}

void SkidmarkRing::StageQuad(std::size_t slot, const markSection& last, const markSection& cur) {
  Vector3* position = &quadPositions_[4 * slot];
  position[0] = last.posl;
  position[1] = last.posr;
  position[2] = cur.posl;
  position[3] = cur.posr;
  Vector3* normal = &quadNormals_[4 * slot];
  normal[0] = last.normal;
  normal[1] = last.normal;
  normal[2] = cur.normal;
  normal[3] = cur.normal;
  float* alpha = &quadAlpha_[4 * slot];
  alpha[0] = last.intensity;
  alpha[1] = last.intensity;
  alpha[2] = cur.intensity;
  alpha[3] = cur.intensity;
}

std::int32_t SkidmarkRing::DrawnAbove() const {
  // -1 (no link) never passes; with a full ring neither does a link to the oldest mark or
  // to one already overwritten.
  return std::max(numMarks_ - maxMarks(), -1);
}

int SkidmarkRing::CountSegments() const {
  const int slots = std::min(maxMarks(), numMarks_);
  int count = 0;
  const std::int32_t above = DrawnAbove();
  for (int i = 0; i < slots; ++i) count += links_[static_cast<std::size_t>(i)] > above ? 1 : 0;
  return count;
}

bool SkidmarkRing::WriteQuads(std::span<Vector3> positions, std::span<Vector3> normals,
                              std::span<float> alpha) const {
  if (normals.size() != positions.size() || alpha.size() != positions.size()) return false;
  // Runs of slots that end a drawn segment go over as blocks of their staged quads.
  const int slots = std::min(maxMarks(), numMarks_);
  const std::int32_t above = DrawnAbove();
  std::size_t out = 0;
  for (int i = 0; i < slots;) {
    if (links_[static_cast<std::size_t>(i)] <= above) {
      ++i;
      continue;
    }
    const int first = i;
    while (i < slots && links_[static_cast<std::size_t>(i)] > above) ++i;
    const auto from = static_cast<std::ptrdiff_t>(4 * first);
    const auto count = static_cast<std::ptrdiff_t>(4 * (i - first));
    if (out + static_cast<std::size_t>(count) > positions.size()) return false;
    std::copy_n(quadPositions_.begin() + from, count, positions.begin() + static_cast<std::ptrdiff_t>(out));
    std::copy_n(quadNormals_.begin() + from, count, normals.begin() + static_cast<std::ptrdiff_t>(out));
    std::copy_n(quadAlpha_.begin() + from, count, alpha.begin() + static_cast<std::ptrdiff_t>(out));
    out += static_cast<std::size_t>(count);
  }
  return out == positions.size();
}

void SkidmarkRing::WriteQuadIndices(std::span<std::uint32_t> indices, std::size_t firstQuad) {
  for (std::size_t q = firstQuad; q < indices.size() / 6; ++q) {
    std::uint32_t* triangle = &indices[6 * q];
    const auto b = static_cast<std::uint32_t>(4 * q);
    triangle[0] = b;
    triangle[1] = b + 2;
    triangle[2] = b + 1;
    triangle[3] = b + 2;
    triangle[4] = b + 3;
    triangle[5] = b + 1;
  }
}

}  // namespace vg
