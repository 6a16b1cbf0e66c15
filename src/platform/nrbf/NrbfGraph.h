// The plain object graph that MS-NRBF streams are read into and written from.
// It knows record and type names only as text; mapping onto real classes is the caller's job.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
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

// A reference to another object of the graph, by its index in NrbfGraph::objects.
struct NrbfRef {
  std::uint32_t object = 0;
  bool operator==(const NrbfRef&) const = default;
};

// A member or element value: null, an inline primitive, a string object, or an object reference.
using NrbfValue = std::variant<std::monostate, NrbfPrimitive, NrbfString, NrbfRef>;

// A class instance or a single-dimension array. Its values live in NrbfGraph::values,
// [first, first + count), so a whole graph costs two allocations.
struct NrbfObject {
  enum class Kind : std::uint8_t { Class, Array };
  Kind kind = Kind::Class;
  std::shared_ptr<const NrbfClassInfo> classInfo;     // Class only
  std::shared_ptr<const NrbfMemberType> elementType;  // Array only
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct NrbfGraph {
  std::vector<NrbfObject> objects;
  std::vector<NrbfValue> values;
  std::uint32_t root = 0;

  // Appends a class object with one null value per member; returns its index.
  std::uint32_t addClass(std::shared_ptr<const NrbfClassInfo> info) {
    const auto count = static_cast<std::uint32_t>(info->memberNames.size());
    return add({NrbfObject::Kind::Class, std::move(info), nullptr, 0, count});
  }
  // Appends an array of `length` null elements; returns its index.
  std::uint32_t addArray(std::shared_ptr<const NrbfMemberType> elementType, std::uint32_t length) {
    return add({NrbfObject::Kind::Array, nullptr, std::move(elementType), 0, length});
  }
  NrbfValue& at(std::uint32_t object, std::uint32_t slot) { return values[objects[object].first + slot]; }
  const NrbfValue& at(std::uint32_t object, std::uint32_t slot) const {
    return values[objects[object].first + slot];
  }

 private:
  std::uint32_t add(NrbfObject object) {
    object.first = static_cast<std::uint32_t>(values.size());
    values.resize(values.size() + object.count);
    objects.push_back(std::move(object));
    return static_cast<std::uint32_t>(objects.size() - 1);
  }
};

}  // namespace vg
