// The stores over a file layer that fails, tears or "crashes" at each operation in turn: the
// next start finds the old or the new save, byte for byte, and never falls back to defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "profile/CodecCases.h"
#include "profile/StoreScene.h"

namespace vg {
namespace {

using Fault = FaultyFileSystem::Fault;
using test::ReadBytes;
using Bytes = std::vector<std::uint8_t>;

class StoreFaultTest : public test::StoreTest {
 protected:
  void Clear() {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
  }
  PosixFileSystem real_;
  FaultyFileSystem faulty_{real_};
};

TEST_F(StoreFaultTest, EveryFaultDuringASaveLeavesTheOldOrTheNewProfile) {
  const auto saveGold = [this](std::int32_t gold) {
    profile().PlayerGold = gold;
    PlayerDataController::Instance->Save();
  };
  Start();
  saveGold(1000);
  const Bytes oldBytes = ReadBytes(ProfilePath());
  {
    test::UseFileSystem use(faulty_);
    faulty_.Arm(Fault::None, 0);
    saveGold(2000);
  }
  const Bytes newBytes = ReadBytes(ProfilePath());
  const std::size_t operations = faulty_.Operations();

  for (Fault fault : {Fault::Fail, Fault::Crash, Fault::TornCrash}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " + std::to_string(n));
      Clear();
      Start();
      saveGold(1000);
      ASSERT_EQ(Errors(), 0u);
      {
        test::UseFileSystem use(faulty_);
        faulty_.Arm(fault, n);
        saveGold(2000);
      }
      const bool reported = Errors() == 1;
      EXPECT_TRUE(reported || fault == Fault::Fail) << "a crashed save cannot pass for a good one";

      Start();
      const Bytes found = ReadBytes(ProfilePath());
      EXPECT_TRUE(found == oldBytes || found == newBytes) << found.size() << " bytes";
      EXPECT_EQ(profile().PlayerGold, found == newBytes ? 2000 : 1000);
      if (!reported) {
        EXPECT_EQ(found, newBytes);
      }
      EXPECT_EQ(Errors(), 0u) << "nothing needed recovery";
    }
  }
}

TEST_F(StoreFaultTest, EveryFaultDuringTheFirstStartStillGivesTheDefaults) {
  {
    test::UseFileSystem use(faulty_);
    faulty_.Arm(Fault::None, 0);
    Start();
  }
  const std::size_t operations = faulty_.Operations();
  const Bytes profileBytes = ReadBytes(ProfilePath());
  const Bytes promoBytes = ReadBytes(PromoPath());

  for (Fault fault : {Fault::Fail, Fault::Crash, Fault::TornCrash}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " + std::to_string(n));
      Clear();
      {
        test::UseFileSystem use(faulty_);
        faulty_.Arm(fault, n);
        Start();
      }
      EXPECT_EQ(profile(), codec_cases::defaultProfile()) << "the store holds the defaults either way";
      Start();
      EXPECT_EQ(ReadBytes(ProfilePath()), profileBytes);
      EXPECT_EQ(ReadBytes(PromoPath()), promoBytes);
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

}  // namespace
}  // namespace vg
