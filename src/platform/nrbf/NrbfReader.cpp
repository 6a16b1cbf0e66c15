// A record loop with an explicit stack of open objects; references are resolved after MessageEnd.
#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/nrbf/NrbfRecordType.h"
#include "platform/nrbf/NrbfUtf8.h"

namespace vg {
namespace {

// Turns a byte stream into an NrbfGraph in one forward pass, then links it up. The header comes
// first, then a loop that either reads a top-level record or, while stack_ holds an unfinished
// object, reads that object's next value. Ids are registered as records appear; references to them
// wait in pending_, since they may point forward, and are filled in after the end record, followed
// by the cycle check. Parse errors are thrown as Failure and become the result's error text at the
// outer call.
static_assert(std::endian::native == std::endian::little, "primitives are read as little-endian bytes");

// Thrown by Parser::fail and caught in NrbfReader::read. Other exceptions, such as a failed
// allocation or one from the resolver, are not turned into an error text and reach the caller.
struct Failure {
  std::string message;
};

// High nibble first: 0x1A gives digits[1] and digits[10], so "0x1A".
std::string hexByte(std::uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Reads one stream and is then used up, because run moves the graph out. The resolver and limits
// are held by reference and the input and known classes as spans, so all of them must outlive the
// parser.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const NrbfMemberTypeResolver& resolver, const NrbfReadLimits& limits,
         std::span<const std::shared_ptr<const NrbfClassInfo>> known)
      : bytes_(bytes), resolver_(resolver), limits_(limits), known_(known) {
    record_.names.reserve(32);
    record_.types.reserve(32);
  }

  NrbfGraph run() {
    if (bytes_.size() > limits_.maxInputBytes)
      fail("stream of " + std::to_string(bytes_.size()) + " bytes exceeds the limit of " +
           std::to_string(limits_.maxInputBytes));
    // First guesses from the input size, capped so that a large input does not reserve in
    // proportion: 1000 bytes reserve 250 values and 62 objects, and no input reserves more than
    // 65536 and 16384. Both vectors still grow past that when needed.
    graph_.values.reserve(std::min<std::size_t>(bytes_.size() / 4, 1u << 16));
    graph_.objects.reserve(std::min<std::size_t>(bytes_.size() / 16, 1u << 14));
    if (bytes_.empty()) fail("empty stream");
    if (u8() != 0x00) fail("stream does not start with a serialization header");
    const std::int32_t rootId = i32();
    i32();  // header id: unused
    const std::int32_t major = i32();
    const std::int32_t minor = i32();
    if (major != 1 || minor != 0)
      fail("unsupported header version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
      // While an object is open the next bytes are its values, so a top-level record may be read
      // only once the stack is empty. The end record is therefore not accepted in the middle of an
      // object.
      if (!stack_.empty()) {
        fillTop();
        continue;
      }
      const std::size_t at = pos_;
      const std::uint8_t type = u8();
      if (type == 0x0B) break;
      if (type == 0x0C) { library(); continue; }
      if (type == 0x06) { stringRecord(); continue; }
      if (!isObjectRecord(type)) unexpected(type, at, "at top level");
      objectRecord(type, at);
    }
    if (pos_ != bytes_.size()) fail("unexpected data after MessageEnd at offset " + std::to_string(pos_));
    // Only now are all ids known, so the root id and forward references can be looked up.
    resolve(rootId);
    return std::move(graph_);
  }

 private:
  // What an id names: an object (index into the graph), a string or a library (index into theirs).
  struct Target {  // trivial: a table of them is cleared as raw memory; Target{} names nothing
    enum class Kind : std::uint8_t { None, Object, String, Library } kind;
    std::uint32_t index;
  };
  // A reference whose target is looked up later. slot is an absolute index into graph_.values, not
  // a pointer, so it stays right while that vector grows.
  struct Pending {
    std::uint32_t slot;
    std::int32_t id;
  };
  // An object being worked through and the position of its next value, counted from the object's
  // first. Parsing uses it for stack_ and checkAcyclic for its own walk.
  struct Frame {
    std::uint32_t object;
    std::uint32_t next;
  };

