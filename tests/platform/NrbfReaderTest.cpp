// The reader on hand-made streams: the forms it must accept and the damage it must refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/NrbfTestBytes.h"
#include "platform/nrbf/NrbfList.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace vg {
namespace {

using nrbf_test::Bytes;

// Class "Node" of library 2 with one member `next` typed Object: holds a value record.
Bytes& node(Bytes& b, std::int32_t id) {
  // The record stops after the library id, so the caller must append exactly one value for `next`
  // (a reference, a null or another record) before the stream can go on. Type byte 2 needs no
  // extra type information.
  return b.u8(0x05).i32(id).str("Node").i32(1).str("next").u8(2).i32(2);
}
// Takes temporaries such as start(). Inside, b is an lvalue, so the call picks the overload above
// instead of recursing, and the bytes are moved out by value.
Bytes node(Bytes&& b, std::int32_t id) {
  node(b, id);
  return std::move(b);
}
// The header names id 1 as the root and the library takes id 2, so a valid stream built on this
// defines object 1 and gives its other objects ids from 3 up.
Bytes start() { return std::move(Bytes().header(1).library(2, "Lib")); }

// Class "Pair" of library 2: `a` Int32 and `b` String, with its values.
Bytes pairStream(std::int32_t a, const std::string& s) {
  Bytes b = start();
  // Type bytes 0 and 1 mark a primitive and a string. Only the primitive has extra type
  // information, the 8 for Int32; the closing 2 is the library id.
  b.u8(0x05).i32(1).str("Pair").i32(2).str("a").str("b").u8s({0, 1}).u8(8).i32(2);
  // Values follow in member order: the Int32 as four bare bytes without a record byte, the string
  // as a record with its own id 3.
  b.i32(a).string(3, s).end();
  return b;
}

NrbfReadResult read(const Bytes& b, const NrbfReadLimits& limits = {}) { return NrbfReader::read(b.b, {}, limits); }

TEST(NrbfReader, ReadsAClassWithPrimitiveAndStringMembers) {
  // A negative number checks the sign, and the accented letter takes two UTF-8 bytes, so the
  // length prefix counts bytes, not letters.
  auto r = read(pairStream(-7, "hé"));
  ASSERT_TRUE(r.ok()) << r.error;
  // The graph's root is an index into `objects`, not the id from the stream; at() takes the same
  // index and a member's position.
  const NrbfClassInfo& root = r.graph.classOf(r.graph.objects[r.graph.root]);
  EXPECT_EQ(root.name, "Pair");
  EXPECT_EQ(root.library, "Lib");
  EXPECT_EQ(r.graph.at(r.graph.root, 0).primitive().asInt32(), -7);
  EXPECT_EQ(*r.graph.stringOf(r.graph.at(r.graph.root, 1)), "hé");
}

// All three null-run forms, and two ObjectNull records in a row, give the same array.
TEST(NrbfReader, AcceptsEveryFormOfNullRun) {
  // 0x0A is a single null, 0x0D carries a one-byte count and 0x0E a four-byte count with the low
  // byte first. Each row fills two slots.
  const std::vector<std::vector<std::uint8_t>> runs = {
      {0x0A, 0x0A}, {0x0D, 0x02}, {0x0E, 0x02, 0x00, 0x00, 0x00}};
  for (const auto& run : runs) {
    Bytes b = start();
    // Object 1 refers to array 3 before that array is read, and the array refers ahead to object
    // 4, so references can be resolved only later.
    node(b, 1).ref(3);
    b.u8(0x10).i32(3).i32(3).raw(run).ref(4);  // [null, null, ref 4]
    node(b, 4).u8(0x0A).end();
    auto r = read(b);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto arr = r.graph.at(r.graph.root, 0).index;
    EXPECT_TRUE(r.graph.at(arr, 0).isNull());
    EXPECT_TRUE(r.graph.at(arr, 1).isNull());
    EXPECT_EQ(r.graph.at(arr, 2).kind, NrbfValue::Kind::Ref);
  }
}

// Inline objects nest on an explicit stack: deep chains by reference read fine, inline
// nesting stops at the limit with an error instead of exhausting the native stack.
TEST(NrbfReader, HandlesDeepGraphsWithoutRecursion) {
  Bytes byRef = start();
  const int n = 20000;
  for (int i = 1; i <= n; ++i) {
    // Ids run 1, 3, 4 and so on, because 2 belongs to the library. Object i therefore refers to i
    // + 2, the id of the next one: the first points to 3, the second to 4.
    node(byRef, i == 1 ? 1 : i + 1);
    if (i < n) byRef.ref(i + 2);
    else byRef.u8(0x0A);
  }
  auto r = read(byRef.end());
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.graph.objects.size(), static_cast<std::size_t>(n));

