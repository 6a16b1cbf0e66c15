// The decoders accept the equivalent forms other writers use, and refuse streams that do
// not hold our classes, naming the member at fault.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CodecCases.h"
#include "platform/NrbfTestBytes.h"
#include "profile/ProfileCodec.h"
#include "profile/PromoCodec.h"

namespace vg {
namespace {

using nrbf_test::Bytes;

// How a hand-made promotion stream is written. The default is .NET's own form.
struct Form {
  bool shortLibrary = false;     // "Assembly-CSharp" alone, in the library and in the list's name
  bool withoutTypes = false;     // ClassWithMembers and SystemClassWithMembers
  bool arraySingleObject = false;
  bool listInline = false;       // no MemberReference: the list record that follows is the root's value
  bool typedPrimitive = false;   // `Id` typed Object, its value a MemberPrimitiveTyped
  bool forwardString = false;    // first link refers to a string record that comes last
  bool twoObjectNulls = false;   // 0A 0A rather than 0D 02
  // Object k gets id idBase + k * idStep, so a step of -3 from 500 gives 500, 497 and so on down
  // to 479. The step must not be 0, or the eight ids would coincide.
  std::int32_t idBase = 1, idStep = 1;
};

// Writes the same two entries whatever the form, so expectPromos can check every result against
// one set of values. The order is library, root, list, array, entries, end; a form changes how a
// record is written, or where the first link's string stands.
std::vector<std::uint8_t> promoStream(const Form& f) {
  auto id = [&](int k) { return f.idBase + k * f.idStep; };
  const int root = 0, lib = 1, list = 2, arr = 3, e1 = 4, e2 = 5, s1 = 6, s2 = 7;
  const std::string library = f.shortLibrary ? "Assembly-CSharp"
                                             : "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  const std::string entry = "PromoDataSerializeableScript";
  // The element type's library is spelled inside the list's name too, so both places follow
  // shortLibrary together.
  const std::string listName = "System.Collections.Generic.List`1[[" + entry + ", " + library + "]]";
  Bytes b;
  b.header(id(root)).library(id(lib), library);
  // root
  if (f.withoutTypes) b.u8(0x03).i32(id(root)).str("PromoDataSrialized").i32(1).str("PromoListList").i32(id(lib));
  else b.u8(0x05).i32(id(root)).str("PromoDataSrialized").i32(1).str("PromoListList").u8(3).str(listName).i32(id(lib));
  // With listInline the list record below directly follows the root's member names and types, and
  // so becomes the member's value. Otherwise the root ends with this reference and the same list
  // bytes stand as a record of their own.
  if (!f.listInline) b.ref(id(list));
  // list
  if (f.withoutTypes) {
    // Record 02 carries no member types and no library id, so the decoder has to know by itself
    // that _size and _version are Int32.
    b.u8(0x02).i32(id(list)).str(listName).i32(3).str("_items").str("_size").str("_version");
  } else {
    b.u8(0x04).i32(id(list)).str(listName).i32(3).str("_items").str("_size").str("_version");
    // 4, 0, 0 declare one class member and two primitives. The extra type information follows in
    // member order: the array's class name with its library id for _items, then Int32 (8) for
    // _size and _version.
    b.u8s({4, 0, 0}).str(entry + "[]").i32(id(lib)).u8s({8, 8});
  }
  b.ref(id(arr)).i32(2).i32(5);
  // array of capacity 4
  if (f.arraySingleObject) b.u8(0x10).i32(id(arr)).i32(4);
  else b.u8(0x07).i32(id(arr)).u8(0).i32(1).i32(4).u8(4).str(entry).i32(id(lib));
  // Two references and two nulls fill the four slots. The nulls are either one record with a count
  // (0D 02) or two single records, and both must leave a list of size 2 and capacity 4.
  b.ref(id(e1)).ref(id(e2));
  if (f.twoObjectNulls) b.u8s({0x0A, 0x0A});
  else b.u8s({0x0D, 0x02});
  // entries
  if (f.withoutTypes) {
    b.u8(0x03).i32(id(e1)).str(entry).i32(3).str("Id").str("gameLink").str("isPromoClicked").i32(id(lib));
  } else {
    b.u8(0x05).i32(id(e1)).str(entry).i32(3).str("Id").str("gameLink").str("isPromoClicked");
    // Object (2) and String (1) need no extra type information, so only the Boolean's code follows
    // the three member types. In the usual form Id is a primitive as well, and the codes are 8 for
    // Int32 and 1 for Boolean.
    if (f.typedPrimitive) b.u8s({2, 1, 0, 1});
    else b.u8s({0, 1, 0, 8, 1});
    b.i32(id(lib));
  }
  // A member declared Object needs its value to say what it is: 08 for the record, 8 for Int32,
  // then the number. A class record without types declares nothing as Object, so there the bare
  // number is written.
  auto idValue = [&](std::int32_t v) {
    if (f.typedPrimitive && !f.withoutTypes) b.u8s({0x08, 8});
    b.i32(v);
  };
  idValue(1);
  if (f.forwardString) b.ref(id(s1));
  else b.string(id(s1), "https://a.example/1");
  b.u8(0);
  // Record 01 gives only a new id and the id of an object whose class description it reuses. The
  // first entry must therefore come earlier in the stream, and the values here must follow its
  // member types.
  b.u8(0x01).i32(id(e2)).i32(id(e1));
  idValue(2);
  b.string(id(s2), "https://b.example/ü").u8(1);
  // The reference in the first entry can only be resolved now, after both entries have been read,
  // so a decoder must not demand the string earlier.
  if (f.forwardString) b.string(id(s1), "https://a.example/1");
  b.end();
  return b.b;
}

// The ASSERTs guard the dereference and the indexing below. In this helper they leave only the
// helper, so the calling test still goes on to its next form.
void expectPromos(const PromoCodec::Decoded& d) {
  ASSERT_TRUE(d.promos) << d.error;
  const auto& l = d.promos->PromoListList;
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l.capacity(), 4);
  EXPECT_EQ(l.version(), 5);
  EXPECT_EQ(l[0].Id, 1);
  EXPECT_EQ(*l[0].gameLink, "https://a.example/1");
  EXPECT_FALSE(l[0].isPromoClicked);
  EXPECT_EQ(l[1].Id, 2);
  EXPECT_EQ(*l[1].gameLink, "https://b.example/ü");
  EXPECT_TRUE(l[1].isPromoClicked);
}

TEST(CodecForms, PromoDecoderAcceptsEveryEquivalentForm) {
  // The last row fills Form by position: typedPrimitive is the one false, and the ids run from 9
  // in steps of 2. A field added or moved in Form changes what that row means.
  const std::vector<std::pair<const char*, Form>> forms = {
      {".NET form", {}},
      {"library without version", {.shortLibrary = true}},
      {"ClassWithMembers and SystemClassWithMembers", {.withoutTypes = true}},
      {"ArraySingleObject", {.arraySingleObject = true}},
      {"list written inline", {.listInline = true}},
      {"MemberPrimitiveTyped", {.typedPrimitive = true}},
      {"forward reference to a string", {.forwardString = true}},
      {"two ObjectNull records", {.twoObjectNulls = true}},
      {"sparse ids", {.idBase = 1000, .idStep = 37}},
      {"descending ids", {.idBase = 500, .idStep = -3}},
      {"all at once", {true, true, true, true, false, true, true, 9, 2}},
  };
  for (const auto& [name, form] : forms) {
    SCOPED_TRACE(name);
    expectPromos(PromoCodec::decode(promoStream(form)));
  }
}

std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(VG_SOURCE_DIR) + "/tests/fixtures/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces every length-prefixed occurrence of `from` (prefix byte included) with `to`.
std::vector<std::uint8_t> replaceString(std::vector<std::uint8_t> bytes, const std::string& from, const std::string& to) {
  // One byte holds the length only up to 127, since NRBF lengths take seven bits per byte. The
  // longest name used here, the PlayerEnvironment list with the full library name, has 126.
  auto prefixed = [](const std::string& s) {
    std::vector<std::uint8_t> v{static_cast<std::uint8_t>(s.size())};
    v.insert(v.end(), s.begin(), s.end());
    return v;
  };
  const auto a = prefixed(from), b = prefixed(to);
  for (auto it = std::search(bytes.begin(), bytes.end(), a.begin(), a.end()); it != bytes.end();
       it = std::search(it, bytes.end(), a.begin(), a.end())) {
    // Erasing and inserting invalidate iterators, so each step continues from the returned one.
    // Moving past the inserted text keeps a replacement that contains the searched string from
    // being matched again.
    it = bytes.erase(it, it + static_cast<std::ptrdiff_t>(a.size()));
    it = bytes.insert(it, b.begin(), b.end()) + static_cast<std::ptrdiff_t>(b.size());
  }
  return bytes;
}

TEST(CodecForms, ProfileFromAWriterThatShortensTheLibraryName) {
  const std::string full = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  auto bytes = fixture("profile_default.nrbf");
  // This changes the library record alone. Inside the list names the library follows a space, not
  // its own length byte of 70, so those names are replaced whole in the loop below.
  bytes = replaceString(bytes, full, "Assembly-CSharp");
  for (const char* element : {"PlayerCar", "PlayerEnvironment"})
    bytes = replaceString(bytes, "System.Collections.Generic.List`1[[" + std::string(element) + ", " + full + "]]",
                          "System.Collections.Generic.List`1[[" + std::string(element) + ", Assembly-CSharp]]");
  // Without a match the untouched fixture would pass all the checks below, so the file has to have
  // become shorter.
  ASSERT_LT(bytes.size(), fixture("profile_default.nrbf").size());
  auto decoded = ProfileCodec::decode(bytes);
  ASSERT_TRUE(decoded.profile) << decoded.error;
  EXPECT_EQ(*decoded.profile, codec_cases::defaultProfile());
  // Saved again, it is in .NET's own form.
  EXPECT_EQ(ProfileCodec::encode(*decoded.profile), fixture("profile_default.nrbf"));
}

// Streams that are sound MS-NRBF but not our classes.
TEST(CodecForms, DecodersRejectStreamsOfOtherShapes) {
  const std::string full = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  const auto profile = fixture("profile_default.nrbf");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool isProfile;
    const char* reason;
  };
  // Each edit keeps the length prefixes right, so the stream can still be parsed and the refusal
  // comes from the class checks. The last row is different: it drops the final byte to break the
  // stream itself.
  std::vector<Case> cases = {
      {"promotions read as a profile", fixture("promo_default.nrbf"), true,
       "expected an object of class PlayerDataSerializeable, found an object of class PromoDataSrialized"},
      {"profile read as promotions", profile, false, "expected an object of class PromoDataSrialized"},
      {"class from another library", replaceString(profile, full, "Evil, Version=1.0.0.0"), true,
       "comes from library \"Evil, Version=1.0.0.0\""},
      {"renamed member", replaceString(profile, "BestTime", "WorstTim"), true, "member BestTime is missing"},
      {"list of another element type",
       replaceString(profile, "System.Collections.Generic.List`1[[PlayerCar, " + full + "]]",
                     "System.Collections.Generic.List`1[[PlayerEnvironment, " + full + "]]"),
       true, "CarsList: expected a list of PlayerCar"},
      {"truncated file", std::vector<std::uint8_t>(profile.begin(), profile.end() - 1), true, "truncated"},
  };
  // Member type changed: PlayerCar.Speed declared Single (11) becomes Int32 (8) in the class record.
  {
    auto bytes = profile;
    const std::string marker = "isFullyUpgraded";
    auto it = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    it += static_cast<std::ptrdiff_t>(marker.size()) + 10;  // the 10 BinaryType bytes, then the primitive types
    // Index 4 is the fifth primitive type code. Single and Int32 are both four bytes wide, so the
    // values after it still line up and only the declared type is wrong.
    it[4] = 8;
    cases.push_back({"Single member written as Int32", bytes, true, "CarsList[0].Speed: expected Single, found Int32"});
  }
  // A list whose _size claims more entries than its array holds.
  {
    auto bytes = profile;
    const std::string marker = "PlayerCar[]";
    auto it = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    it += static_cast<std::ptrdiff_t>(marker.size()) + 4 + 2 + 5;  // library id, 08 08, MemberReference
    // Integers are little-endian, so this is the low byte of _size, which becomes 9 against an
    // array of 8.
    it[0] = 9;
    cases.push_back({"_size beyond the array", bytes, true, "CarsList._size 9 does not fit its array of 8"});
  }
  for (const auto& c : cases) {
    const std::string error = c.isProfile ? ProfileCodec::decode(c.bytes).error : PromoCodec::decode(c.bytes).error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": got \"" << error << "\"";
  }
}