  [[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }
  [[noreturn]] void truncated() { fail("truncated stream at offset " + std::to_string(pos_)); }
  [[noreturn]] void unexpected(std::uint8_t type, std::size_t at, const char* where) {
    // Types above 0x11 are reported as unknown; the rest are known types in the wrong place, and
    // get a message that says where.
    if (type > 0x11) fail("unknown record type " + hexByte(type) + " at offset " + std::to_string(at));
    fail("unexpected record " + hexByte(type) + " " + where + " at offset " + std::to_string(at));
  }

  // Cannot wrap below zero: each advance of pos_ follows a check that the bytes are there, so pos_
  // never passes the end.
  std::size_t remaining() const { return bytes_.size() - pos_; }
  [[gnu::always_inline]] void need(std::size_t n) {
    if (remaining() < n) [[unlikely]] truncated();
  }
  std::uint8_t u8() {
    need(1);
    return bytes_[pos_++];
  }
  [[gnu::always_inline]] std::int32_t i32() {
    need(4);
    std::int32_t v;
    std::memcpy(&v, bytes_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }

  std::string str() { return std::string(strView()); }

  // A string of the stream, checked, as a view into the input.
  std::string_view strView() {
    // Kept so that errors name the start of the length prefix, not the byte where reading stopped.
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) fail("bad string length prefix at offset " + std::to_string(at));
      const std::uint8_t b = u8();
      // The length comes in groups of seven bits, lowest first: AC 02 is 0x2C + (2 << 7) = 300. A
      // fifth byte may add just three bits, which keeps the length within 31 bits, and may not ask
      // for a sixth byte.
      if (shift == 28 && (b & 0xF8)) fail("bad string length prefix at offset " + std::to_string(at));
      length |= std::uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // The limit is tested before the bytes are required, so an oversized length is reported as
    // such even when the stream is also too short for it.
    if (length > limits_.maxStringBytes)
      fail("string of " + std::to_string(length) + " bytes at offset " + std::to_string(at) + " exceeds the limit");
    need(length);
    const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!isValidUtf8(s)) fail("invalid UTF-8 in string at offset " + std::to_string(at));
    return s;
  }

  NrbfPrimitive primitive(NrbfPrimitiveType type) {
    const auto size = static_cast<std::size_t>(nrbfPrimitiveSize(static_cast<std::uint8_t>(type)));
    need(size);
    // Starting from zero bits leaves the bytes above the value's size clear. An Int32 of -1 is
    // stored as 0x00000000FFFFFFFF, the same as NrbfPrimitive::ofInt32 gives, so comparing bits
    // works.
    NrbfPrimitive p{type, 0};
    switch (size) {  // little-endian host: the stream's bytes are the value's low bytes
      case 1: p.bits = bytes_[pos_]; break;
      case 2: std::memcpy(&p.bits, bytes_.data() + pos_, 2); break;
      case 4: std::memcpy(&p.bits, bytes_.data() + pos_, 4); break;
      default: std::memcpy(&p.bits, bytes_.data() + pos_, 8); break;
    }
    pos_ += size;
    // pos_ has already moved past the value, hence the - 1 to name the Boolean's own byte.
    if (type == NrbfPrimitiveType::Boolean && p.bits > 1)
      fail("bad Boolean value at offset " + std::to_string(pos_ - 1));
    return p;
  }

  NrbfPrimitiveType primitiveType() {
    const std::size_t at = pos_;
    const std::uint8_t t = u8();
    // Size 0 marks a type that cannot be read inline. Refusing it here means that types taken from
    // the stream have a real size wherever values are read or measured.
    if (nrbfPrimitiveSize(t) == 0) fail("unsupported primitive type " + std::to_string(t) + " at offset " + std::to_string(at));
    return static_cast<NrbfPrimitiveType>(t);
  }

