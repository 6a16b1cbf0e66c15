// Known-class checks for the save files; accepts the equivalent forms other writers produce.
#include "profile/SaveSchema.h"

#include <algorithm>

namespace vg {
namespace {

// Builds the class descriptions that the codecs share and checks a read graph against them before
// values are handed out. A codec gives the resolver to the reader, then lets a Decoder view the
// root, take a list from one of its values and view each entry. Class and member names must match
// exactly, while the version parts of library names are ignored. A mismatch is thrown as Error
// with the path to the place. Views point into the graph and into the Decoder's slot tables, so
// both must outlive them.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kLibraryShort = "Assembly-CSharp";

// "Assembly-CSharp" alone, or with its version, culture and key parts.
bool isGameLibrary(std::string_view name) {
  return name == kLibraryShort || (name.starts_with(kLibraryShort) && name.size() > kLibraryShort.size() &&
                                   name[kLibraryShort.size()] == ',');
}

bool isSystemLibrary(std::string_view name) {
  // The core library is called mscorlib in .NET Framework and System.Private.CoreLib in later
  // .NET; comparing the prefix leaves the version open.
  return name.starts_with("mscorlib") || name.starts_with("System.Private.CoreLib");
}

// "System.Collections.Generic.List`1[[PlayerCar, Assembly-CSharp, ...]]", with or without the library part.
bool isListName(std::string_view name, std::string_view element) {
  if (!name.starts_with(kListPrefix) || !name.ends_with("]]")) return false;
  // The prefix ends in "[[", so a name that also ends in "]]" is at least two characters longer
  // and the length cannot wrap below zero.
  std::string_view inner = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
  if (inner == element) return true;
  // The rfind at position 0 is a starts-with test. It keeps a longer class name from matching: for
  // element PlayerCar, "PlayerCarOld, Assembly-CSharp" leaves "Old, ..." and is refused.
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
  switch (v.kind) {
    case NrbfValue::Kind::Null: return "null";
    case NrbfValue::Kind::Primitive: return primitiveName(v.type);
    case NrbfValue::Kind::String: return "a string";
    case NrbfValue::Kind::Ref: break;
  }
  const NrbfObject& o = graph.objects[v.index];
  return o.kind == NrbfObject::Kind::Array ? "an array" : "an object of class " + graph.classOf(o).name;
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

// The resolver relies on two things here: systemClass marks a list, and the first member's type
// name is the element name plus "[]".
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
  // The lambda owns shared pointers to the descriptions, so they live as long as the resolver
  // does.
  return [known = std::move(known)](const std::string& className, const std::vector<std::string>& names)
             -> std::optional<std::vector<NrbfMemberType>> {
    for (const auto& info : known) {
      const bool isList = info->systemClass;
      std::string_view element;
      if (isList) {
        element = std::string_view(info->memberTypes[0].typeName);
        element.remove_suffix(2);  // "[]"
      }
      // List names are compared with their library part left open, other classes by their exact
      // name.
      if (isList ? !isListName(className, element) : className != info->name) continue;
      std::vector<NrbfMemberType> types;
      for (const auto& name : names) {
        auto it = std::find(info->memberNames.begin(), info->memberNames.end(), name);
        // One unknown member gives up the whole class. Otherwise the types follow the order of the
        // requested names, not ours: "_size", "_items" gives Int32, then the array type.
        if (it == info->memberNames.end()) return std::nullopt;
        types.push_back(info->memberTypes[static_cast<std::size_t>(it - info->memberNames.begin())]);
      }
      return types;
    }
    return std::nullopt;
  };
}

std::string SaveSchema::Path::text() const {
  return index < 0 ? std::string(name) : std::string(name) + "[" + std::to_string(index) + "]";
}

// Gives a table from our member index to the position in the stream's class. If ours are Id,
// gameLink, isPromoClicked and the stream has isPromoClicked, Id, gameLink, the table is 1, 2, 0.
// Tables are cached by the addresses of both descriptions, so these must stay in place while the
// Decoder is in use.
const std::uint32_t* SaveSchema::Decoder::slotsFor(const NrbfClassInfo& actual, const NrbfClassInfo& expected,
                                                   const Path& path) {
  for (const Mapping& m : cache_)
    if (m.actual == &actual && m.expected == &expected) return m.slots.data();
  // With equal counts and distinct expected names, finding every expected name below also rules
  // out extra members.
  if (actual.memberNames.size() != expected.memberNames.size())
    throw Error(path.text() + ": class " + expected.name + " has " + std::to_string(actual.memberNames.size()) +
                " members, expected " + std::to_string(expected.memberNames.size()));
  Mapping m{&actual, &expected, {}};
  m.slots.reserve(expected.memberNames.size());
  if (&actual == &expected || actual.memberNames == expected.memberNames) {  // the usual case: the same order
    for (std::uint32_t i = 0; i < expected.memberNames.size(); ++i) m.slots.push_back(i);
    cache_.push_back(std::move(m));
    return cache_.back().slots.data();
  }
  for (const auto& name : expected.memberNames) {
    auto it = std::find(actual.memberNames.begin(), actual.memberNames.end(), name);
    if (it == actual.memberNames.end()) throw Error(path.text() + ": member " + name + " is missing");
    m.slots.push_back(static_cast<std::uint32_t>(it - actual.memberNames.begin()));
  }
  cache_.push_back(std::move(m));
  return cache_.back().slots.data();
}

SaveSchema::View SaveSchema::Decoder::checkedView(const NrbfValue& object, const NrbfClassInfo& expected, Path path) {
  const NrbfObject* o = object.kind == NrbfValue::Kind::Ref ? &graph_.objects[object.index] : nullptr;
  View v;
  v.graph_ = &graph_;
  v.expected_ = &expected;
  v.path_ = path;
  const NrbfClassInfo* info = o && o->kind == NrbfObject::Kind::Class ? &graph_.classOf(*o) : nullptr;
  // Null, primitives, strings and arrays all leave info null and are refused here along with
  // objects of other classes.
  if (!info || info->name != expected.name)
    throw Error(path.text() + ": expected an object of class " + expected.name + ", found " + describe(graph_, object));
  if (info->systemClass || !isGameLibrary(info->library))
    throw Error(path.text() + ": class " + expected.name + " comes from library \"" + info->library + "\"");
  v.values_ = graph_.values.data() + o->first;
  v.slots_ = slotsFor(*info, expected, path);
  // Remembered only after all checks have passed, because view() skips them for the next object
  // with the same class record and expected class.
  lastInfo_ = o->info;
  lastExpected_ = &expected;
  lastSlots_ = v.slots_;
  return v;
}

void SaveSchema::View::wrong(std::size_t member, const char* expected) const {
  throw Error(path_.text() + "." + expected_->memberNames[member] + ": expected " + expected + ", found " +
              describe(*graph_, value(member)));
}


NrbfString SaveSchema::View::string(std::size_t member) const {
  const NrbfValue& v = value(member);
  // An absent string is a valid value and stays null, whereas the primitive accessors refuse null.
  if (v.isNull()) return nullptr;
  if (v.kind == NrbfValue::Kind::String) return graph_->stringOf(v);
  // wrong() never returns, so no return statement is needed after it.
  wrong(member, "a string");
}

SaveSchema::Decoder::List SaveSchema::Decoder::list(const NrbfValue& value, const NrbfClassInfo& element,
                                                    const char* path) {
  const NrbfGraph& graph = graph_;
  const std::string_view where = path;
  // It throws each time, and the code after each check depends on that: the pointers and indexes
  // used there are valid only if the check passed.
  auto fail = [&](const std::string& what) -> void { throw Error(std::string(where) + what); };
  if (value.kind != NrbfValue::Kind::Ref) fail(": expected a list of " + element.name + ", found " + describe(graph, value));
  const NrbfObject& list = graph.objects[value.index];
  const NrbfClassInfo* info = list.kind == NrbfObject::Kind::Class ? &graph.classOf(list) : nullptr;
  // The list may be stored as a system class or as a class that names a core library.
  if (!info || !isListName(info->name, element.name) || !(info->systemClass || isSystemLibrary(info->library)))
    fail(": expected a list of " + element.name + ", found " + describe(graph, value));
  const auto& names = info->memberNames;
  if (names.size() != 3) fail(": list has " + std::to_string(names.size()) + " members, expected 3");
  const NrbfValue* items = nullptr;
  const NrbfValue* size = nullptr;
  const NrbfValue* ver = nullptr;
  for (std::size_t i = 0; i < 3; ++i) {
    const NrbfValue& v = graph.values[list.first + i];
    if (names[i] == "_items") items = &v;
    else if (names[i] == "_size" && v.is(NrbfPrimitiveType::Int32)) size = &v;
    else if (names[i] == "_version" && v.is(NrbfPrimitiveType::Int32)) ver = &v;
    else fail(": list member " + names[i] + " is not expected or has the wrong type");
  }
  // Three members were seen, but a repeated name would leave another one unset: "_items",
  // "_items", "_size" ends here with no version.
  if (!items || !size || !ver) fail(": list members _items, _size and _version are required");
  if (items->kind != NrbfValue::Kind::Ref || graph.objects[items->index].kind != NrbfObject::Kind::Array)
    fail("._items: expected an array, found " + describe(graph, *items));
  const NrbfObject& array = graph.objects[items->index];
  const NrbfMemberType& et = graph.elementTypeOf(array);
  // An array declared as plain objects is accepted too, since each entry's class is still checked
  // when it is viewed.
  const bool elementOk = (et.binaryType == NrbfBinaryType::Class && et.typeName == element.name &&
                          isGameLibrary(et.library)) ||
                         et.binaryType == NrbfBinaryType::Object;
  if (!elementOk) fail("._items: array elements are not of class " + element.name);
  const std::int32_t n = size->primitive().asInt32();
  // The array may be longer than the list but not shorter: size 3 fits an array of 4, size 5 does
  // not.
  if (n < 0 || static_cast<std::uint32_t>(n) > array.count)
    fail("._size " + std::to_string(n) + " does not fit its array of " + std::to_string(array.count));
  // The entries are a pointer into the graph's values, not a copy, so the graph must stay
  // unchanged while they are read.
  return {graph.values.data() + array.first, n, static_cast<std::int32_t>(array.count), ver->primitive().asInt32()};
}

}  // namespace vg
