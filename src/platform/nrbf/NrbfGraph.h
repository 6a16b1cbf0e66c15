// The plain object graph that MS-NRBF streams are read into and written from.
// It knows record and type names only as text; mapping onto real classes is the caller's job.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

namespace vg {

enum class NrbfBinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
  ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  Null = 17, String = 18,
};

// A string object. Identity matters: the same pointer written twice becomes a reference,
// two equal strings behind distinct pointers stay two objects. Null means an absent string.
using NrbfString = std::shared_ptr<const std::string>;

inline NrbfString makeNrbfString(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

// A member's or array element's declared type. typeName is set for SystemClass and Class,
// library for Class (the library's name, not its id); primitive for Primitive and PrimitiveArray.
struct NrbfMemberType {
  NrbfBinaryType binaryType = NrbfBinaryType::Object;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::Null;
  std::string typeName;
  std::string library;

  static NrbfMemberType ofPrimitive(NrbfPrimitiveType p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
  static NrbfMemberType ofString() { return {NrbfBinaryType::String, NrbfPrimitiveType::Null, {}, {}}; }
  static NrbfMemberType ofSystemClass(std::string name) {
    return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::Null, std::move(name), {}};
  }
  static NrbfMemberType ofClass(std::string name, std::string lib) {
    return {NrbfBinaryType::Class, NrbfPrimitiveType::Null, std::move(name), std::move(lib)};
  }
  bool operator==(const NrbfMemberType&) const = default;
};

// The shared description of a class: written once in full, later objects point at it.
// library is empty for a system class.
struct NrbfClassInfo {
  std::string name;
  std::string library;
  bool systemClass = false;
  std::vector<std::string> memberNames;
  std::vector<NrbfMemberType> memberTypes;
};

// A primitive value kept as its raw little-endian bits, so NaN payloads and -0 survive.
struct NrbfPrimitive {
  NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
  std::uint64_t bits = 0;

  static NrbfPrimitive ofInt32(std::int32_t v) {
    return {NrbfPrimitiveType::Int32, static_cast<std::uint32_t>(v)};
  }
  static NrbfPrimitive ofSingle(float v) { return {NrbfPrimitiveType::Single, std::bit_cast<std::uint32_t>(v)}; }
  static NrbfPrimitive ofBoolean(bool v) { return {NrbfPrimitiveType::Boolean, v ? 1u : 0u}; }
  std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  float asSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  bool asBoolean() const { return bits != 0; }
  bool operator==(const NrbfPrimitive&) const = default;
};

// A member or array element value: null, an inline primitive, a string object or a reference
// to another object. Trivial plain data, so that a graph of thousands of values is cleared and
// copied as raw memory; NrbfValue{} is null. Strings live in NrbfGraph::strings and objects in
// NrbfGraph::objects, by index.
struct NrbfValue {
  enum class Kind : std::uint8_t { Null, Primitive, String, Ref };
  Kind kind;
  NrbfPrimitiveType type;  // Primitive only
  std::uint32_t index;     // String: into strings; Ref: into objects
  std::uint64_t bits;      // Primitive only

  static NrbfValue of(NrbfPrimitive p) { return {Kind::Primitive, p.type, 0, p.bits}; }
  static NrbfValue ref(std::uint32_t object) { return {Kind::Ref, NrbfPrimitiveType{}, object, 0}; }
  static NrbfValue ofInt32(std::int32_t v) { return of(NrbfPrimitive::ofInt32(v)); }
  static NrbfValue ofSingle(float v) { return of(NrbfPrimitive::ofSingle(v)); }
  static NrbfValue ofBoolean(bool v) { return of(NrbfPrimitive::ofBoolean(v)); }
  bool isNull() const { return kind == Kind::Null; }
  bool is(NrbfPrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  NrbfPrimitive primitive() const { return {type, bits}; }
  bool operator==(const NrbfValue&) const = default;
};

static_assert(std::is_trivial_v<NrbfValue>);

// A class instance or a single-dimension array. Its values are NrbfGraph::values
// [first, first + count); `info` indexes NrbfGraph::classes (Class) or elementTypes (Array).
struct NrbfObject {
  enum class Kind : std::uint8_t { Class, Array };
  Kind kind = Kind::Class;
  std::uint32_t info = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct NrbfGraph {
  std::vector<NrbfObject> objects;
  std::vector<NrbfValue> values;
  std::vector<NrbfString> strings;
  std::vector<std::shared_ptr<const NrbfClassInfo>> classes;
  std::vector<std::shared_ptr<const NrbfMemberType>> elementTypes;
  std::uint32_t root = 0;

  std::uint32_t addClassInfo(std::shared_ptr<const NrbfClassInfo> info) {
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
  }
  std::uint32_t addElementType(std::shared_ptr<const NrbfMemberType> type) {
    elementTypes.push_back(std::move(type));
    return static_cast<std::uint32_t>(elementTypes.size() - 1);
  }
  // Appends an object of class classes[info] with one null value per member; returns its index.
  std::uint32_t addClass(std::uint32_t info) {
    return add({NrbfObject::Kind::Class, info, 0, static_cast<std::uint32_t>(classes[info]->memberNames.size())});
  }
  // Appends an array of `length` null elements of type elementTypes[type]; returns its index.
  std::uint32_t addArray(std::uint32_t type, std::uint32_t length) {
    return add({NrbfObject::Kind::Array, type, 0, length});
  }
  // A string value; a null pointer gives a null value.
  NrbfValue addString(NrbfString s) {
    if (!s) return {};
    strings.push_back(std::move(s));
    return {NrbfValue::Kind::String, NrbfPrimitiveType{}, static_cast<std::uint32_t>(strings.size() - 1), 0};
  }

  const NrbfClassInfo& classOf(const NrbfObject& o) const { return *classes[o.info]; }
  const NrbfMemberType& elementTypeOf(const NrbfObject& o) const { return *elementTypes[o.info]; }
  const NrbfString& stringOf(const NrbfValue& v) const { return strings[v.index]; }
  NrbfValue& at(std::uint32_t object, std::uint32_t slot) { return values[objects[object].first + slot]; }
  const NrbfValue& at(std::uint32_t object, std::uint32_t slot) const {
    return values[objects[object].first + slot];
  }

 private:
  std::uint32_t add(NrbfObject object) {
    object.first = static_cast<std::uint32_t>(values.size());
    values.resize(values.size() + object.count);  // value-initialised: null
    objects.push_back(object);
    return static_cast<std::uint32_t>(objects.size() - 1);
  }
};

}  // namespace vg
