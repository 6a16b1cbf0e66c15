// Known-class checks for the save files; accepts the equivalent forms other writers produce.
#include "profile/SaveSchema.h"

#include <algorithm>

namespace vg {
namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kLibraryShort = "Assembly-CSharp";

// "Assembly-CSharp" alone, or with its version, culture and key parts.
bool isGameLibrary(std::string_view name) {
  return name == kLibraryShort || (name.starts_with(kLibraryShort) && name.size() > kLibraryShort.size() &&
                                   name[kLibraryShort.size()] == ',');
}

bool isSystemLibrary(std::string_view name) {
  return name.starts_with("mscorlib") || name.starts_with("System.Private.CoreLib");
}

// "System.Collections.Generic.List`1[[PlayerCar, Assembly-CSharp, ...]]", with or without the library part.
bool isListName(std::string_view name, std::string_view element) {
  if (!name.starts_with(kListPrefix) || !name.ends_with("]]")) return false;
  std::string_view inner = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
  if (inner == element) return true;
  if (!inner.starts_with(element) || inner.substr(element.size()).rfind(", ", 0) != 0) return false;
  return isGameLibrary(inner.substr(element.size() + 2));
}

const char* primitiveName(NrbfPrimitiveType t) {
  switch (t) {
    case NrbfPrimitiveType::Boolean: return "Boolean";
    case NrbfPrimitiveType::Int32: return "Int32";
    case NrbfPrimitiveType::Single: return "Single";
    default: return "another primitive";
  }
}

std::string describe(const NrbfGraph& graph, const NrbfValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (const auto* p = std::get_if<NrbfPrimitive>(&v)) return primitiveName(p->type);
  if (std::holds_alternative<NrbfString>(v)) return "a string";
  const NrbfObject& o = graph.objects[std::get<NrbfRef>(v).object];
  return o.kind == NrbfObject::Kind::Array ? "an array" : "an object of class " + o.classInfo->name;
}

}  // namespace

const std::string& SaveSchema::gameLibrary() {
  static const std::string name = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

std::string SaveSchema::listTypeName(std::string_view element) {
  return std::string(kListPrefix) + std::string(element) + ", " + gameLibrary() + "]]";
}

std::shared_ptr<const NrbfClassInfo> SaveSchema::classInfo(std::string name, std::vector<std::string> names,
                                                           std::vector<NrbfMemberType> types) {
  auto info = std::make_shared<NrbfClassInfo>();
  info->name = std::move(name);
  info->library = gameLibrary();
  info->memberNames = std::move(names);
  info->memberTypes = std::move(types);
  return info;
}

std::shared_ptr<const NrbfClassInfo> SaveSchema::listInfo(std::string_view element) {
  auto info = std::make_shared<NrbfClassInfo>();
  info->name = listTypeName(element);
  info->systemClass = true;
  info->memberNames = {"_items", "_size", "_version"};
  info->memberTypes = {NrbfMemberType::ofClass(std::string(element) + "[]", gameLibrary()),
                       NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Int32),
                       NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Int32)};
  return info;
}

std::shared_ptr<const NrbfMemberType> SaveSchema::elementType(std::string_view element) {
  return std::make_shared<const NrbfMemberType>(NrbfMemberType::ofClass(std::string(element), gameLibrary()));
}

NrbfMemberTypeResolver SaveSchema::resolver(std::vector<std::shared_ptr<const NrbfClassInfo>> known) {
  return [known = std::move(known)](const std::string& className, const std::vector<std::string>& names)
             -> std::optional<std::vector<NrbfMemberType>> {
    for (const auto& info : known) {
      const bool isList = info->systemClass;
      std::string_view element;
      if (isList) {
        element = std::string_view(info->memberTypes[0].typeName);
        element.remove_suffix(2);  // "[]"
      }
      if (isList ? !isListName(className, element) : className != info->name) continue;
      std::vector<NrbfMemberType> types;
      for (const auto& name : names) {
        auto it = std::find(info->memberNames.begin(), info->memberNames.end(), name);
        if (it == info->memberNames.end()) return std::nullopt;
        types.push_back(info->memberTypes[static_cast<std::size_t>(it - info->memberNames.begin())]);
      }
      return types;
    }
    return std::nullopt;
  };
}

SaveSchema::View::View(const NrbfGraph& graph, const NrbfValue& object, const NrbfClassInfo& expected,
                       std::string path)
    : graph_(graph), path_(std::move(path)) {
  const auto* ref = std::get_if<NrbfRef>(&object);
  if (!ref) throw Error(path_ + ": expected an object of class " + expected.name + ", found " + describe(graph, object));
  const NrbfObject& o = graph.objects[ref->object];
  if (o.kind != NrbfObject::Kind::Class || o.classInfo->name != expected.name)
    throw Error(path_ + ": expected an object of class " + expected.name + ", found " + describe(graph, object));
  if (o.classInfo->systemClass || !isGameLibrary(o.classInfo->library))
    throw Error(path_ + ": class " + expected.name + " comes from library \"" + o.classInfo->library + "\"");
  if (o.classInfo->memberNames.size() != expected.memberNames.size())
    throw Error(path_ + ": class " + expected.name + " has " + std::to_string(o.classInfo->memberNames.size()) +
                " members, expected " + std::to_string(expected.memberNames.size()));
  object_ = &o;
  for (const auto& name : expected.memberNames) value(name);  // every expected member is present
}

