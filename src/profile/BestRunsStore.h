// Keeps the best runs for the whole run of the application: reads "BestRuns.json" when
// created (a damaged file is kept aside and the game plays on without records), offers each
// won run to the records and writes them and the ghost of a new best durably, as the profile
// is written. It never reads or writes the profile's file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/BestRuns.h"
#include "profile/GhostTrack.h"
#include "profile/SaveFile.h"

namespace vg {

class BestRunsStore : public Component {
 public:
  static inline Ref<BestRunsStore> Instance;
  static constexpr const char* kFileName = "/BestRuns.json";
  static std::string GhostFileName(int environment, int level);

  BestRuns records;
  // Grows with every change of the records, so screens that show them can tell cheaply.
  std::uint64_t revision = 0;

  void Awake() override;

  // Takes a won run: its time becomes the level's best when it is faster (true then: a new
  // best) and its stars when they are more; saves when anything changed.
  bool Offer(int environment, int level, float time, int stars);
  // Keeps `ghost` as the level's best run; false when it could not be written.
  bool SaveGhost(int environment, int level, const GhostTrack& ghost);
  // The level's ghost, or none (none kept, or a damaged file, which is kept aside).
  std::optional<GhostTrack> LoadGhost(int environment, int level);
  void SetGhostOn(bool on);
  // False when the last write did not reach its file.
  bool lastSaveWritten = true;

 private:
  void Save();
  SaveFile File(const std::string& name);
  bool writable_ = true;  // false when the records file could not be read: it is left alone
};

}  // namespace vg