  // Registers a positive or negative id; 0 and repeats are refused. Small positive ids, as
  // writers hand them out, go to a table bounded by the input's size; others to a map.
  [[gnu::always_inline]] void defineId(std::int32_t id, Target target, std::size_t at) {
    if (id == 0) [[unlikely]] fail("object id 0 at offset " + std::to_string(at));
    Target* slot = nullptr;
    // The bound keeps one huge id from allocating a huge table. For 1000 bytes denseLimit_ is 314,
    // so ids 1 to 313 use the table, while 314 and up, and negative ids, use the map.
    if (id > 0 && static_cast<std::size_t>(id) < denseLimit_) {
      // The new size always covers the id, as it is below the cap. With 1000 bytes, id 1 gives
      // max(0, 65, 62) = 65 entries; a later id 300 asks for 364 and gets the cap of 314.
      if (static_cast<std::size_t>(id) >= dense_.size())  // usually once: ids of a stream are about 1 per 25 bytes
        dense_.resize(std::min(denseLimit_, std::max<std::size_t>({dense_.size() * 2, std::size_t(id) + 64,
                                                                   bytes_.size() / 16})));
      slot = &dense_[static_cast<std::size_t>(id)];
    } else {
      // A first use of the id inserts a zeroed Target, whose kind is None, so the duplicate test
      // below works the same for both tables.
      slot = &sparse_[id];
    }
    if (slot->kind != Target::Kind::None)
      fail("duplicate id " + std::to_string(id) + " at offset " + std::to_string(at));
    *slot = target;
  }

  Target findId(std::int32_t id) const {
    // A small id beyond the table's present size was never defined; it falls through to the map,
    // which does not hold it either, and comes back as None.
    if (id > 0 && static_cast<std::size_t>(id) < dense_.size()) return dense_[static_cast<std::size_t>(id)];
    auto it = sparse_.find(id);
    return it == sparse_.end() ? Target{} : it->second;
  }

  void library() {
    // The type byte has been consumed by the caller, so one step back is the record's own offset.
    const std::size_t at = pos_ - 1;
    const std::int32_t id = i32();
    std::string name = str();
    defineId(id, {Target::Kind::Library, static_cast<std::uint32_t>(libraries_.size())}, at);
    libraries_.push_back(std::move(name));
  }

  const std::string& libraryName(std::int32_t id, std::size_t at) {
    const Target t = findId(id);
    if (t.kind != Target::Kind::Library)
      fail("library id " + std::to_string(id) + " at offset " + std::to_string(at) + " is not defined");
    return libraries_[t.index];
  }

  NrbfValue stringRecord() {
    const std::size_t at = pos_ - 1;
    const std::int32_t id = i32();
    // Each string record gets its own entry, even when the text repeats. References to its id
    // later share that entry, which is how object identity survives reading. At top level the
    // returned value is dropped, and the string is reached through its id alone.
    NrbfValue v = graph_.addString(makeNrbfString(str()));
    defineId(id, {Target::Kind::String, v.index}, at);
    return v;
  }

  static bool isObjectRecord(std::uint8_t type) {
    return (type >= 0x01 && type <= 0x05) || type == 0x07 || (type >= 0x0F && type <= 0x11);
  }

  void checkSlots(std::uint64_t n) {
    // A running total over the whole stream, charged before the graph grows. Input size alone does
    // not bound it: a few bytes of null run can stand for a long array, and a short 0x01 record
    // repeats a class with many members.
    totalSlots_ += n;
    if (totalSlots_ > limits_.maxTotalSlots) fail("stream holds more values than the limit allows");
  }

  std::uint32_t arrayLength(std::size_t at) {
    const std::int32_t length = i32();
    if (length < 0 || static_cast<std::uint32_t>(length) > limits_.maxArrayLength)
      fail("array length " + std::to_string(length) + " at offset " + std::to_string(at) + " is out of range");
    return static_cast<std::uint32_t>(length);
  }

  // Reads the extra data that follows an array's element kind. A class's library id is turned into
  // its name at once, so the library record has to come earlier in the stream.
  NrbfMemberType typeInfo(NrbfBinaryType kind, std::size_t at) {
    NrbfMemberType t;
    t.binaryType = kind;
    switch (kind) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray:
        t.primitive = primitiveType();
        break;
      case NrbfBinaryType::SystemClass:
        t.typeName = str();
        break;
      case NrbfBinaryType::Class: {
        t.typeName = str();
        const std::int32_t lib = i32();
        t.library = libraryName(lib, at);
        break;
      }
      default:
        break;
    }
    return t;
  }

  NrbfBinaryType binaryType(std::size_t at) {
    const std::uint8_t b = u8();
    if (b > 7) fail("bad member type " + std::to_string(b) + " at offset " + std::to_string(at));
    return static_cast<NrbfBinaryType>(b);
  }