const NrbfValue& SaveSchema::View::value(std::string_view member) const {
  const auto& names = object_->classInfo->memberNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == member) return graph_.values[object_->first + i];
  throw Error(path_ + ": member " + std::string(member) + " is missing");
}

const NrbfPrimitive& SaveSchema::View::primitive(std::string_view member, NrbfPrimitiveType type,
                                                 const char* typeName) const {
  const NrbfValue& v = value(member);
  const auto* p = std::get_if<NrbfPrimitive>(&v);
  if (!p || p->type != type)
    throw Error(path_ + "." + std::string(member) + ": expected " + typeName + ", found " + describe(graph_, v));
  return *p;
}

std::int32_t SaveSchema::View::int32(std::string_view member) const {
  return primitive(member, NrbfPrimitiveType::Int32, "Int32").asInt32();
}
float SaveSchema::View::single(std::string_view member) const {
  return primitive(member, NrbfPrimitiveType::Single, "Single").asSingle();
}
bool SaveSchema::View::boolean(std::string_view member) const {
  return primitive(member, NrbfPrimitiveType::Boolean, "Boolean").asBoolean();
}

NrbfString SaveSchema::View::string(std::string_view member) const {
  const NrbfValue& v = value(member);
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  if (const auto* s = std::get_if<NrbfString>(&v)) return *s;
  throw Error(path_ + "." + std::string(member) + ": expected a string, found " + describe(graph_, v));
}

void SaveSchema::readList(const NrbfGraph& graph, const NrbfValue& value, const NrbfClassInfo& element,
                          const std::string& path, const std::function<void(const View&)>& entry,
                          std::int32_t& capacity, std::int32_t& version) {
  const auto* ref = std::get_if<NrbfRef>(&value);
  if (!ref) throw Error(path + ": expected a list of " + element.name + ", found " + describe(graph, value));
  const NrbfObject& list = graph.objects[ref->object];
  if (list.kind != NrbfObject::Kind::Class || !isListName(list.classInfo->name, element.name) ||
      !(list.classInfo->systemClass || isSystemLibrary(list.classInfo->library)))
    throw Error(path + ": expected a list of " + element.name + ", found " + describe(graph, value));
  const auto& names = list.classInfo->memberNames;
  if (names.size() != 3) throw Error(path + ": list has " + std::to_string(names.size()) + " members, expected 3");
  const NrbfValue* items = nullptr;
  const NrbfPrimitive* size = nullptr;
  const NrbfPrimitive* ver = nullptr;
  for (std::size_t i = 0; i < 3; ++i) {
    const NrbfValue& v = graph.values[list.first + i];
    const auto* p = std::get_if<NrbfPrimitive>(&v);
    if (names[i] == "_items") items = &v;
    else if (names[i] == "_size" && p && p->type == NrbfPrimitiveType::Int32) size = p;
    else if (names[i] == "_version" && p && p->type == NrbfPrimitiveType::Int32) ver = p;
    else throw Error(path + ": list member " + names[i] + " is not expected or has the wrong type");
  }
  if (!items || !size || !ver) throw Error(path + ": list members _items, _size and _version are required");
  const auto* arrayRef = std::get_if<NrbfRef>(items);
  if (!arrayRef || graph.objects[arrayRef->object].kind != NrbfObject::Kind::Array)
    throw Error(path + "._items: expected an array, found " + describe(graph, *items));
  const NrbfObject& array = graph.objects[arrayRef->object];
  const NrbfMemberType& et = *array.elementType;
  const bool elementOk = (et.binaryType == NrbfBinaryType::Class && et.typeName == element.name &&
                          isGameLibrary(et.library)) ||
                         et.binaryType == NrbfBinaryType::Object;
  if (!elementOk) throw Error(path + "._items: array elements are not of class " + element.name);
  const std::int32_t n = size->asInt32();
  if (n < 0 || static_cast<std::uint32_t>(n) > array.count)
    throw Error(path + "._size " + std::to_string(n) + " does not fit its array of " + std::to_string(array.count));
  for (std::int32_t i = 0; i < n; ++i)
    entry(View(graph, graph.values[array.first + static_cast<std::uint32_t>(i)], element,
               path + "[" + std::to_string(i) + "]"));
  capacity = static_cast<std::int32_t>(array.count);
  version = ver->asInt32();
}

}  // namespace vg
