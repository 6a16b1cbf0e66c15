// The record templates against the general writer and reader, which are the reference:
// the same bytes out, and for any input either no answer or the general reader's answer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CodecCases.h"
#include "NrbfFixtures.h"
#include "profile/ProfileCodec.h"

namespace vg {
namespace {

template <typename T>
NrbfList<T> listOf(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
  return NrbfList<T>::fromStream(std::move(items), capacity, version);
}

// Every shape the layout varies in: empty lists, each null-run form, versions of any value.
std::vector<std::pair<std::string, PlayerDataSerializeable>> shapes() {
  std::vector<std::pair<std::string, PlayerDataSerializeable>> s;
  for (const auto& c : codec_cases::all())
    if (const auto* p = std::get_if<PlayerDataSerializeable>(&c.record)) s.emplace_back(c.file, *p);
  const PlayerDataSerializeable base = codec_cases::defaultProfile();
  for (std::int32_t spare : {0, 1, 2, 255, 256, 1000}) {
    PlayerDataSerializeable p = base;
    p.CarsList = listOf(base.CarsList.items(), static_cast<std::int32_t>(base.CarsList.size()) + spare, -5);
    p.envioronmentList = listOf(base.envioronmentList.items(), 3 + spare, 0x7FFFFFFF);
    s.emplace_back("spare " + std::to_string(spare), p);
  }
  PlayerDataSerializeable noCars = base;
  noCars.CarsList = listOf<PlayerCar>({}, 4, 9);
  s.emplace_back("environments only", noCars);
  PlayerDataSerializeable noEnvironments = base;
  noEnvironments.envioronmentList = {};
  s.emplace_back("cars only", noEnvironments);
  PlayerDataSerializeable longest = base;
  longest.CarsList = listOf(std::vector<PlayerCar>(65536, base.CarsList[1]), 65536, 1);
  s.emplace_back("longest list a reader accepts", longest);
  return s;
}

TEST(CodecTemplates, WriteAndReadWhatTheGeneralCodecDoes) {
  for (const auto& [name, profile] : shapes()) {
    SCOPED_TRACE(name);
    const auto general = ProfileCodec::encodeGeneral(profile);
    const auto fast = ProfileCodec::encodeTemplates(profile);
    ASSERT_TRUE(fast);
    EXPECT_TRUE(*fast == general);
    const auto decoded = ProfileCodec::decodeTemplates(general);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(ProfileCodec::encodeGeneral(*decoded) == general);  // every member, bit for bit
  }
  PlayerDataSerializeable tooLong = codec_cases::defaultProfile();
  tooLong.CarsList = listOf<PlayerCar>({}, 65537, 0);
  EXPECT_FALSE(ProfileCodec::encodeTemplates(tooLong));
  EXPECT_THROW(ProfileCodec::encode(tooLong), std::invalid_argument);
}

// Damaged copies of real files: the templates answer only where the general reader accepts,
// and then with its record; what they leave is the general reader's, error message included.
TEST(CodecTemplates, DamagedFilesGetTheGeneralReadersAnswer) {
  for (const char* file : {"profile_default.nrbf", "profile_extremes.nrbf", "profile_cars_9.nrbf"}) {
    const auto original = readFixture(file);
    std::vector<std::vector<std::uint8_t>> inputs;
    for (std::size_t i = 0; i < original.size(); ++i) {
      inputs.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(i));
      for (std::uint8_t change : {0x01, 0x02, 0x80, 0xFF}) {
        inputs.push_back(original);
        inputs.back()[i] ^= change;
      }
    }
    std::size_t acceptedByTemplates = 0;
    for (const auto& in : inputs) {
      const auto fast = ProfileCodec::decodeTemplates(in);
      const auto general = ProfileCodec::decodeGeneral(in);
      const auto combined = ProfileCodec::decode(in);
      ASSERT_EQ(general.profile.has_value(), combined.profile.has_value()) << file;
      EXPECT_EQ(general.error, combined.error) << file;
      if (!fast) continue;
      ++acceptedByTemplates;
      ASSERT_TRUE(general.profile) << file << ": the templates accepted what the reader refuses: " << general.error;
      EXPECT_TRUE(ProfileCodec::encodeGeneral(*fast) == ProfileCodec::encodeGeneral(*general.profile)) << file;
    }
    EXPECT_GT(acceptedByTemplates, 0u) << file;  // changed values in place still fit the layout
  }
}

}  // namespace
}  // namespace vg
