// Emits records in the order and with the ids that .NET's BinaryFormatter uses.
#include "platform/nrbf/NrbfWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfRecordType.h"
#include "platform/nrbf/NrbfUtf8.h"

namespace vg {
namespace {

// Turns an object graph into one byte vector. The root gets its id first, then a queue drives the
// work: writing an object looks up the objects it refers to, and one met for the first time joins
// the queue, so its own record comes later. Strings and libraries are written on the spot instead.
// Objects, strings and libraries draw their ids from one shared counter, so the order of lookups
// decides the numbers, and moving a lookup changes the output. A failed check throws
// std::invalid_argument, and the caller gets no bytes.
static_assert(std::endian::native == std::endian::little, "primitives are copied as little-endian bytes");

// Holds the state of a single run: the buffer, the ids given so far, the classes already described
// and the queue. It keeps a reference to the graph and pointers into it, so the graph must outlive
// the run unchanged.
class Emitter {
 public:
  explicit Emitter(const NrbfGraph& graph) : graph_(graph), objectIds_(graph.objects.size(), 0) {
    out_.resize(512 + graph.values.size() * 6);
    data_ = out_.data();
    room_ = out_.size();
    // An object is queued only when its id is new, so the queue never outgrows this reservation.
    queue_.reserve(graph.objects.size());
  }

  std::vector<std::uint8_t> run() {
    if (graph_.root >= graph_.objects.size()) throw std::invalid_argument("nrbf: root out of range");
    bool isNew = false;
    // The header carries the root's id, so this lookup precedes all output. As the first lookup,
    // it gives the root id 1.
    const std::int32_t rootId = lookupObject(graph_.root, isNew);
    record(NrbfRecordType::SerializedStreamHeader);
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
    queue_.push_back(graph_.root);
    // Loops by index because writing an object can append to the queue.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      const std::uint32_t index = queue_[next];
      const NrbfObject& object = graph_.objects[index];
      if (object.kind == NrbfObject::Kind::Class) writeClass(index, object);
      else writeArray(index, object);
    }
    record(NrbfRecordType::MessageEnd);
    out_.resize(size_);
    return std::move(out_);
  }

 private:
  // The .NET writer counts every lookup, except a repeat of the lookup just before.
  enum class Identity : std::uint8_t { None, Object, String, Library };

  // Gives the object's id, with isNew true only on its first lookup; the caller must then queue
  // it. A repeat still uses up a number: after the root (1), looking up x, y, x, z gives 2, 3, 2,
  // 5, because the second x spent 4. Looking up x, x, z gives 2, 2, 3, because an immediate repeat
  // spends nothing.
  std::int32_t lookupObject(std::uint32_t index, bool& isNew) {
    if (prevKind_ == Identity::Object && prevKey_ == index) { isNew = false; return prevId_; }
    ++counter_;
    std::int32_t& id = objectIds_[index];
    isNew = id == 0;
    if (isNew) id = counter_;
    remember(Identity::Object, index, id);
    return id;
  }

  // Strings are matched by address, not by text, so two equal strings held in separate objects get
  // separate ids and are both written out.
  std::int32_t lookupString(const std::string* s, bool& isNew) {
    const auto key = reinterpret_cast<std::uintptr_t>(s);
    if (prevKind_ == Identity::String && prevKey_ == key) { isNew = false; return prevId_; }
    ++counter_;
    auto [it, inserted] = stringIds_.try_emplace(s, counter_);
    isNew = inserted;
    remember(Identity::String, key, it->second);
    return it->second;
  }

  // A library is numbered the first time a type of it is needed; its record goes right there.
  std::int32_t library(const std::string& name) {
    // Tries the address first to avoid comparing text; a match by name below then records that
    // address for next time. Neither kind of hit touches the counter or the remembered lookup.
    for (const auto& [key, id] : libraryKeys_)
      if (key == &name) return id;
    for (const auto& [libName, id] : libraries_)
      if (libName == name) {
        libraryKeys_.emplace_back(&name, id);
        return id;
      }
    ++counter_;
    const std::int32_t id = counter_;
    // Replaces the remembered lookup, so an object or string looked up just before the library
    // counts again if it comes up just after.
    remember(Identity::Library, libraries_.size(), id);
    libraries_.emplace_back(name, id);
    record(NrbfRecordType::BinaryLibrary);
    i32(id);
    str(name);
    return id;
  }