  // Each object holds its child inline before its own Int32, so all stay open at once.
  Bytes inlined = start();
  // The next class record stands where `next` expects its value, so each object stays unfinished,
  // still waiting for its `tail`, while the following one opens.
  for (int i = 1; i <= 70; ++i)
    inlined.u8(0x05).i32(i == 1 ? 1 : i + 1).str("Node2").i32(2).str("next").str("tail").u8s({2, 0}).u8(8).i32(2);
  inlined.u8(0x0A);
  // The tails arrive innermost first: the object opened last gets 1 and the root gets 70.
  for (int i = 1; i <= 70; ++i) inlined.i32(i);
  inlined.end();
  EXPECT_NE(read(inlined).error.find("nested too deeply"), std::string::npos) << read(inlined).error;
  NrbfReadLimits roomy;
  // The same bytes read fine with a higher limit, which shows that depth alone caused the refusal
  // above.
  roomy.maxDepth = 100;
  EXPECT_TRUE(read(inlined, roomy).ok()) << read(inlined, roomy).error;
}

// `reason` is a fragment to be found in the reader's error, not the whole message.
struct Hostile {
  const char* name;
  Bytes bytes;
  const char* reason;
};

// Many streams stop at the damage, without MessageEnd. The reader must report the damage as soon
// as it meets it, or the error would speak of truncation instead of the expected reason.
std::vector<Hostile> hostileCases() {
  std::vector<Hostile> c;
  // The builder's calls return an lvalue reference even on a temporary, so the entries below use
  // std::move to hand their bytes over without a copy.
  auto add = [&](const char* name, Bytes b, const char* reason) { c.push_back({name, std::move(b), reason}); };
  add("empty input", Bytes(), "empty stream");
  add("no header", std::move(Bytes().end()), "does not start with a serialization header");
  // A whole header takes 17 bytes, the record byte and four Int32 values; here it breaks off
  // inside the first of them.
  add("cut inside the header", std::move(Bytes().u8s({0, 1, 0})), "truncated");
  add("header version 2.0", std::move(Bytes().header(1, 2, 0).end()), "unsupported header version 2.0");
  add("unknown record type", std::move(start().u8(0x42)), "unknown record type 0x42");
  add("method call record", std::move(start().u8(0x15)), "unknown record type 0x15");
  add("reference at top level", std::move(start().ref(1)), "unexpected record 0x09 at top level");
  // The first five bytes all have the high bit set and so ask for a sixth, but five groups of
  // seven bits already cover a 32-bit length.
  add("length prefix of six bytes", std::move(start().u8(0x06).i32(1).u8s({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})),
      "bad string length prefix");
  // The prefix E8 07 means 0x68 + 7 * 128 = 1000 bytes, and only two follow.
  add("string longer than the stream", std::move(start().u8(0x06).i32(1).u8s({0xE8, 0x07}).u8s({'a', 'b'})),
      "truncated");
  // All 100000 bytes are present, so only the length limit can refuse this string.
  add("string far beyond a save", std::move(start().string(3, std::string(100000, 'x'))), "exceeds the limit");
  // C0 AF is an overlong form of a slash, which UTF-8 forbids; ED A0 80 in the next case encodes
  // the surrogate U+D800.
  add("invalid UTF-8", std::move(start().string(3, "\xC0\xAF")), "invalid UTF-8");
  add("surrogate in UTF-8", std::move(start().string(3, "\xED\xA0\x80")), "invalid UTF-8");
  // The count itself must be refused, before the reader looks for names or makes room for them.
  add("huge member count in a tiny stream", std::move(start().u8(0x05).i32(1).str("T").i32(0x7FFFFFFF)),
      "member count 2147483647 of class T is out of range");
  add("duplicate member names",
      std::move(start().u8(0x05).i32(1).str("T").i32(2).str("a").str("a").u8s({0, 0, 8, 8}).i32(2)),
      "duplicate member name a");
  add("huge array length", std::move(start().u8(0x07).i32(1).u8(0).i32(1).i32(0x7FFFFFFF).u8(2)),
      "array length 2147483647");
  add("negative array length", std::move(start().u8(0x10).i32(1).i32(-1)), "array length -1");
  // 60000 Int32 values need 240000 bytes and four are there. The length passes its own check, so
  // the missing data has to be noticed separately.
  add("primitive array longer than the stream", std::move(start().u8(0x0F).i32(1).i32(60000).u8(8).i32(1)),
      "truncated");
  add("null run past the array's end", std::move(start().u8(0x10).i32(1).i32(4).u8(0x0E).i32(1000000)),
      "overruns its array");
  // A run of zero would fill no slot, so the reader treats it as damage rather than as nothing to
  // do.
  add("empty null run", std::move(start().u8(0x10).i32(1).i32(4).u8s({0x0D, 0x00})), "null run of 0");
  {
    Bytes b = start();  // 17 arrays of 65536 nulls: 90 bytes each, over a million slots together
    // Each run fills its own array exactly, so no array is wrong by itself. Only the sum, 17 *
    // 65536 = 1114112 slots, goes over the limit, which must therefore count across the whole
    // stream.
    for (int i = 0; i < 17; ++i) b.u8(0x10).i32(10 + i).i32(65536).u8(0x0E).i32(65536);
    add("many arrays of nulls in a small stream", std::move(b.end()), "more values than the limit");
  }
  // A reference may point ahead, so an id is known to be missing only when the stream is complete;
  // that is why this case needs its MessageEnd.
  add("unresolved reference", std::move(node(start(), 1).ref(99).end()), "unresolved reference to id 99");
  add("reference to a library", std::move(node(start(), 1).ref(2).end()), "reference to library id 2");
  // ref() returns an lvalue, so the outer node() appends to the same temporary, which lives until
  // the whole call ends. Object 5 is complete before the string claims its id.
  add("duplicate id", std::move(node(node(start(), 1).ref(5), 5).u8(0x0A).u8(0x06).i32(5).str("x").end()),
      "duplicate id 5");
  add("object id zero", std::move(node(Bytes().header(0).library(2, "Lib"), 0).u8(0x0A).end()), "object id 0");
  // Libraries and objects share one set of ids.
  add("library id reused by an object", std::move(node(start(), 2).u8(0x0A).end()), "duplicate id 2");
  add("root never defined", std::move(node(Bytes().header(9).library(2, "Lib"), 1).u8(0x0A).end()),
      "root id 9 is not an object");
  add("root is a string", std::move(Bytes().header(1).string(1, "x").end()), "root id 1 is not an object");
  // Every id here resolves, 1 to 3 and 3 back to 1, so the loop is the only thing left to refuse.
  add("reference cycle", std::move(node(node(start(), 1).ref(3), 3).ref(1).end()), "reference cycle");
  add("self reference", std::move(node(start(), 1).ref(1).end()), "reference cycle");
  // Record 0x01 holds its own id and the id of an earlier object whose class description it
  // borrows; no object 7 came before.
  add("ClassWithId to an unknown id", std::move(start().u8(0x01).i32(1).i32(7)), "refers to id 7");
  // Id 3 is known by now, but as an empty array, which has no class description to borrow.
  add("ClassWithId to an array", std::move(start().u8(0x10).i32(3).i32(0).u8(0x01).i32(1).i32(3)),
      "which is not a class read before it");
  add("undefined library", std::move(Bytes().header(1).u8(0x05).i32(1).str("T").i32(0).i32(7)),
      "library id 7 at offset");
  // A run can stand for several array slots, whereas a member takes exactly one value, so only the
  // single null 0x0A fits here.
  add("null run in a class member", std::move(node(start(), 1).u8s({0x0D, 0x02})),
      "unexpected record 0x0D in a class member");
  add("MessageEnd inside an object", std::move(node(start(), 1).end()), "unexpected record 0x0B as a value");
  add("header record as a value", std::move(node(start(), 1).u8(0x00)), "unexpected record 0x00 as a value");
  add("data after MessageEnd", std::move(pairStream(1, "a").u8(0)), "unexpected data after MessageEnd");
  // Type byte 0 with primitive type 1 declares a Boolean; after the library id its value byte is
  // 2.
  add("Boolean other than 0 or 1",
      std::move(start().u8(0x05).i32(1).str("T").i32(1).str("f").u8(0).u8(1).i32(2).u8(2).end()), "bad Boolean");
  add("unsupported primitive type", std::move(start().u8(0x05).i32(1).str("T").i32(1).str("c").u8(0).u8(3)),
      "unsupported primitive type 3");
  add("bad member type", std::move(start().u8(0x05).i32(1).str("T").i32(1).str("c").u8(9)), "bad member type 9");
  add("rank 2 array", std::move(start().u8(0x07).i32(1).u8(0).i32(2)), "unsupported array rank 2");
  add("rectangular array", std::move(start().u8(0x07).i32(1).u8(2)), "unsupported array type 2");
  // Record 0x03 gives member names without types, so the values cannot be decoded unless the
  // reader already knows the class.
  add("class without member types", std::move(start().u8(0x03).i32(1).str("Evil").i32(1).str("x").i32(2)),
      "has no member types and is not a known class");
  add("end without root object", std::move(start().end()), "root id 1 is not an object");
  return c;
}

