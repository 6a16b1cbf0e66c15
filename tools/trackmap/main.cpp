// Authors' top view of a track: decks (grey), jumps (the holes between them), hurdles (black),
// brake zones (orange on the centreline), waypoints (blue), checkpoints (red, the start green)
// as a PNG. Usage: vertigrade-trackmap ENV:N OUT.png [GAME.json]; N 0 is the free-drive area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/window/PngWriter.h"
#include "content/ContentLoader.h"
#include "level/TrackLayout.h"
#include "level/TrackLayoutBuilder.h"

namespace {

// A square RGBA image, four bytes a pixel with the top row first. World x runs to the right and
// world z upwards; scale is in pixels per metre. The caller must size rgba to size * size * 4
// before anything is plotted.
struct Canvas {
  int size = 1024;
  float minX = 0, minZ = 0, scale = 1;
  std::vector<std::uint8_t> rgba;

  // Fills a square of 2 * radius + 1 pixels a side. Rows are counted from the top, so z is
  // flipped: with minZ 0 and scale 1, z = 0 lands in row 1023 and z = 100 in row 923. Pixels off
  // the image are skipped one by one, so a dot at the edge is cut and not wrapped.
  void Plot(float x, float z, std::uint32_t rgb, int radius = 0) {
    const int px = static_cast<int>((x - minX) * scale), pz = size - 1 - static_cast<int>((z - minZ) * scale);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int u = px + dx, v = pz + dy;
        if (u < 0 || v < 0 || u >= size || v >= size) continue;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(v) * size + u) * 4];
        p[0] = rgb >> 16 & 0xff, p[1] = rgb >> 8 & 0xff, p[2] = rgb & 0xff, p[3] = 255;
      }
  }
  // The footprint of a box seen from above, filled by sampling it finer than a pixel.
  void Box(const vg::TrackBox& b, std::uint32_t rgb) {
    // Half a pixel between samples keeps a turned box free of holes: at 2 pixels a metre the step
    // is 0.25 m.
    const float step = 0.5f / scale;
    for (float a = -b.size.x / 2; a <= b.size.x / 2; a += step)
      for (float l = -b.size.z / 2; l <= b.size.z / 2; l += step) {
        // The sampled plane runs through the box's centre and turns with it, so a sloping deck
        // appears shortened, as it would from above.
        const vg::Vector3 p = b.center + b.rotation * vg::Vector3{a, 0, l};
        Plot(p.x, p.z, rgb);
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  int env = 0, level = -1;
  // The argument count is tested first, so argv[1] exists when it is parsed; both numbers must be
  // read. Bad arguments or content exit with 2, a failed write with 1.
  if (argc < 3 || std::sscanf(argv[1], "%d:%d", &env, &level) != 2) {
    std::fprintf(stderr, "usage: %s ENV:N OUT.png [GAME.json]   (N 0: the free-drive area)\n", argv[0]);
    return 2;
  }
  const vg::ContentResult loaded = argc > 3 ? vg::LoadContentFile(argv[3]) : vg::LoadContent(vg::DefaultContentJson());
  if (!loaded.content) {
    std::fprintf(stderr, "%s\n", loaded.Message().c_str());
    return 2;
  }
  const auto& envs = loaded.content->environments;
  // The range of env is tested before envs[env - 1] is touched. Levels count from 1, so with five
  // levels 5 is accepted and 6 refused.
  if (env < 1 || env > static_cast<int>(envs.size()) || level < 0 ||
      level > static_cast<int>(envs[env - 1].levels.size())) {
    std::fprintf(stderr, "no level %d:%d in the content\n", env, level);
    return 2;
  }
  const vg::EnvironmentDefinition& e = envs[static_cast<std::size_t>(env - 1)];
  const vg::TrackLayout t = vg::BuildTrackLayout(level == 0 ? e.freeDrive.track : e.levels[level - 1].track);

  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const vg::TrackBox& d : t.decks) {
    // Half the diagonal covers the deck whichever way it is turned: a 6 by 8 m deck reaches 5 m
    // from its centre.
    const float r = std::hypot(d.size.x, d.size.z) / 2;
    minX = std::min(minX, d.center.x - r), maxX = std::max(maxX, d.center.x + r);
    minZ = std::min(minZ, d.center.z - r), maxZ = std::max(maxZ, d.center.z + r);
  }
  Canvas c;
  // The longer extent sets the scale for both axes, with 10 m to spare at each end. A track of 100
  // by 60 m gets a span of 120 m, about 8.5 pixels a metre, and is centred with 30 m free above
  // and below.
  const float span = std::max(maxX - minX, maxZ - minZ) + 20;
  c.scale = static_cast<float>(c.size) / span;
  c.minX = (minX + maxX) / 2 - span / 2, c.minZ = (minZ + maxZ) / 2 - span / 2;
  c.rgba.assign(static_cast<std::size_t>(c.size) * c.size * 4, 0);
  for (std::size_t i = 0; i < c.rgba.size(); i += 4) c.rgba[i] = 0x2c, c.rgba[i + 1] = 0x5a, c.rgba[i + 2] = 0x2c, c.rgba[i + 3] = 255;

  // Later shapes paint over earlier ones, so the order matters: hurdles would vanish under the
  // decks if drawn first, and the small markers have to come last.
  for (const vg::TrackBox& d : t.decks) c.Box(d, 0x9a9a9a);
  for (const vg::TrackBox& h : t.hurdles) c.Box(h, 0x101010);
  for (const vg::TrackSample& s : t.centreline) {
    bool braking = false;
    for (const vg::BrakeZone& z : t.brakeZones) braking = braking || (s.distance >= z.start && s.distance <= z.end);
    // Braking is tested before the gap, so a zone that reaches over a jump stays orange there,
    // while the plain centreline breaks off.
    if (braking) c.Plot(s.position.x, s.position.z, 0xff8c00, 1);
    else if (!s.overGap) c.Plot(s.position.x, s.position.z, 0xe0e0e0);
  }
  for (const vg::Vector3& w : t.waypoints) c.Plot(w.x, w.z, 0x2060ff, 2);
  for (const vg::TrackCheckpoint& cp : t.checkpoints)
    c.Plot(cp.target.position.x, cp.target.position.z, cp.isStartPoint ? 0x20d020 : 0xe02020, 5);
  c.Plot(t.start.position.x, t.start.position.z, 0x20d020, 4);

  // An empty string from WritePng means success; anything else is the error text to print.
  if (const std::string error = vg::WritePng(argv[2], c.size, c.size, c.rgba); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s (%.1f m a pixel)\n", argv[2], 1 / c.scale);
  return 0;
}
