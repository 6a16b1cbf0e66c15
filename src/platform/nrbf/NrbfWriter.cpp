// Emits records in the order and with the ids that .NET's BinaryFormatter uses.
#include "platform/nrbf/NrbfWriter.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/nrbf/NrbfRecordType.h"
#include "platform/nrbf/NrbfUtf8.h"

namespace vg {
namespace {

class Emitter {
 public:
  explicit Emitter(const NrbfGraph& graph) : graph_(graph), objectIds_(graph.objects.size(), 0) {
    out_.reserve(512 + graph.values.size() * 6);
  }

  std::vector<std::uint8_t> run() {
    if (graph_.root >= graph_.objects.size()) throw std::invalid_argument("nrbf: root out of range");
    bool isNew = false;
    const std::int32_t rootId = lookupObject(graph_.root, isNew);
    record(NrbfRecordType::SerializedStreamHeader);
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
    queue_.push_back(graph_.root);
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      const std::uint32_t index = queue_[next];
      const NrbfObject& object = graph_.objects[index];
      if (object.kind == NrbfObject::Kind::Class) writeClass(index, object);
      else writeArray(index, object);
    }
    record(NrbfRecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  // The .NET writer counts every lookup, except a repeat of the lookup just before.
  enum class Identity : std::uint8_t { None, Object, String, Library };

  std::int32_t lookupObject(std::uint32_t index, bool& isNew) {
    if (prevKind_ == Identity::Object && prevKey_ == index) { isNew = false; return prevId_; }
    ++counter_;
    std::int32_t& id = objectIds_[index];
    isNew = id == 0;
    if (isNew) id = counter_;
    remember(Identity::Object, index, id);
    return id;
  }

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
    for (const auto& [libName, id] : libraries_)
      if (libName == name) return id;
    ++counter_;
    const std::int32_t id = counter_;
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

  void writeClass(std::uint32_t index, const NrbfObject& object) {
    const NrbfClassInfo& info = *object.classInfo;
    if (info.memberNames.size() != info.memberTypes.size() || info.memberNames.size() != object.count)
      throw std::invalid_argument("nrbf: class " + info.name + " has mismatched member lists");
    std::int32_t libraryId = 0;
    if (!info.systemClass) libraryId = library(info.library);
    for (const auto& type : info.memberTypes)
      if (type.binaryType == NrbfBinaryType::Class) library(type.library);

    const std::int32_t id = objectIds_[index];
    const WrittenClass* earlier = nullptr;
    for (const auto& w : classes_)
      if (w.info->name == info.name) earlier = &w;
    if (earlier && (earlier->info == &info || (earlier->info->memberNames == info.memberNames &&
                                               earlier->info->memberTypes == info.memberTypes))) {
      record(NrbfRecordType::ClassWithId);
      i32(id);
      i32(earlier->id);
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
      std::erase_if(classes_, [&](const WrittenClass& w) { return w.info->name == info.name; });
      classes_.push_back({&info, id});
    }
    for (std::uint32_t i = 0; i < object.count; ++i)
      value(info.memberTypes[i], graph_.values[object.first + i], info.name);
  }

  void writeArray(std::uint32_t index, const NrbfObject& object) {
    const NrbfMemberType& element = *object.elementType;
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
      if (element.binaryType != NrbfBinaryType::Primitive && std::holds_alternative<std::monostate>(v)) {
        ++nulls;
        continue;
      }
      flushNulls(nulls);
      value(element, v, "array");
    }
    flushNulls(nulls);
  }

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

  void value(const NrbfMemberType& type, const NrbfValue& v, const std::string& owner) {
    if (type.binaryType == NrbfBinaryType::Primitive) {
      const auto* p = std::get_if<NrbfPrimitive>(&v);
      if (!p || p->type != type.primitive) throw std::invalid_argument("nrbf: " + owner + ": primitive type mismatch");
      primitive(*p);
      return;
    }
    if (std::holds_alternative<std::monostate>(v)) {
      record(NrbfRecordType::ObjectNull);
    } else if (const auto* p = std::get_if<NrbfPrimitive>(&v)) {
      record(NrbfRecordType::MemberPrimitiveTyped);
      u8(static_cast<std::uint8_t>(p->type));
      primitive(*p);
    } else if (const auto* s = std::get_if<NrbfString>(&v)) {
      if (!*s) {
        record(NrbfRecordType::ObjectNull);
        return;
      }
      bool isNew = false;
      const std::int32_t id = lookupString(s->get(), isNew);
      if (isNew) {
        record(NrbfRecordType::BinaryObjectString);
        i32(id);
        str(**s);
      } else {
        record(NrbfRecordType::MemberReference);
        i32(id);
      }
    } else {
      const std::uint32_t target = std::get<NrbfRef>(v).object;
      if (target >= graph_.objects.size()) throw std::invalid_argument("nrbf: " + owner + ": reference out of range");
      bool isNew = false;
      const std::int32_t id = lookupObject(target, isNew);
      if (isNew) queue_.push_back(target);
      record(NrbfRecordType::MemberReference);
      i32(id);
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
        i32(library(type.library));
        break;
      default:
        break;
    }
  }

  void primitive(const NrbfPrimitive& p) {
    const int size = nrbfPrimitiveSize(static_cast<std::uint8_t>(p.type));
    if (size == 0) throw std::invalid_argument("nrbf: unsupported primitive type");
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(p.bits >> (8 * i)));
  }

  void record(NrbfRecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
  void u8(std::uint8_t v) { out_.push_back(v); }
  void i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  void str(const std::string& s) {
    if (s.size() > 0x7FFFFFFF || !isValidUtf8(s)) throw std::invalid_argument("nrbf: string is not valid UTF-8");
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  struct WrittenClass {
    const NrbfClassInfo* info;
    std::int32_t id;
  };

  const NrbfGraph& graph_;
  std::vector<std::uint8_t> out_;
  std::vector<std::int32_t> objectIds_;
  std::unordered_map<const std::string*, std::int32_t> stringIds_;
  std::vector<std::pair<std::string, std::int32_t>> libraries_;
  std::vector<WrittenClass> classes_;
  std::vector<std::uint32_t> queue_;
  std::int32_t counter_ = 0;
  Identity prevKind_ = Identity::None;
  std::uintptr_t prevKey_ = 0;
  std::int32_t prevId_ = 0;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriter::write(const NrbfGraph& graph) { return Emitter(graph).run(); }

}  // namespace vg