  // A class record's ClassInfo and MemberTypeInfo as views into the input. Records equal
  // to a class the caller knows reuse its description, so a usual save allocates no names.
  struct RecordType {
    NrbfBinaryType kind;
    NrbfPrimitiveType primitive;
    std::string_view typeName;
    std::uint32_t library;  // index into libraries_ (Class only)
  };
  // The names are views into the input and stay good for the whole parse. The contents are
  // replaced by the next class record, so whatever must last is copied out or matched before then.
  struct Record {
    std::string_view name;
    std::vector<std::string_view> names;
    std::vector<RecordType> types;
  };

  // Reads a class record (0x02 to 0x05) up to its values; returns the object's id and sets
  // `info` to the index of its description in the graph.
  std::int32_t classRecord(bool withTypes, bool system, std::size_t at, std::uint32_t& info) {
    Record& r = record_;
    const std::int32_t id = i32();
    r.name = strView();
    const std::int32_t count = i32();
    // Each member name takes at least its one length byte, so a count above the remaining bytes
    // can be refused before anything is stored.
    if (count < 0 || static_cast<std::uint32_t>(count) > limits_.maxMembers ||
        static_cast<std::size_t>(count) > remaining())
      fail("member count " + std::to_string(count) + " of class " + std::string(r.name) + " is out of range");
    r.names.clear();
    r.types.clear();
    for (std::int32_t i = 0; i < count; ++i) r.names.push_back(strView());
    if (withTypes) {
      need(static_cast<std::size_t>(count));
      // All kind bytes come first and the details of each kind follow in member order, which is
      // why this takes two loops. For an Int32 and a String member the stream holds two kind
      // bytes, then one primitive type byte.
      for (std::int32_t i = 0; i < count; ++i) r.types.push_back({binaryType(pos_), NrbfPrimitiveType::Null, {}, 0});
      for (RecordType& t : r.types) {
        if (t.kind == NrbfBinaryType::Primitive || t.kind == NrbfBinaryType::PrimitiveArray) {
          t.primitive = primitiveType();
        } else if (t.kind == NrbfBinaryType::SystemClass) {
          t.typeName = strView();
        } else if (t.kind == NrbfBinaryType::Class) {
          t.typeName = strView();
          t.library = libraryIndex(i32(), at);
        }
      }
    }
    // The class's own library id stands after the member types, so it can be read only here.
    // System classes have none, and their 0 is not used as an index.
    const std::uint32_t library = system ? 0 : libraryIndex(i32(), at);
    // Without types in the record there is nothing to compare a known class's types with, so such
    // a record always builds a new description and asks the resolver.
    std::shared_ptr<const NrbfClassInfo> found;
    if (withTypes)
      for (const auto& k : known_)
        if (matches(*k, r, system, library)) found = k;
    if (!found) {  // a known class has distinct names; any other is checked here
      for (std::size_t i = 0; i < r.names.size(); ++i)  // at most maxMembers: a pairwise check is cheap
        for (std::size_t j = i + 1; j < r.names.size(); ++j)
          if (r.names[i] == r.names[j])
            fail("duplicate member name " + std::string(r.names[i]) + " in class " + std::string(r.name));
      auto made = std::make_shared<NrbfClassInfo>();
      made->name = std::string(r.name);
      made->systemClass = system;
      if (!system) made->library = libraries_[library];
      made->memberNames.assign(r.names.begin(), r.names.end());
      for (const RecordType& t : r.types)
        made->memberTypes.push_back({t.kind, t.primitive, std::string(t.typeName),
                                     t.kind == NrbfBinaryType::Class ? libraries_[t.library] : std::string()});
      if (!withTypes) resolveTypes(*made, at);
      found = std::move(made);
    }
    // Charged here because objectRecord creates the object from this description right after the
    // return.
    checkSlots(found->memberNames.size());
    info = addClassInfo(std::move(found));
    return id;
  }