  void remember(Identity kind, std::uintptr_t key, std::int32_t id) {
    prevKind_ = kind;
    prevKey_ = key;
    prevId_ = id;
  }

  // What the writer remembers of a class once its record is out: the id that later objects
  // point at, and whether its values are all inline primitives (the fast path for entries).
  struct Plan {
    struct Member {
      NrbfPrimitiveType type;
      std::uint8_t size;
    };
    const NrbfClassInfo* info;
    // Id of the object whose record spelled out the members, which need not be the first object
    // written with this info.
    std::int32_t metadataId;
    bool current;       // still the class that its name maps to in .NET's table
    std::size_t bytes;  // inline size when every member is a primitive, else 0
    std::vector<Member> members;
  };

  void writeClass(std::uint32_t index, const NrbfObject& object) {
    const NrbfClassInfo& info = graph_.classOf(object);
    const std::int32_t id = objectIds_[index];
    const NrbfValue* values = graph_.values.data() + object.first;
    Plan* plan = nullptr;
    // Matched by the address of the class info; fullRecord keeps at most one plan for each.
    for (Plan& p : plans_)
      if (p.info == &info) plan = &p;
    if (plan && plan->current) {
      // Libraries are known by now; .NET's table lookups for them take no ids.
      record(NrbfRecordType::ClassWithId);
      i32(id);
      i32(plan->metadataId);
      if (plan->bytes > 0) {
        // All inline primitives: one bounds check, then 8-byte stores that the next one overlaps.
        std::uint8_t* p = grow(plan->bytes + 8);
        // Gives back the 8 spare bytes, which only keep the last store inside the buffer. With
        // members of 4, 4 and 1 bytes, 17 are reserved, the last store covers offsets 8 to 15, and
        // size_ advances by 9.
        size_ -= 8;
        for (std::uint32_t i = 0; i < object.count; ++i) {
          const Plan::Member m = plan->members[i];
          if (values[i].kind != NrbfValue::Kind::Primitive || values[i].type != m.type)
            throw std::invalid_argument("nrbf: primitive member holds another value");
          std::memcpy(p, &values[i].bits, 8);
          p += m.size;
        }
        return;
      }
    } else {
      fullRecord(info, id, object.count);
    }
    for (std::uint32_t i = 0; i < object.count; ++i) value(info.memberTypes[i], values[i]);
  }

  // The first object of a class: its libraries, then ClassWithId if an earlier class of the
  // same name has the same members (as .NET's writer checks), else the full record.
  void fullRecord(const NrbfClassInfo& info, std::int32_t id, std::uint32_t count) {
    if (info.memberNames.size() != info.memberTypes.size() || info.memberNames.size() != count)
      throw std::invalid_argument("nrbf: class " + info.name + " has mismatched member lists");
    std::int32_t libraryId = 0;
    // Library records must be out before the class record starts, since one written halfway would
    // split it. The class's own library goes before those of its members, which fixes their ids.
    if (!info.systemClass) libraryId = library(info.library);
    for (const auto& type : info.memberTypes)
      if (type.binaryType == NrbfBinaryType::Class) library(type.library);

    Plan* earlier = nullptr;
    for (Plan& p : plans_)
      if (p.current && p.info->name == info.name) earlier = &p;
    std::int32_t metadataId = id;
    if (earlier && earlier->info->memberNames == info.memberNames && earlier->info->memberTypes == info.memberTypes) {
      // Takes over the earlier plan's metadataId, not that object's own id, so the reference leads
      // straight to the record with the member list.
      metadataId = earlier->metadataId;
      record(NrbfRecordType::ClassWithId);
      i32(id);
      i32(metadataId);
    } else {
      record(info.systemClass ? NrbfRecordType::SystemClassWithMembersAndTypes
                              : NrbfRecordType::ClassWithMembersAndTypes);
      i32(id);
      str(info.name);
      i32(static_cast<std::int32_t>(info.memberNames.size()));
      for (const auto& name : info.memberNames) str(name);
      for (const auto& type : info.memberTypes) u8(static_cast<std::uint8_t>(type.binaryType));
      for (const auto& type : info.memberTypes) typeInfo(type);
      if (!info.systemClass) i32(libraryId);
    }
    // Leaves one current plan per class name. If two infos share a name but differ in members,
    // objects in the order A, B, A produce three full records, because each one displaces the
    // other.
    for (Plan& p : plans_)
      if (p.info->name == info.name) p.current = false;
    Plan plan{&info, metadataId, true, 0, {}};
    // One member that is not an inline primitive turns the fast path off for the whole class.
    // Int32, Single and Boolean give 9 bytes; adding a string member gives 0.
    for (const auto& type : info.memberTypes) {
      const int size = nrbfPrimitiveSize(static_cast<std::uint8_t>(type.primitive));
      if (type.binaryType != NrbfBinaryType::Primitive || size == 0) {
        plan.bytes = 0;
        plan.members.clear();
        break;
      }
      plan.members.push_back({type.primitive, static_cast<std::uint8_t>(size)});
      plan.bytes += static_cast<std::size_t>(size);
    }
    // A displaced class that comes back reuses its slot, so the search by info finds a single
    // plan.
    for (Plan& p : plans_)
      if (p.info == &info) {
        p = std::move(plan);
        return;
      }
    plans_.push_back(std::move(plan));
  }