// An entry with a member too few, and one with a member too many.
TEST(CodecForms, EntryWithOtherMemberCountIsRejected) {
  // The short library name is one the decoder accepts, so it cannot be the cause of the refusal.
  const std::string lib = "Assembly-CSharp";
  const std::string entry = "PromoDataSerializeableScript";
  const std::string listName = "System.Collections.Generic.List`1[[" + entry + ", " + lib + "]]";
  for (const bool extra : {false, true}) {
    Bytes b;
    b.header(1).library(2, lib);
    b.u8(0x05).i32(1).str("PromoDataSrialized").i32(1).str("PromoListList").u8(3).str(listName).i32(2).ref(3);
    b.u8(0x04).i32(3).str(listName).i32(3).str("_items").str("_size").str("_version");
    b.u8s({4, 0, 0}).str(entry + "[]").i32(2).u8s({8, 8}).ref(4).i32(1).i32(1);
    b.u8(0x07).i32(4).u8(0).i32(1).i32(1).u8(4).str(entry).i32(2).ref(5);
    if (extra) {
      b.u8(0x05).i32(5).str(entry).i32(4).str("Id").str("gameLink").str("isPromoClicked").str("more");
      // Types and values agree for all four members, with a null link and 9 for the additional
      // one, which leaves the member count as the only thing to refuse.
      b.u8s({0, 1, 0, 0, 8, 1, 8}).i32(2).i32(1).u8(0x0A).u8(0).i32(9);
    } else {
      b.u8(0x05).i32(5).str(entry).i32(2).str("Id").str("isPromoClicked").u8s({0, 0, 8, 1}).i32(2).i32(1).u8(0);
    }
    b.end();
    const std::string error = PromoCodec::decode(b.b).error;
    const std::string expected = std::string("PromoListList[0]: class ") + entry + " has " + (extra ? "4" : "2") +
                                 " members, expected 3";
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(CodecForms, NullListIsRejected) {
  Bytes b;
  b.header(1).library(2, "Assembly-CSharp");
  // Declared as Object (2), the member needs no class name, and 0A is a null record. The stream is
  // well formed and only the list is absent.
  b.u8(0x05).i32(1).str("PromoDataSrialized").i32(1).str("PromoListList").u8(2).i32(2).u8(0x0A).end();
  EXPECT_NE(PromoCodec::decode(b.b).error.find("PromoListList: expected a list of PromoDataSerializeableScript, found null"),
            std::string::npos)
      << PromoCodec::decode(b.b).error;
}

}  // namespace
}  // namespace vg

namespace vg {
namespace {

// A save must never produce a file that the next start would refuse: the encoder throws
// instead (the store logs it and keeps the previous file).
TEST(CodecForms, EncoderRefusesWhatTheDecoderWouldRefuse) {
  // C0 AF is an overlong encoding of the slash, which UTF-8 forbids.
  const std::vector<std::pair<const char*, std::string>> links = {
      {"invalid UTF-8", "https://example.com/\xC0\xAF"},
      {"a link far beyond any save", std::string(70000, 'x')},
  };
  for (const auto& [name, link] : links) {
    PromoDataSrialized promos;
    promos.PromoListList.push_back({1, makeNrbfString(link), false});
    EXPECT_THROW(PromoCodec::encode(promos), std::invalid_argument) << name;
  }
  PromoDataSrialized fine;
  // A link of 60000 bytes must still pass, which places the length limit between this and the
  // refused 70000.
  fine.PromoListList.push_back({1, makeNrbfString(std::string(60000, 'x')), false});
  EXPECT_TRUE(PromoCodec::decode(PromoCodec::encode(fine)).promos);
}

}  // namespace
}  // namespace vg