  bool matches(const NrbfClassInfo& k, const Record& r, bool system, std::uint32_t library) const {
    // Equal sizes are settled first, which lets the loop below index all four lists with one
    // counter. Libraries are compared by name, since ids and table positions belong to this stream
    // alone.
    if (k.systemClass != system || k.name != r.name || k.memberNames.size() != r.names.size() ||
        k.memberTypes.size() != r.types.size() || (!system && k.library != libraries_[library]))
      return false;
    for (std::size_t i = 0; i < r.names.size(); ++i) {
      const NrbfMemberType& kt = k.memberTypes[i];
      const RecordType& t = r.types[i];
      if (k.memberNames[i] != r.names[i] || kt.binaryType != t.kind || kt.primitive != t.primitive ||
          kt.typeName != t.typeName)
        return false;
      // Only a Class member carries a library; for the other kinds the known description must have
      // an empty one to count as equal.
      if (t.kind == NrbfBinaryType::Class ? kt.library != libraries_[t.library] : !kt.library.empty()) return false;
    }
    return true;
  }

  std::uint32_t libraryIndex(std::int32_t id, std::size_t at) {
    const Target t = findId(id);
    if (t.kind != Target::Kind::Library)
      fail("library id " + std::to_string(id) + " at offset " + std::to_string(at) + " is not defined");
    return t.index;
  }

  void resolveTypes(NrbfClassInfo& info, std::size_t at) {
    std::optional<std::vector<NrbfMemberType>> types;
    if (resolver_) types = resolver_(info.name, info.memberNames);
    // The count must agree because fillTop picks a member's type by the same position as its
    // value.
    if (!types || types->size() != info.memberNames.size())
      fail("class " + info.name + " at offset " + std::to_string(at) + " has no member types and is not a known class");
    info.memberTypes = std::move(*types);
  }

  // Creates the object of a class or array record and opens it for its values.
  std::uint32_t objectRecord(std::uint8_t type, std::size_t at) {
    // Counts objects still waiting for values, not every ancestor. A parent whose last value is an
    // inline object has already been popped, so a chain linked through last members does not
    // deepen the stack.
    if (stack_.size() >= limits_.maxDepth) fail("objects nested too deeply at offset " + std::to_string(at));
    std::int32_t id = 0;
    std::uint32_t index = 0;
    if (type == 0x01) {
      id = i32();
      const std::int32_t metadataId = i32();
      const Target t = findId(metadataId);
      // The id must name a class instance already read: an array's info indexes elementTypes, not
      // classes, and would pick an unrelated description.
      if (t.kind != Target::Kind::Object || graph_.objects[t.index].kind != NrbfObject::Kind::Class)
        fail("ClassWithId at offset " + std::to_string(at) + " refers to id " + std::to_string(metadataId) +
             ", which is not a class read before it");
      const std::uint32_t info = graph_.objects[t.index].info;
      checkSlots(graph_.classes[info]->memberNames.size());
      index = graph_.addClass(info);
    } else if (type >= 0x02 && type <= 0x05) {
      std::uint32_t info = 0;
      // The four types encode two choices: 0x04 and 0x05 carry member types, 0x02 and 0x04 are
      // system classes without a library id. So 0x03 is a library class whose types come from the
      // resolver.
      id = classRecord(type == 0x04 || type == 0x05, type == 0x02 || type == 0x04, at, info);
      index = graph_.addClass(info);
    } else {
      id = i32();
      auto element = std::make_shared<NrbfMemberType>();
      std::uint32_t length = 0;
      if (type == 0x07) {
        const std::uint8_t shape = u8();
        if (shape != 0) fail("unsupported array type " + std::to_string(shape) + " at offset " + std::to_string(at));
        const std::int32_t rank = i32();
        if (rank != 1) fail("unsupported array rank " + std::to_string(rank) + " at offset " + std::to_string(at));
        length = arrayLength(at);
        *element = typeInfo(binaryType(pos_), at);
      } else {
        length = arrayLength(at);
        if (type == 0x0F) *element = NrbfMemberType::ofPrimitive(primitiveType());
        else if (type == 0x10) element->binaryType = NrbfBinaryType::Object;
        else element->binaryType = NrbfBinaryType::String;
      }
      // Inline elements have a fixed size, so an array the input cannot fill is refused before its
      // values are allocated. The product is taken in 64 bits so that a large length cannot wrap.
      // Other element kinds may be covered by null runs and are held by the slot limit.
      if (element->binaryType == NrbfBinaryType::Primitive &&
          std::uint64_t(length) * nrbfPrimitiveSize(static_cast<std::uint8_t>(element->primitive)) > remaining())
        truncated();
      checkSlots(length);
      index = graph_.addArray(graph_.addElementType(std::move(element)), length);
    }
    // Registered before its values are read, so an object nested inside it can already name it as
    // the source of its class in a 0x01 record.
    defineId(id, {Target::Kind::Object, index}, at);
    const NrbfObject& object = graph_.objects[index];
    // An all-primitive object is finished on the spot and never goes on the stack. An object with
    // no values is not pushed either, since fillTop expects at least one slot to fill.
    if (object.kind == NrbfObject::Kind::Class && layouts_[object.info].bytes > 0) readPrimitives(object);
    else if (object.count > 0) stack_.push_back({index, 0});
    return index;
  }