  void writeArray(std::uint32_t index, const NrbfObject& object) {
    const NrbfMemberType& element = graph_.elementTypeOf(object);
    if (object.count > NrbfReadLimits{}.maxArrayLength)  // never write a file that we would refuse to read
      throw std::invalid_argument("nrbf: array of " + std::to_string(object.count) + " elements exceeds the read limit");
    // Must come before the array record, because typeInfo asks for the same library in the middle
    // of it.
    if (element.binaryType == NrbfBinaryType::Class) library(element.library);
    record(NrbfRecordType::BinaryArray);
    i32(objectIds_[index]);
    u8(0);  // single dimension
    i32(1);
    i32(static_cast<std::int32_t>(object.count));
    u8(static_cast<std::uint8_t>(element.binaryType));
    typeInfo(element);
    std::uint32_t nulls = 0;
    for (std::uint32_t i = 0; i < object.count; ++i) {
      const NrbfValue& v = graph_.values[object.first + i];
      // Nulls are only counted here and written as one run before the next element that is not
      // null, or after the loop.
      if (element.binaryType != NrbfBinaryType::Primitive && v.isNull()) {
        ++nulls;
        continue;
      }
      flushNulls(nulls);
      // Writes the same bytes as the Ref case in value, but with one bounds check for all 5. An
      // index out of range falls through to value, which throws.
      if (v.kind == NrbfValue::Kind::Ref && v.index < graph_.objects.size()) {  // entries: the common case
        bool isNew = false;
        const std::int32_t id = lookupObject(v.index, isNew);
        if (isNew) queue_.push_back(v.index);
        std::uint8_t* p = grow(5);
        p[0] = static_cast<std::uint8_t>(NrbfRecordType::MemberReference);
        std::memcpy(p + 1, &id, 4);
        continue;
      }
      value(element, v);
    }
    flushNulls(nulls);
  }

  // Picks the shortest form for the run: 1 null takes one byte, 2 to 255 take two, and 256 or more
  // take five. Resetting the caller's count keeps a run from being written twice.
  void flushNulls(std::uint32_t& nulls) {
    if (nulls == 1) {
      record(NrbfRecordType::ObjectNull);
    } else if (nulls > 1 && nulls < 256) {
      record(NrbfRecordType::ObjectNullMultiple256);
      u8(static_cast<std::uint8_t>(nulls));
    } else if (nulls >= 256) {
      record(NrbfRecordType::ObjectNullMultiple);
      i32(static_cast<std::int32_t>(nulls));
    }
    nulls = 0;
  }

  // A member declared primitive is written bare, as the class or array record already names its
  // type. Under any other declared type the value starts with a record byte, and a primitive there
  // also carries its own type byte.
  void value(const NrbfMemberType& type, const NrbfValue& v) {
    if (type.binaryType == NrbfBinaryType::Primitive) {
      if (!v.is(type.primitive)) throw std::invalid_argument("nrbf: primitive member holds another value");
      primitive(v.type, v.bits);
      return;
    }
    switch (v.kind) {
      case NrbfValue::Kind::Null:
        record(NrbfRecordType::ObjectNull);
        break;
      case NrbfValue::Kind::Primitive:
        record(NrbfRecordType::MemberPrimitiveTyped);
        u8(static_cast<std::uint8_t>(v.type));
        primitive(v.type, v.bits);
        break;
      case NrbfValue::Kind::String: {
        const NrbfString& s = graph_.stringOf(v);
        if (!s) {
          record(NrbfRecordType::ObjectNull);
          break;
        }
        bool isNew = false;
        const std::int32_t id = lookupString(s.get(), isNew);
        // The text goes out at the first use, so a later MemberReference points back to it,
        // whereas an object reference may point to a record still to come.
        if (isNew) {
          record(NrbfRecordType::BinaryObjectString);
          i32(id);
          str(*s);
        } else {
          record(NrbfRecordType::MemberReference);
          i32(id);
        }
        break;
      }
      case NrbfValue::Kind::Ref: {
        if (v.index >= graph_.objects.size()) throw std::invalid_argument("nrbf: reference out of range");
        bool isNew = false;
        const std::int32_t id = lookupObject(v.index, isNew);
        if (isNew) queue_.push_back(v.index);
        record(NrbfRecordType::MemberReference);
        i32(id);
        break;
      }
    }
  }

