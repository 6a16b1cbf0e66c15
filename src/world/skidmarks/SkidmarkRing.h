// The fixed ring of skid-mark sections every wheel appends to, and the quads drawn from it.
// Mark number n lives in slot n mod maxMarks, so the oldest marks are overwritten once the
// ring is full and what is on screen stays bounded. No engine in here: VelkSkidmarks wraps it.
//
// A section's quad (from the previous section of its strip to it) is fixed once the section
// is added, so it is staged in its slot then; a rebuild only copies the staged quads of the
// slots it draws, in runs, at about the cost of copying the bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Vector3.h"
#include "world/skidmarks/markSection.h"

namespace vg {

class SkidmarkRing {
 public:
  // maxMarks below 1 is taken as 1.
  explicit SkidmarkRing(int maxMarks = 1024, float markWidth = 0.275f, float groundOffset = 0.02f);

  // Adds a section and returns its mark number, or -1 when nothing was added (a negative or
  // non-finite intensity, a non-finite point or normal). Intensity above 1 is stored as 1.
  // Pass the number the previous call returned to continue a strip, -1 to start one; a
  // number that was never given out, or whose mark has left the ring, also starts one.
  // The first segment of a strip has zero area (its first section takes the second's
  // edges), so a strip shows from its third section on.
  int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex);

  // Segments to draw: slots whose previous section is still in the ring (its mark number
  // above numMarks - maxMarks).
  int CountSegments() const;
  // Writes every segment as a quad, in slot order, into arrays of 4 entries per segment:
  // vertices last.posl, last.posr, cur.posl, cur.posr with their sections' normals and
  // intensities as alpha (the marks are black). Returns false when the arrays are not sized
  // for CountSegments(); they may then be partly written.
  bool WriteQuads(std::span<Vector3> positions, std::span<Vector3> normals, std::span<float> alpha) const;
  // The quads' triangles, 6 indices per quad: b, b+2, b+1, b+2, b+3, b+1 with b = 4 × quad,
  // from quad `firstQuad` on. They depend only on a quad's place, not on the marks, so
  // arrays that held them keep them.
  static void WriteQuadIndices(std::span<std::uint32_t> indices, std::size_t firstQuad = 0);

  int maxMarks() const { return static_cast<int>(skidmarks_.size()); }
  float markWidth() const { return markWidth_; }
  float groundOffset() const { return groundOffset_; }
  int numMarks() const { return numMarks_; }  // marks ever added: the next mark number
  const std::vector<markSection>& skidmarks() const { return skidmarks_; }
  // A mark was added since the last ClearUpdated.
  bool updated() const { return updated_; }
  void ClearUpdated() { updated_ = false; }

 private:
  // A slot ends a drawn segment when its link is above this mark number.
  std::int32_t DrawnAbove() const;
  void StageQuad(std::size_t slot, const markSection& last, const markSection& cur);

  std::vector<markSection> skidmarks_;
  std::vector<std::int32_t> links_;  // each slot's lastIndex again, packed: the rebuild scans it
  // Four entries per slot: the quad ending at that slot's section.
  std::vector<Vector3> quadPositions_;
  std::vector<Vector3> quadNormals_;
  std::vector<float> quadAlpha_;
  float markWidth_;
  float groundOffset_;
  int numMarks_ = 0;
  bool updated_ = false;
};

}  // namespace vg