  // Class infos go through here so that the all-primitive ones get a compact layout,
  // read without per-member dispatch.
  std::uint32_t addClassInfo(std::shared_ptr<const NrbfClassInfo> info) {
    Layout layout;
    for (const auto& t : info->memberTypes) {
      if (t.binaryType != NrbfBinaryType::Primitive) {
        // One member that is not an inline primitive drops the whole layout, leaving bytes at 0,
        // which sends the object to the stack instead.
        layout = {};
        break;
      }
      const auto size = static_cast<std::uint32_t>(nrbfPrimitiveSize(static_cast<std::uint8_t>(t.primitive)));
      // Shifting a 64-bit value by 64 is undefined, so size 8 gets its mask directly. Size 4 gives
      // (1 << 32) - 1 = 0xFFFFFFFF.
      const std::uint64_t mask = size == 8 ? ~0ull : (1ull << (8 * size)) - 1;
      const std::uint64_t notBoolean = t.primitive == NrbfPrimitiveType::Boolean ? ~1ull : 0;
      layout.members.push_back({mask, notBoolean, NrbfValue::of({t.primitive, 0}), size,
                                static_cast<std::uint32_t>(layout.bytes)});
      layout.bytes += size;
    }
    // Pushed for every class, empty layout or not, so that layouts_ and graph_.classes keep the
    // same index. Adding a class to the graph directly would break that.
    layouts_.push_back(std::move(layout));
    return graph_.addClassInfo(std::move(info));
  }

