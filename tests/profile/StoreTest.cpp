// The profile and promotion stores: first start, reuse of an existing file, reloads, the
// independence of the two files, and recovery from damaged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/DurableFile.h"
#include "profile/ProfileCodec.h"
#include "profile/PromoCodec.h"
#include "profile/StoreScene.h"
#include "profile/CodecCases.h"

namespace vg {
namespace {

using test::FileExists;
using test::ReadBytes;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Each test puts the fixture's directory into a known state, calls Start() to bring up an engine
// whose stores read it, and then compares the records from profile() and promos() with expected
// values and with the bytes on disk. Start() can be called again within a test as a new run over
// the same directory, so what was not saved is gone afterwards. ReloadMenu() checks the same rule
// within a running engine. Expected records come from codec_cases and content_, expected bytes
// from the checked-in fixtures.
Bytes Fixture(const std::string& name) { return ReadBytes(std::string(VG_SOURCE_DIR) + "/tests/fixtures/nrbf/" + name); }

// A failed ASSERT leaves this helper but not the calling test, which carries on with its next
// line. The size check has to come first because the loop indexes the actual list by the expected
// length, and the gameLink check guards the dereference after it.
void ExpectPromos(const PromoDataSrialized& actual, const std::vector<PromotionContent>& expected) {
  ASSERT_EQ(actual.PromoListList.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& entry = actual.PromoListList[i];
    EXPECT_EQ(entry.Id, expected[i].Id);
    ASSERT_TRUE(entry.gameLink);
    EXPECT_EQ(*entry.gameLink, expected[i].gameLink);
    EXPECT_EQ(entry.isPromoClicked, expected[i].isPromoClicked);
  }
}

class StoreBehaviourTest : public test::StoreTest {};

TEST_F(StoreBehaviourTest, FirstStartWritesTheAuthoredDefaults) {
  Engine& engine = Start();
  ASSERT_TRUE(FileExists(ProfilePath()));
  ASSERT_TRUE(FileExists(PromoPath()));

  const PlayerDataSerializeable expected = codec_cases::defaultProfile();
  // The whole-record comparison depends on the shared helper, so the literals below also pin the
  // values if helper and store ever change together.
  EXPECT_EQ(profile(), expected);
  EXPECT_EQ(profile().PlayerGold, 500) << "the authored balance, not the record's 10000";
  EXPECT_EQ(profile().PlayerCash, 2000);
  EXPECT_EQ(profile().SelectedControl, 0);
  EXPECT_EQ(profile().SensivityValue, 0.0f);
  EXPECT_FALSE(profile().isHighQuality);
  ExpectPromos(promos(), content_.promotions);

  // The files are what the platform serializer writes for these records.
  EXPECT_EQ(ReadBytes(ProfilePath()), Fixture("profile_default.nrbf"));
  EXPECT_EQ(ReadBytes(PromoPath()), Fixture("promo_default.nrbf"));
  // The "Path" line is logged when an existing file is opened, so its absence shows that the
  // defaults were built and written, not read back.
  EXPECT_FALSE(engine.log().Contains("Path " + ProfilePath())) << "no file was opened";
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(engine.roots().size(), 2u);  // the stores' root and the analytics adapter: nothing else
}

TEST_F(StoreBehaviourTest, DefaultsWithoutCarsOrEnvironmentsGiveEmptyLists) {
  // The content has to be edited before Start(), which takes the defaults from it and writes the
  // first file.
  content_.profile.CarsList.clear();
  content_.profile.envioronmentList.clear();
  Start();
  EXPECT_TRUE(profile().CarsList.empty());
  EXPECT_TRUE(profile().envioronmentList.empty());
  // Decoding the file as well shows that empty lists survive the encoding, which the in-memory
  // checks above cannot tell.
  const auto reread = ProfileCodec::decode(ReadBytes(ProfilePath()));
  ASSERT_TRUE(reread.profile) << reread.error;
  EXPECT_TRUE(reread.profile->CarsList.empty());
  EXPECT_TRUE(reread.profile->envioronmentList.empty());
}

TEST_F(StoreBehaviourTest, AnExistingFileIsUsedUnchanged) {
  PlayerDataSerializeable saved = codec_cases::defaultProfile();
  // Every value set here differs from the defaults, for example 1234 gold against 500, so a store
  // that fell back to the defaults would fail the comparison.
  saved.PlayerGold = 1234;
  saved.PlayerCash = 7;
  saved.CarsList[1].isLocked = false;
  saved.SensivityValue = 0.25f;
  const Bytes bytes = ProfileCodec::encode(saved);
  WriteBytes(ProfilePath(), bytes);

  Engine& engine = Start();
  EXPECT_EQ(profile(), saved);
  EXPECT_EQ(ReadBytes(ProfilePath()), bytes) << "loading does not rewrite the file";
  EXPECT_TRUE(engine.log().Contains("Path " + ProfilePath()));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(StoreBehaviourTest, ReloadDropsUnsavedChangesAndKeepsSavedOnes) {
  Start();
  // Kept for its address alone; it is not dereferenced after the reload.
  PlayerDataController* first = PlayerDataController::Instance.get();
  profile().SensivityValue = 0.7f;  // nothing saves this
  profile().PlayerGold += 100;
  promos().PromoListList[1].isPromoClicked = true;
  // Only the promotion store is saved. The reload therefore brings gold back from 600 to 500 and
  // sensitivity from 0.7 to 0, while the clicked flag stays.
  PromoDataController::Instance->Save();

  ReloadMenu();
  EXPECT_NE(PlayerDataController::Instance.get(), first) << "the new store becomes the instance";
  EXPECT_EQ(profile().SensivityValue, 0.0f);
  EXPECT_EQ(profile().PlayerGold, 500);
  EXPECT_TRUE(promos().PromoListList[1].isPromoClicked);

  profile().PlayerGold = 900;
  PlayerDataController::Instance->Save();
  Start();
  EXPECT_EQ(profile().PlayerGold, 900);
  EXPECT_TRUE(promos().PromoListList[1].isPromoClicked) << "a followed promotion stays marked";
}

TEST_F(StoreBehaviourTest, DeletingOneFileLeavesTheOther) {
  for (const bool deleteProfile : {true, false}) {
    SCOPED_TRACE(deleteProfile ? "GameState.Gd deleted" : "Promodata.Gd deleted");
    // Emptying the directory keeps the second pass from starting with the 4321 gold and the
    // clicked flag saved by the first.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    Start();
    profile().PlayerGold = 4321;
    PlayerDataController::Instance->Save();
    promos().PromoListList[0].isPromoClicked = true;
    PromoDataController::Instance->Save();

    std::filesystem::remove(deleteProfile ? ProfilePath() : PromoPath());
    Start();
    EXPECT_EQ(profile().PlayerGold, deleteProfile ? 500 : 4321);
    // The flag is lost exactly when the promotion file is the one deleted, so the expected value
    // equals deleteProfile: true when the profile went, false when the promotions went.
    EXPECT_EQ(promos().PromoListList[0].isPromoClicked, deleteProfile);
  }
}

// One way of damaging the profile. At most one of the two backup flags is set in a row, because
// both write to the same backup path and the second write would replace the first.
struct DamageCase {
  const char* name;
  bool goodBackup;
  bool damagedBackup;
  std::int32_t gold;  // what the store holds afterwards
};

// A damaged profile is kept aside, reported with the file and the reason, and replaced by the
// previous save when there is one; only without a good save do the defaults come back.
TEST_F(StoreBehaviourTest, DamagedProfileIsKeptAndRecovered) {
  const DamageCase cases[] = {
      {"good backup", true, false, 3000},
      {"no backup", false, false, 500},
      {"damaged backup", false, true, 500},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    PlayerDataSerializeable previous = codec_cases::defaultProfile();
    // 3000 differs from the default 500, so the gold found afterwards tells whether the backup or
    // the defaults were used.
    previous.PlayerGold = 3000;
    const Bytes backup = ProfileCodec::encode(previous);
    Bytes damaged = backup;
    // Half of a valid encoding stands for a file cut short; the backup holds the same save in
    // full.
    damaged.resize(damaged.size() / 2);
    WriteBytes(ProfilePath(), damaged);
    if (c.goodBackup) WriteBytes(DurableFile::BackupPath(ProfilePath()), backup);
    if (c.damagedBackup) WriteBytes(DurableFile::BackupPath(ProfilePath()), Bytes{0, 1, 0, 0, 0});

    Engine& engine = Start();
    EXPECT_EQ(profile().PlayerGold, c.gold);
    // The directory is emptied for each case, so the first kept copy has number 1.
    const std::string kept = DurableFile::DamagedPath(ProfilePath(), 1);
    EXPECT_EQ(ReadBytes(kept), damaged) << "the damaged file is kept";
    // This must stop the case on failure, since the next line takes the last log entry to be the
    // error.
    ASSERT_EQ(Errors(), 1u);
    const std::string& error = engine.log().entries().back().message;
    EXPECT_NE(error.find(ProfilePath()), std::string::npos) << error;
    EXPECT_NE(error.find(kept), std::string::npos) << error;
    EXPECT_TRUE(engine.log().Contains("Path " + ProfilePath()));

    // The file now holds a whole profile, and the next start reads it quietly.
    const auto reread = ProfileCodec::decode(ReadBytes(ProfilePath()));
    ASSERT_TRUE(reread.profile) << reread.error;
    EXPECT_EQ(reread.profile->PlayerGold, c.gold);
    // A second start without errors shows that the recovery repaired the file on disk, not just
    // the record in memory.
    Start();
    EXPECT_EQ(profile().PlayerGold, c.gold);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(StoreBehaviourTest, DamagedPromotionFileIsHandledTheSameWay) {
  Start();
  promos().PromoListList[2].isPromoClicked = true;
  PromoDataController::Instance->Save();
  // The second save adds entry 0, so the backup holds entry 2 alone. After the damage the click on
  // entry 0 is lost, and the expected list marks only entry 2.
  promos().PromoListList[0].isPromoClicked = true;
  PromoDataController::Instance->Save();  // the previous save becomes the backup
  WriteBytes(PromoPath(), {0x00, 0x01});

  Engine& engine = Start();
  auto expected = content_.promotions;
  expected[2].isPromoClicked = true;
  ExpectPromos(promos(), expected);
  EXPECT_EQ(ReadBytes(DurableFile::DamagedPath(PromoPath(), 1)), Bytes({0x00, 0x01}));
  ASSERT_EQ(Errors(), 1u);
  EXPECT_NE(engine.log().entries().back().message.find(PromoPath()), std::string::npos);
}

TEST_F(StoreBehaviourTest, WithoutTheDefaultsComponentNothingIsSaved) {
  // Start() is bypassed to leave out the defaults, so the test sets the fixture's engine_ itself.
  Engine& engine = *(engine_ = &game_.NewEngine());
  engine.CreateObject("PlayerDataController").AddComponent<PlayerDataController>();
  // No file may appear here: a saved empty profile would be taken as the player's own on the next
  // start.
  EXPECT_FALSE(FileExists(ProfilePath()));
  EXPECT_EQ(Errors(), 1u);
  EXPECT_TRUE(profile().CarsList.empty());
}

}  // namespace
}  // namespace vg
