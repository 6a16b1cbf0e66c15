// libFuzzer target, differential: the profile's record templates against the general reader
// on arbitrary bytes. Both refuse, or both give the same record; the templates never accept
// what the reader refuses. Whatever decodes is saved both ways, to the same bytes.
// Random bytes rarely keep the layout, so each input is also read as a recipe: a profile
// built from its bytes, written, then changed at a few offsets; that file is checked too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "profile/ProfileCodec.h"

namespace {

// How many inputs each side accepted, printed at exit: a run where the templates never
// answer has tested little.
struct Tally {
  unsigned long inputs = 0, templates = 0, general = 0;
  ~Tally() { std::fprintf(stderr, "profile_diff: %lu inputs, templates accepted %lu, general reader %lu\n", inputs, templates, general); }
} tally;

[[noreturn]] void disagree(const char* what) {
  std::fprintf(stderr, "templates and general codec disagree: %s\n", what);
  std::abort();
}

// Takes values off the front of the input; zeros once it runs out.
struct Recipe {
  const std::uint8_t* p;
  std::size_t left;
  template <typename T>
  T take() {
    T v{};
    const std::size_t n = std::min(sizeof v, left);
    std::memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
};

template <typename T, typename Fill>
vg::NrbfList<T> listFrom(Recipe& r, Fill fill) {
  const std::uint8_t count = r.take<std::uint8_t>() % 12;
  const std::uint8_t spare = r.take<std::uint8_t>();
  std::vector<T> items(count);
  for (T& item : items) fill(item);
  // Spare slots around 256 reach every form of null run.
  const std::int32_t capacity = count + (spare < 200 ? spare % 4 : spare + 50);
  return vg::NrbfList<T>::fromStream(std::move(items), capacity, r.take<std::int32_t>());
}

std::vector<std::uint8_t> fromRecipe(const std::uint8_t* data, std::size_t size) {
  Recipe r{data, size};
  vg::PlayerDataSerializeable p;
  p.PlayerGold = r.take<std::int32_t>();
  p.Rank = r.take<std::int32_t>();
  p.BestTime = r.take<float>();
  p.isSoundOn = r.take<std::uint8_t>() & 1;
  p.CarsList = listFrom<vg::PlayerCar>(r, [&](vg::PlayerCar& c) {
    c.ID = r.take<std::int32_t>();
    c.Speed = r.take<float>();
    c.isLocked = r.take<std::uint8_t>() & 1;
  });
  p.envioronmentList = listFrom<vg::PlayerEnvironment>(r, [&](vg::PlayerEnvironment& e) {
    e.UnlockPrice = r.take<std::int32_t>();
    e.isLocked = r.take<std::uint8_t>() & 1;
  });
  std::vector<std::uint8_t> file = vg::ProfileCodec::encodeGeneral(p);
  for (int edits = r.take<std::uint8_t>() % 4; edits > 0 && r.left > 0; --edits) {
    const std::size_t at = r.take<std::uint16_t>() % (file.size() + 1);
    const auto change = r.take<std::uint8_t>();
    switch (change % 3) {
      case 0: if (at < file.size()) file[at] ^= static_cast<std::uint8_t>(change | 1); break;
      case 1: file.resize(at); break;
      default: file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), change); break;
    }
  }
  return file;
}

void check(std::span<const std::uint8_t> bytes) {
  using vg::ProfileCodec;
  const auto fast = ProfileCodec::decodeTemplates(bytes);
  const auto general = ProfileCodec::decodeGeneral(bytes);
  const auto combined = ProfileCodec::decode(bytes);
  ++tally.inputs;
  tally.templates += fast.has_value();
  tally.general += general.profile.has_value();
  if (combined.profile.has_value() != general.profile.has_value() || combined.error != general.error)
    disagree("the decoder's answer is not the general reader's");
  if (fast) {
    if (!general.profile) disagree("the templates accepted what the general reader refuses");
    // Writing both with the general writer compares every member bit for bit, list shapes included.
    if (ProfileCodec::encodeGeneral(*fast) != ProfileCodec::encodeGeneral(*general.profile))
      disagree("the templates read another record");
  }
  if (general.profile) {
    const auto reference = ProfileCodec::encodeGeneral(*general.profile);
    const auto written = ProfileCodec::encodeTemplates(*general.profile);
    if (!written || *written != reference) disagree("the templates write other bytes");
    const auto back = ProfileCodec::decodeTemplates(reference);
    if (!back || ProfileCodec::encodeGeneral(*back) != reference) disagree("the templates refuse our own file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check({data, size});
  check(fromRecipe(data, size));
  return 0;
}