  // All values of an object whose members are inline primitives, in one bounds check. With
  // 8 spare bytes each member is one unaligned load and a mask; near the end, a byte copy.
  void readPrimitives(const NrbfObject& object) {
    const Layout& layout = layouts_[object.info];
    need(layout.bytes);
    NrbfValue* out = graph_.values.data() + object.first;
    const std::uint8_t* start = bytes_.data() + pos_;
    std::uint64_t badBoolean = 0;
    const std::size_t n = layout.members.size();
    const Layout::Member* members = layout.members.data();
    // A load starts inside the object and reads 8 bytes, so it can run past the object's end. For
    // an Int32 and a Boolean, bytes is 5 and the Boolean's load covers offsets 4 to 11, within the
    // 13 bytes required here.
    if (remaining() >= layout.bytes + 8) {
      for (std::size_t i = 0; i < n; ++i) {  // independent loads: each member knows its offset
        std::uint64_t bits;
        std::memcpy(&bits, start + members[i].offset, 8);
        bits &= members[i].mask;
        // Wrong bits are gathered and tested once after the loop, which keeps the loop free of
        // branches. A Boolean byte of 2 leaves bit 1 set here; for other types the mask is 0.
        badBoolean |= bits & members[i].notBoolean;
        out[i] = members[i].proto;
        out[i].bits = bits;
      }
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t bits = 0;
        for (std::uint32_t b = 0; b < members[i].size; ++b)
          bits |= std::uint64_t(start[members[i].offset + b]) << (8 * b);
        badBoolean |= bits & members[i].notBoolean;
        out[i] = members[i].proto;
        out[i].bits = bits;
      }
    }
    // Tested before pos_ moves, so the offset named is that of the object's first value byte.
    if (badBoolean) fail("bad Boolean value in the object at offset " + std::to_string(pos_));
    pos_ += layout.bytes;
  }

  // Reads the next value of the innermost open object.
  void fillTop() {
    // The references taken here into stack_ and graph_ hold only until something is pushed there,
    // so the inline-object branch below must return without touching them again.
    Frame& frame = stack_.back();
    const NrbfObject& object = graph_.objects[frame.object];
    const bool isArray = object.kind == NrbfObject::Kind::Array;
    const NrbfMemberType* types = isArray ? nullptr : graph_.classOf(object).memberTypes.data();
    const NrbfMemberType& type = isArray ? graph_.elementTypeOf(object) : types[frame.next];
    const std::uint32_t slot = object.first + frame.next;
    std::uint32_t advance = 1;
    if (type.binaryType == NrbfBinaryType::Primitive) {
      // A run of inline primitives needs no record dispatch.
      std::uint32_t i = frame.next;
      graph_.values[object.first + i] = NrbfValue::of(primitive(type.primitive));
      while (++i < object.count) {
        const NrbfMemberType& t = isArray ? type : types[i];
        if (t.binaryType != NrbfBinaryType::Primitive) break;
        graph_.values[object.first + i] = NrbfValue::of(primitive(t.primitive));
      }
      // The number of values read in this run. For members Int32, Int32, String it is 2, and the
      // next call starts at the String; a primitive array is finished in one call.
      advance = i - frame.next;
    } else {
      for (;;) {
        const std::size_t at = pos_;
        const std::uint8_t record = u8();
        // A library record may stand before a value. It fills no slot, so the loop goes on to the
        // next record.
        if (record == 0x0C) { library(); continue; }
        // Nothing is written for a null, because the graph creates its values as null; only the
        // position advances.
        if (record == 0x0A) break;
        if (record == 0x0D || record == 0x0E) {
          if (!isArray) unexpected(record, at, "in a class member");
          const std::int64_t n = record == 0x0D ? u8() : i32();
          // A run may not reach past the array: with 10 elements and next at 7, at most 3 are
          // accepted. Comparing in signed 64 bits also catches a negative count.
          if (n < 1 || n > std::int64_t(object.count - frame.next))
            fail("null run of " + std::to_string(n) + " at offset " + std::to_string(at) + " overruns its array");
          advance = static_cast<std::uint32_t>(n);
        } else if (record == 0x06) {
          graph_.values[slot] = stringRecord();
        } else if (record == 0x09) {
          pending_.push_back({slot, i32()});
          // Arrays of entries are runs of references: take the rest of the run here.
          while (isArray && frame.next + advance < object.count && remaining() >= 5 && bytes_[pos_] == 0x09) {
            // The loop condition has made sure of five bytes, the record byte and a four-byte id.
            // When anything else follows, the run ends and the next call deals with it.
            ++pos_;
            pending_.push_back({slot + advance, i32()});
            ++advance;
          }
        } else if (record == 0x08) {
          // Unlike a declared primitive, this value brings its own type byte, as a slot of another
          // kind says nothing about how to read it.
          const NrbfPrimitiveType p = primitiveType();
          graph_.values[slot] = NrbfValue::of(primitive(p));
        } else if (isObjectRecord(record)) {
          // An object written inline as a value: the frame reference may move, so finish it first.
          const std::uint32_t parent = frame.object;
          // The parent steps past this slot, or is popped if it was the last, before the child is
          // pushed on top. The child's own values follow in the stream and are read next.
          if (++stack_.back().next == graph_.objects[parent].count) stack_.pop_back();
          const std::uint32_t child = objectRecord(record, at);
          // The child may have made graph_.values move, but slot is an index and still names the
          // parent's value.
          graph_.values[slot] = NrbfValue::ref(child);
          return;
        } else {
          unexpected(record, at, "as a value");
        }
        break;
      }
    }
    frame.next += advance;
    if (frame.next == object.count) stack_.pop_back();
  }

  void resolve(std::int32_t rootId) {
    // Until now these slots were null. Objects become Ref values and strings share the index of
    // their record; an id that is undefined or names a library ends the read.
    for (const Pending& p : pending_) {
      const Target t = findId(p.id);
      if (t.kind == Target::Kind::None) fail("unresolved reference to id " + std::to_string(p.id));
      if (t.kind == Target::Kind::Object) graph_.values[p.slot] = NrbfValue::ref(t.index);
      else if (t.kind == Target::Kind::String) graph_.values[p.slot] = {NrbfValue::Kind::String, NrbfPrimitiveType{}, t.index, 0};
      else fail("reference to library id " + std::to_string(p.id));
    }
    const Target root = findId(rootId);
    if (root.kind != Target::Kind::Object)
      fail("root id " + std::to_string(rootId) + " is not an object of the stream");
    graph_.root = root.index;
    // Must follow the loop above, since the walk sees only references already written into values.
    checkAcyclic();
  }

  // Depth-first walk with an explicit stack; a back edge is a cycle. Objects whose values
  // can only be primitives are leaves and are not scanned.
  void checkAcyclic() {
    // Open means on the path from the root to the current object, Done means fully walked.
    enum : std::uint8_t { Unseen, Open, Done };
    std::vector<std::uint8_t> state(graph_.objects.size(), Unseen);
    std::vector<std::uint8_t> leafClass(graph_.classes.size(), 1);
    for (std::size_t i = 0; i < graph_.classes.size(); ++i)
      for (const auto& t : graph_.classes[i]->memberTypes)
        if (t.binaryType != NrbfBinaryType::Primitive) leafClass[i] = 0;
    auto isLeaf = [&](const NrbfObject& o) {
      return o.kind == NrbfObject::Kind::Class ? leafClass[o.info] != 0
                                               : graph_.elementTypeOf(o).binaryType == NrbfBinaryType::Primitive;
    };
    std::vector<Frame> walk{{graph_.root, 0}};
    state[graph_.root] = Open;
    while (!walk.empty()) {
      Frame& f = walk.back();
      const NrbfObject& o = graph_.objects[f.object];
      if (f.next == o.count) {
        state[f.object] = Done;
        walk.pop_back();
        continue;
      }
      // next is advanced before a child is pushed, because the push may move the walk's storage
      // and leave f dangling.
      const NrbfValue& v = graph_.values[o.first + f.next++];
      if (v.kind == NrbfValue::Kind::Ref) {
        // Meeting a Done object again is sharing, not a cycle: if A holds B and C, and B holds C,
        // then C is Done when A reaches it. Only a reference to an Open object leads back onto the
        // path.
        if (state[v.index] == Open) fail("reference cycle in the object graph");
        if (state[v.index] == Unseen) {
          if (isLeaf(graph_.objects[v.index])) {
            state[v.index] = Done;
          } else {
            state[v.index] = Open;
            walk.push_back({v.index, 0});
          }
        }
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  const NrbfMemberTypeResolver& resolver_;
  const NrbfReadLimits& limits_;
  std::span<const std::shared_ptr<const NrbfClassInfo>> known_;
  Record record_;  // scratch, reused for every class record
  std::size_t pos_ = 0;
  NrbfGraph graph_;
  // Initialised from bytes_, so it must stay declared after it. The added 64 gives even tiny
  // streams a usable table.
  std::size_t denseLimit_ = bytes_.size() / 4 + 64;
  std::vector<Target> dense_;
  std::unordered_map<std::int32_t, Target> sparse_;
  std::vector<std::string> libraries_;
  std::vector<Pending> pending_;
  std::vector<Frame> stack_;
  std::uint64_t totalSlots_ = 0;
  struct Layout {
    struct Member {
      std::uint64_t mask;        // the member's bytes of an 8-byte load
      std::uint64_t notBoolean;  // bits that a Boolean must not have
      NrbfValue proto;
      std::uint32_t size;
      std::uint32_t offset;  // from the object's first value byte
    };
    std::vector<Member> members;
    std::size_t bytes = 0;  // 0 unless every member is an inline primitive
  };
  std::vector<Layout> layouts_;  // per graph class
};

}  // namespace

NrbfReadResult NrbfReader::read(std::span<const std::uint8_t> bytes, const NrbfMemberTypeResolver& resolver,
                                const NrbfReadLimits& limits,
                                std::span<const std::shared_ptr<const NrbfClassInfo>> known) {
  NrbfReadResult result;
  try {
    // The graph is assigned only when run returns, so after a failure the result holds an empty
    // graph and the message, not a half-read one.
    result.graph = Parser(bytes, resolver, limits, known).run();
  } catch (const Failure& f) {
    result.error = f.message;
  }
  return result;
}

}  // namespace vg