  void typeInfo(const NrbfMemberType& type) {
    switch (type.binaryType) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray:
        u8(static_cast<std::uint8_t>(type.primitive));
        break;
      case NrbfBinaryType::SystemClass:
        str(type.typeName);
        break;
      case NrbfBinaryType::Class:
        str(type.typeName);
        // Finds a library that the caller has already written, so only the id is added here.
        i32(library(type.library));
        break;
      default:
        break;
    }
  }

  [[gnu::always_inline]] void primitive(NrbfPrimitiveType type, std::uint64_t bits) {
    switch (nrbfPrimitiveSize(static_cast<std::uint8_t>(type))) {  // little-endian: the low bytes first
      case 1: *grow(1) = static_cast<std::uint8_t>(bits); break;
      case 2: std::memcpy(grow(2), &bits, 2); break;
      case 4: std::memcpy(grow(4), &bits, 4); break;
      case 8: std::memcpy(grow(8), &bits, 8); break;
      default: throw std::invalid_argument("nrbf: unsupported primitive type");
    }
  }

  // Room for n more bytes; the buffer is trimmed to size_ at the end.
  std::uint8_t* grow(std::size_t n) {
    // The returned pointer holds only until the next grow, which may move the buffer.
    if (size_ + n > room_) [[unlikely]] enlarge(n);
    std::uint8_t* p = data_ + size_;
    size_ += n;
    return p;
  }
  [[gnu::noinline]] void enlarge(std::size_t n) {
    // Doubling keeps the copying cost low over many small writes; the max covers a single request
    // larger than that. data_ and room_ must be refreshed, since resize can move the storage.
    out_.resize(std::max(out_.size() * 2, size_ + n));
    data_ = out_.data();
    room_ = out_.size();
  }
  void record(NrbfRecordType type) { *grow(1) = static_cast<std::uint8_t>(type); }
  void u8(std::uint8_t v) { *grow(1) = v; }
  void i32(std::int32_t v) { std::memcpy(grow(4), &v, 4); }
  void str(const std::string& s) {
    if (s.size() > NrbfReadLimits{}.maxStringBytes)
      throw std::invalid_argument("nrbf: string of " + std::to_string(s.size()) + " bytes exceeds the read limit");
    if (!isValidUtf8(s)) throw std::invalid_argument("nrbf: string is not valid UTF-8");
    auto n = static_cast<std::uint32_t>(s.size());
    // Length prefix, 7 bits per byte with the low bits first and the high bit set while more
    // follow: 300 becomes AC 02. The do-while makes an empty string still write its single 0 byte.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    if (!s.empty()) std::memcpy(grow(s.size()), s.data(), s.size());
  }


  const NrbfGraph& graph_;
  std::vector<std::uint8_t> out_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
  // Indexed like graph.objects; 0 means not looked up yet, which works because ids start at 1.
  std::vector<std::int32_t> objectIds_;
  std::unordered_map<const std::string*, std::int32_t> stringIds_;
  std::vector<std::pair<std::string, std::int32_t>> libraries_;
  std::vector<std::pair<const std::string*, std::int32_t>> libraryKeys_;
  std::vector<Plan> plans_;
  std::vector<std::uint32_t> queue_;
  std::int32_t counter_ = 0;
  // The kind is compared along with the key, as an object index, a string address and a library
  // number could be equal.
  Identity prevKind_ = Identity::None;
  std::uintptr_t prevKey_ = 0;
  std::int32_t prevId_ = 0;
};

}  // namespace

// A fresh Emitter for each call starts the numbering over, and run moves its buffer out, so it
// serves one run only.
std::vector<std::uint8_t> NrbfWriter::write(const NrbfGraph& graph) { return Emitter(graph).run(); }

}  // namespace vg
