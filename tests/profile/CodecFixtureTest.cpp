// Our codecs against the files the real .NET serializer wrote: same bytes, same members,
// and a read-then-save that gives the file back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CodecCases.h"
#include "NrbfFixtures.h"
#include "profile/ProfileCodec.h"
#include "profile/PromoCodec.h"

namespace vg {
namespace {

// The variant has two alternatives, so when the first lookup gives null the record must be promo
// data and std::get cannot throw. A third record type would need its own branch here.
std::vector<std::uint8_t> encode(const codec_cases::Case& c) {
  if (const auto* p = std::get_if<PlayerDataSerializeable>(&c.record)) return ProfileCodec::encode(*p);
  return PromoCodec::encode(std::get<PromoDataSrialized>(c.record));
}

// Reports the first differing offset instead of dumping both files. When one is the start of the
// other, the offset is the shorter length: 100 bytes against the same 100 plus 4 more gives offset
// 100. The failure is not fatal, so the test goes on.
void expectSameBytes(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
  if (expected == actual) return;
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  ADD_FAILURE() << "bytes differ from offset " << i << " (expected " << expected.size() << " bytes, got "
                << actual.size() << ")";
}

// Floats by bit pattern, so -0 and NaN count.
void expectBits(float expected, float actual, const std::string& what) {
  // An ordinary comparison would take -0 and 0 as equal and a NaN as different from itself; the
  // bit patterns avoid both.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(actual)) << what;
}

// Capacity and version do not show in the elements, but the .NET serializer stores them for a
// list, so losing them on reading would change the bytes of the next save.
template <typename T>
void expectShape(const NrbfList<T>& expected, const NrbfList<T>& actual, const char* what) {
  EXPECT_EQ(expected.size(), actual.size()) << what;
  EXPECT_EQ(expected.capacity(), actual.capacity()) << what;
  EXPECT_EQ(expected.version(), actual.version()) << what;
}

// Compares member by member, so a failure names what differs. A new member of the profile has to
// be added here as well, or a reading error in it goes unnoticed by this function.
void expectSame(const PlayerDataSerializeable& e, const PlayerDataSerializeable& a) {
  EXPECT_EQ(e.PlayerGold, a.PlayerGold);
  EXPECT_EQ(e.PlayerCash, a.PlayerCash);
  EXPECT_EQ(e.Rank, a.Rank);
  EXPECT_EQ(e.xpoints, a.xpoints);
  EXPECT_EQ(e.CurrentSelectedVehicle, a.CurrentSelectedVehicle);
  EXPECT_EQ(e.LastUnlockedVehicle, a.LastUnlockedVehicle);
  EXPECT_EQ(e.CurrentMode, a.CurrentMode);
  EXPECT_EQ(e.CurrentEnvironment, a.CurrentEnvironment);
  EXPECT_EQ(e.SelectedControl, a.SelectedControl);
  EXPECT_EQ(e.isSoundOn, a.isSoundOn);
  EXPECT_EQ(e.isPromoClicked, a.isPromoClicked);
  EXPECT_EQ(e.currentSelectLevel, a.currentSelectLevel);
  EXPECT_EQ(e.isRateUSDone, a.isRateUSDone);
  EXPECT_EQ(e.LastUnlockedLevel, a.LastUnlockedLevel);
  expectBits(e.BestTime, a.BestTime, "BestTime");
  EXPECT_EQ(e.isNotFirstTime, a.isNotFirstTime);
  expectBits(e.SensivityValue, a.SensivityValue, "SensivityValue");
  EXPECT_EQ(e.isHighQuality, a.isHighQuality);
  expectShape(e.CarsList, a.CarsList, "CarsList");
  // A wrong size has been reported by then without stopping the function, so the loop runs to the
  // shorter length and stays inside both lists.
  for (std::size_t i = 0; i < std::min(e.CarsList.size(), a.CarsList.size()); ++i) {
    const PlayerCar &x = e.CarsList[i], &y = a.CarsList[i];
    const std::string at = "car " + std::to_string(i);
    EXPECT_EQ(x.ID, y.ID) << at;
    EXPECT_EQ(x.UnlockPrice, y.UnlockPrice) << at;
    EXPECT_EQ(x.UpgradePrice, y.UpgradePrice) << at;
    EXPECT_EQ(x.UpgradeLevel, y.UpgradeLevel) << at;
    expectBits(x.Speed, y.Speed, at);
    expectBits(x.Acceleration, y.Acceleration, at);
    expectBits(x.Control, y.Control, at);
    expectBits(x.N2O, y.N2O, at);
    EXPECT_EQ(x.isLocked, y.isLocked) << at;
    EXPECT_EQ(x.isFullyUpgraded, y.isFullyUpgraded) << at;
  }
  expectShape(e.envioronmentList, a.envioronmentList, "envioronmentList");
  EXPECT_EQ(e.envioronmentList.items(), a.envioronmentList.items());
}

void expectSame(const PromoDataSrialized& e, const PromoDataSrialized& a) {
  expectShape(e.PromoListList, a.PromoListList, "PromoListList");
  const std::size_t n = std::min(e.PromoListList.size(), a.PromoListList.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto &x = e.PromoListList[i], &y = a.PromoListList[i];
    EXPECT_EQ(x.Id, y.Id);
    EXPECT_EQ(x.isPromoClicked, y.isPromoClicked);
    // This check is fatal because the next lines follow both pointers. It leaves only this
    // function; the calling test continues with its byte comparison.
    ASSERT_EQ(x.gameLink == nullptr, y.gameLink == nullptr) << "entry " << i;
    if (x.gameLink) {
      EXPECT_EQ(*x.gameLink, *y.gameLink);
    }
    // Compares identity with each earlier entry, not text. In the shared-link case entries 0, 1
    // and 3 must point at one string and entry 2 at another. Null links count as not shared, even
    // when both are null.
    for (std::size_t j = 0; j < i; ++j)  // shared string objects stay shared, distinct ones distinct
      EXPECT_EQ(x.gameLink && x.gameLink == e.PromoListList[j].gameLink,
                y.gameLink && y.gameLink == a.PromoListList[j].gameLink)
          << "entries " << j << " and " << i;
  }
}

class CodecFixtureTest : public testing::TestWithParam<codec_cases::Case> {};

// Checks the writer alone, from the record built in code. An error in reading cannot hide an error
// in writing here.
TEST_P(CodecFixtureTest, WriterMatchesTheRealSerializerByteForByte) {
  expectSameBytes(readFixture(GetParam().file), encode(GetParam()));
}

TEST_P(CodecFixtureTest, ReadsBackEveryMemberAndSavesTheSameBytes) {
  const auto bytes = readFixture(GetParam().file);
  // The record's type selects the decoder, since the file name is not examined. In both branches
  // the fatal check comes before the result is used and prints the decoder's error.
  if (const auto* expected = std::get_if<PlayerDataSerializeable>(&GetParam().record)) {
    auto decoded = ProfileCodec::decode(bytes);
    ASSERT_TRUE(decoded.profile) << decoded.error;
    expectSame(*expected, *decoded.profile);
    // Saves what was read, not the expected record, so anything the decoder drops that affects the
    // file shows up as a difference in bytes.
    expectSameBytes(bytes, ProfileCodec::encode(*decoded.profile));
  } else {
    auto decoded = PromoCodec::decode(bytes);
    ASSERT_TRUE(decoded.promos) << decoded.error;
    expectSame(std::get<PromoDataSrialized>(GetParam().record), *decoded.promos);
    expectSameBytes(bytes, PromoCodec::encode(*decoded.promos));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CodecFixtureTest, testing::ValuesIn(codec_cases::all()),
                         [](const testing::TestParamInfo<codec_cases::Case>& info) {
                           // Cuts the name at the first dot: profile_cars_300.nrbf becomes
                           // profile_cars_300. Googletest accepts letters, digits and underscores
                           // here and needs unique names, so new case files must keep to that
                           // before the dot.
                           std::string name = info.param.file.substr(0, info.param.file.find('.'));
                           return name;
                         });

// The live cross-check: writes our bytes for every case where the .NET harness can check them.
TEST(CodecInterop, WritesEveryCaseForTheHarness) {
  const char* dir = std::getenv("VG_NRBF_INTEROP_OUT");
  // Skipping also ends the test, so nothing is written in an ordinary run and the null directory
  // is not used.
  if (!dir) GTEST_SKIP() << "VG_NRBF_INTEROP_OUT not set";
  std::filesystem::create_directories(dir);
  for (const auto& c : codec_cases::all()) {
    const auto bytes = encode(c);
    // Binary mode matters on Windows, where text mode would turn each byte 0x0A into two bytes.
    std::ofstream out(std::filesystem::path(dir) / c.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also leaves the stream in a failed state, so this one check
    // covers opening as well as the write call, and names the case.
    ASSERT_TRUE(out) << c.file;
  }
}

}  // namespace
}  // namespace vg