TEST(NrbfReader, RejectsHostileInputWithAClearReason) {
  for (const auto& h : hostileCases()) {
    auto r = read(h.bytes);
    EXPECT_FALSE(r.ok()) << h.name;
    // Matching the reason as well as the failure catches a stream that is refused for some other
    // cause than the one it was built for.
    EXPECT_NE(r.error.find(h.reason), std::string::npos) << h.name << ": got \"" << r.error << "\"";
  }
}

TEST(NrbfReader, RejectsEveryTruncationOfARealSave) {
  std::ifstream in(std::string(VG_SOURCE_DIR) + "/tests/fixtures/nrbf/promo_shared_link.nrbf", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(file.empty());
  // The whole file must read well first; otherwise the refusals below would prove nothing about
  // the cuts.
  ASSERT_TRUE(NrbfReader::read(file).ok());
  // Runs from the empty prefix up to one byte short of the file, so even the loss of the last byte
  // must be noticed.
  for (std::size_t n = 0; n < file.size(); ++n)
    EXPECT_FALSE(NrbfReader::read(std::span(file.data(), n)).ok()) << "prefix of " << n << " bytes";
}

TEST(NrbfReader, RejectsInputsOverTheSizeLimit) {
  NrbfReadLimits small;
  // The header alone takes 17 bytes, so any complete stream is over this limit.
  small.maxInputBytes = 10;
  EXPECT_NE(read(pairStream(1, "a"), small).error.find("exceeds the limit"), std::string::npos);
}

// The writer's own choices that the fixtures do not pin: an object referenced twice is
// written once, and a repeated non-consecutive lookup costs an id.
TEST(NrbfWriter, WritesASharedObjectOnceAndCountsEveryLookup) {
  auto info = std::make_shared<NrbfClassInfo>();
  info->name = "Node";
  info->library = "Lib";
  info->memberNames = {"a", "b", "c"};
  info->memberTypes.assign(3, NrbfMemberType{});  // Object
  auto leafInfo = std::make_shared<NrbfClassInfo>(NrbfClassInfo{"Leaf", "Lib", false, {}, {}});
  NrbfGraph g;
  g.root = g.addClass(g.addClassInfo(info));
  const auto leaf = g.addClassInfo(leafInfo);
  // Both leaves share one class entry in the graph, which lets the writer describe Leaf once.
  const auto x = g.addClass(leaf), y = g.addClass(leaf);
  g.at(g.root, 0) = NrbfValue::ref(x);
  g.at(g.root, 1) = NrbfValue::ref(y);
  g.at(g.root, 2) = NrbfValue::ref(x);
  const auto bytes = NrbfWriter::write(g);
  // The root gets id 1 and the library id 2; x and y then take 3 and 4 in the order in which the
  // root's members mention them.
  Bytes expected = start();
  expected.u8(0x05).i32(1).str("Node").i32(3).str("a").str("b").str("c").u8s({2, 2, 2}).i32(2);
  expected.ref(3).ref(4).ref(3);                                // the second lookup of x costs id 5
  expected.u8(0x05).i32(3).str("Leaf").i32(0).i32(2);           // x, written once
  expected.u8(0x01).i32(4).i32(3);                              // y reuses Leaf's member info
  expected.end();
  EXPECT_EQ(bytes, expected.b);
  auto r = NrbfReader::read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  // After the round trip both members still refer to one object, not to two equal copies.
  EXPECT_EQ(r.graph.at(r.graph.root, 0), r.graph.at(r.graph.root, 2));
}

TEST(NrbfList, GrowsAndCountsLikeTheDotNetList) {
  NrbfList<int> list;
  EXPECT_EQ(list.capacity(), 0);
  // Pairs of count and expected capacity: the first entry makes room for 4, and each time the list
  // is full the room doubles, so the 5th gives 8, the 9th 16 and the 17th 32.
  const std::vector<std::pair<int, int>> capacityAfter = {{1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}};
  int appended = 0;
  for (auto [count, capacity] : capacityAfter) {
    while (appended < count) list.push_back(appended++);
    EXPECT_EQ(list.capacity(), capacity) << count;
    // Each append adds one to the version, so starting from zero it equals the count.
    EXPECT_EQ(list.version(), count);
  }
  list[0] = 42;  // an entry changed in place is not a change of the list
  EXPECT_EQ(list.version(), 17);
  // Clearing keeps the room of 32 and counts as a single change, from 17 to 18, however many
  // entries go.
  list.clear();
  EXPECT_EQ(list.capacity(), 32);
  EXPECT_EQ(list.version(), 18);

  // Capacity and version are taken as given, not worked out from the two entries. A third entry
  // fits in the room of 10, so it changes only the version, from 99 to 100.
  auto read = NrbfList<int>::fromStream({1, 2}, 10, 99);
  EXPECT_EQ(read.capacity(), 10);
  EXPECT_EQ(read.version(), 99);
  read.push_back(3);
  EXPECT_EQ(read.capacity(), 10);
  EXPECT_EQ(read.version(), 100);
  // Three entries cannot fit a stated capacity of 2, so this is refused instead of being enlarged
  // silently.
  EXPECT_THROW(NrbfList<int>::fromStream({1, 2, 3}, 2, 0), std::invalid_argument);
}

}  // namespace
}  // namespace vg
