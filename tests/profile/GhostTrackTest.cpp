// The ghost file's codec: a 3-minute run fits well under 200 KB and decodes to within the
// quantisation of every pose, without drift; damaged bytes are refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "profile/GhostTrack.h"

namespace vg::test {
namespace {

// A lively drive: 9,000 steps (3 minutes) at up to 60 m/s, turning, climbing and rolling.
GhostTrack ThreeMinuteRun() {
  // The run is computed from fixed formulas, so every test run encodes the same poses.
  GhostTrack track;
  Vector3 p{-812.3f, 31.7f, 1204.9f};
  for (int i = 0; i < 9000; ++i) {
    const float t = i * 0.02f;
    // The steady 3 degrees per second carry the heading beyond 360 by the end, so the rotations
    // pass through full turns.
    const float heading = 40 * std::sin(t * 0.11f) + 3 * t;
    const float speed = 30 + 30 * std::sin(t * 0.07f);
    // 0.01745 turns degrees into radians for sin and cos, while Quaternion::Euler below takes
    // degrees. At 60 m/s a step covers 1.2 m.
    p.x += speed * 0.02f * std::sin(heading * 0.01745f);
    p.z += speed * 0.02f * std::cos(heading * 0.01745f);
    p.y = 31.7f + 6 * std::sin(t * 0.5f);
    track.poses.push_back({p, Quaternion::Euler(4 * std::sin(t), heading, 8 * std::sin(t * 1.3f))});
  }
  return track;
}

TEST(GhostTrackTest, AThreeMinuteRunFitsUnder200KBAndComesBackWithoutDrift) {
  const GhostTrack run = ThreeMinuteRun();
  const std::vector<std::uint8_t> bytes = run.Encode();
  // The limit is 204800 bytes, about 22 for each pose. Seven plain 4-byte floats would need 28, or
  // 252000 in all, so storing poses raw would fail.
  EXPECT_LT(bytes.size(), 200u * 1024);
  RecordProperty("bytes", static_cast<int>(bytes.size()));
  std::string why;
  const auto back = GhostTrack::Decode(bytes, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->poses.size(), run.poses.size());
  float worstMetres = 0, worstDegrees = 0;
  // Every pose is compared with its original rather than with its neighbour, so an error that adds
  // up along the run shows in the worst value.
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    worstMetres = std::max(worstMetres, (back->poses[i].position - run.poses[i].position).magnitude());
    worstDegrees = std::max(worstDegrees, Quaternion::Angle(back->poses[i].rotation, run.poses[i].rotation));
  }
  EXPECT_LT(worstMetres, 0.01f) << "the last pose is as close as the first";
  EXPECT_LT(worstDegrees, 0.1f);
}

TEST(GhostTrackTest, DamagedBytesAreRefusedWithAReason) {
  GhostTrack two;
  two.poses = {{{1, 2, 3}, Quaternion::identity()}, {{1.5f, 2, 3}, Quaternion::Euler(0, 10, 0)}};
  const std::vector<std::uint8_t> good = two.Encode();
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0);
  // The first 8 bytes of a good file are kept, so Decode gets past the file check and reaches the
  // pose count that follows.
  std::vector<std::uint8_t> huge(good.begin(), good.begin() + 8);
  huge.push_back(1);  // one pose, whose first step is far wider than any world
  for (int i = 0; i < 9; ++i) huge.push_back(0xff);
  huge.push_back(0x01);
  std::vector<std::uint8_t> tooMany(good.begin(), good.begin() + 8);
  // At seven bits per byte these four bytes make 268435455. No pose follows, so the count has to
  // be refused before any pose is read, or the reason would be a different one.
  for (std::uint8_t b : {0xff, 0xff, 0xff, 0x7f}) tooMany.push_back(b);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a ghost file"},
      {"another file", {'{', '}'}, "not a ghost file"},
      {"cut off", {good.begin(), good.end() - 3}, "cut off at pose 2 of 2"},
      {"trailing bytes", trailing, "bytes after the last pose"},
      {"a step past any world", huge, "jumps further than any world is wide"},
      {"more poses than a run holds", tooMany, "more than"},
  };
  // A refusal alone is not enough: the reason must fit the damage, which shows that the intended
  // check caught it.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(GhostTrack::Decode(c.bytes, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

}  // namespace
}  // namespace vg::test
