// Best runs: load, offers, and the durable writes of the records and the ghosts.
#include "profile/BestRunsStore.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace vg {

// Loads the records at start, merges won runs into them and writes changes through SaveFile, with
// each level's ghost in a file of its own. Awake has to run before the other calls: it fills
// `records` and sets `writable_`, which gates the writing of records and ghosts alike.
std::string BestRunsStore::GhostFileName(int environment, int level) {
  return "/Ghost-" + std::to_string(environment) + "-" + std::to_string(level) + ".bin";
}

SaveFile BestRunsStore::File(const std::string& name) {
  return SaveFile(engine().log(), engine().persistentDataPath(), name);
}

void BestRunsStore::Awake() {
  Instance = this;
  // The callback answers with a reason to reject the bytes, or nullopt to accept them; the decoded
  // records leave it through `read`.
  std::optional<BestRuns> read;
  const SaveFile::ReadOutcome outcome =
      File(kFileName).Read([&read](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        std::string why;
        read = BestRuns::Decode(bytes, why);
        if (!read) return why;
        return std::nullopt;
      });
  writable_ = outcome.writable;
  if (outcome.found && read) records = std::move(*read);
  ++revision;
}

bool BestRunsStore::Offer(int environment, int level, float time, int stars) {
  const std::string key = BestRuns::Key(environment, level);
  const auto it = records.levels.find(key);
  // Has to be worked out before operator[] below inserts an empty record, whose time of 0 no run
  // could beat.
  const bool first = it == records.levels.end();
  BestRun& run = records.levels[key];
  // Time and stars are judged apart, so a record can combine two runs: 41.5 s with 2 stars,
  // offered 45 s with 3, becomes 41.5 s with 3 and returns false.
  const bool faster = first || time < run.time;
  const bool moreStars = first || stars > run.stars;
  if (faster) run.time = time;
  if (moreStars) run.stars = std::max(run.stars, stars);
  if (faster || moreStars) {
    ++revision;
    Save();
  }
  return faster;
}

bool BestRunsStore::SaveGhost(int environment, int level, const GhostTrack& ghost) {
  if (!writable_) return false;
  return File(GhostFileName(environment, level)).Write([&ghost] { return ghost.Encode(); });
}

std::optional<GhostTrack> BestRunsStore::LoadGhost(int environment, int level) {
  std::optional<GhostTrack> read;
  File(GhostFileName(environment, level)).Read([&read](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
    std::string why;
    read = GhostTrack::Decode(bytes, why);
    if (!read) return why;
    return std::nullopt;
  });
  return read;
}

void BestRunsStore::SetGhostOn(bool on) {
  if (records.ghostOn == on) return;
  records.ghostOn = on;
  Save();
}

void BestRunsStore::Save() {
  // When the file is not writable no write is tried, and the save counts as failed.
  lastSaveWritten = writable_ && File(kFileName).Write([this] { return records.Encode(); });
}

}  // namespace vg
