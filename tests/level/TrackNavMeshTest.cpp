// Navigation over the authored tracks: on every level a path runs from the start marker
// through each checkpoint, in order, to the finish, jumps over gaps included; round a lap
// race's loop back to the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/TrackLayoutBuilder.h"
#include "level/TrackNavMesh.h"
#include "support/AuthoredContent.h"

namespace vg::test {
namespace {

TEST(TrackNavMeshTest, EveryAuthoredLevelHasAPathFromStartThroughEachCheckpointToTheFinish) {
  std::vector<Vector3> corners;
  int levels = 0;
  for (const EnvironmentDefinition& env : AuthoredContent().environments) {
    for (const LevelDefinition& level : env.levels) {
      const std::string where = "environment " + std::to_string(env.environment) + " level " + std::to_string(level.number);
      const TrackLayout layout = BuildTrackLayout(level.track);
      NavMeshBuild built = BuildTrackNavMesh(layout);
      ASSERT_TRUE(built.mesh) << where << ": " << built.error;
      ASSERT_FALSE(layout.checkpoints.empty()) << where;
      ASSERT_TRUE(layout.checkpoints.back().isFinishPoint || layout.loop) << where;
      Vector3 from = layout.start.position;
      for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
        const Vector3 to = layout.checkpoints[i].target.position;
        EXPECT_EQ(built.mesh->FindPath(from, to, corners), PathStatus::Complete)
            << where << ": no path to checkpoint " << i + 1 << " of " << layout.checkpoints.size();
        from = to;
      }
      if (layout.loop)  // and round the lap back to the start
        for (const Vector3 to : {layout.At(layout.length * 0.5f).position, layout.At(layout.length - 5).position,
                                 layout.start.position}) {
          EXPECT_EQ(built.mesh->FindPath(from, to + Vector3{0, 0.5f, 0}, corners), PathStatus::Complete) << where;
          from = to + Vector3{0, 0.5f, 0};
        }
      ++levels;
    }
  }
  EXPECT_GT(levels, 0);
}

}  // namespace
}  // namespace vg::test
