// The known classes of the two save files as NRBF class descriptions, and checked access
// to a read graph: every value is taken by member name and type, nothing by a stream's say-so.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"
#include "platform/nrbf/NrbfReader.h"

namespace vg {

class SaveSchema {
 public:
  // A mismatch between the stream and the known classes; the message names the member.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  static const std::string& gameLibrary();  // "Assembly-CSharp, Version=0.0.0.0, ..."
  static std::string listTypeName(std::string_view element);

  // Describes one of our classes: member names in file order with their types.
  static std::shared_ptr<const NrbfClassInfo> classInfo(std::string name, std::vector<std::string> names,
                                                        std::vector<NrbfMemberType> types);
  static std::shared_ptr<const NrbfClassInfo> listInfo(std::string_view element);
  static std::shared_ptr<const NrbfMemberType> elementType(std::string_view element);

  // Member types for streams that leave them out, for the known classes only.
  static NrbfMemberTypeResolver resolver(std::vector<std::shared_ptr<const NrbfClassInfo>> known);

  // Where a value sits, for messages ("CarsList[3]"); turned into text only on failure.
  struct Path {
    const char* name;
    std::int64_t index = -1;
    std::string text() const;
  };

  // A class object of the graph, checked to be the expected class of the game's library with
  // exactly its members (in any order). Members are taken by their index in the expected
  // class; accessors throw Error naming the path and member.
  class View {
   public:
    // Inline: a profile of hundreds of cars reads thousands of members.
    std::int32_t int32(std::size_t member) const {
      return primitive(member, NrbfPrimitiveType::Int32, "Int32").asInt32();
    }
    float single(std::size_t member) const { return primitive(member, NrbfPrimitiveType::Single, "Single").asSingle(); }
    bool boolean(std::size_t member) const {
      return primitive(member, NrbfPrimitiveType::Boolean, "Boolean").asBoolean();
    }
    NrbfString string(std::size_t member) const;
    const NrbfValue& value(std::size_t member) const { return values_[slots_[member]]; }

   private:
    friend class SaveSchema;
    NrbfPrimitive primitive(std::size_t member, NrbfPrimitiveType type, const char* typeName) const {
      const NrbfValue& v = value(member);
      if (!v.is(type)) [[unlikely]] wrong(member, typeName);
      return v.primitive();
    }
    [[noreturn]] void wrong(std::size_t member, const char* expected) const;
    const NrbfGraph* graph_ = nullptr;
    const NrbfValue* values_ = nullptr;  // the object's first value
    const NrbfClassInfo* expected_ = nullptr;
    const std::uint32_t* slots_ = nullptr;
    Path path_{""};
  };

  // Maps one read graph; remembers how each class record's members line up with ours.
  class Decoder {
   public:
    explicit Decoder(const NrbfGraph& graph) : graph_(graph) {}
    View view(const NrbfValue& object, const NrbfClassInfo& expected, Path path) {
      if (object.kind == NrbfValue::Kind::Ref) {  // entries of a list: the class checked last time
        const NrbfObject& o = graph_.objects[object.index];
        if (o.kind == NrbfObject::Kind::Class && o.info == lastInfo_ && &expected == lastExpected_) {
          View v;
          v.graph_ = &graph_;
          v.values_ = graph_.values.data() + o.first;
          v.expected_ = &expected;
          v.slots_ = lastSlots_;
          v.path_ = path;
          return v;
        }
      }
      return checkedView(object, expected, path);
    }
    // A List<T> member, checked: its entries (the first `_size` elements of its array, each
    // still to be viewed), the array's length and `_version`.
    struct List {
      const NrbfValue* entries;
      std::int32_t size;
      std::int32_t capacity;
      std::int32_t version;
    };
    List list(const NrbfValue& value, const NrbfClassInfo& element, const char* path);

   private:
    struct Mapping {
      const NrbfClassInfo* actual;
      const NrbfClassInfo* expected;
      std::vector<std::uint32_t> slots;
    };
    View checkedView(const NrbfValue& object, const NrbfClassInfo& expected, Path path);
    const std::uint32_t* slotsFor(const NrbfClassInfo& actual, const NrbfClassInfo& expected, const Path& path);
    const NrbfGraph& graph_;
    std::vector<Mapping> cache_;  // a moved Mapping keeps its slots' buffer, so slot pointers stay valid
    // The class last viewed, checked already: entries of a list are all of one class.
    std::uint32_t lastInfo_ = UINT32_MAX;
    const NrbfClassInfo* lastExpected_ = nullptr;
    const std::uint32_t* lastSlots_ = nullptr;
  };
};

}  // namespace vg
