// The known classes of the two save files as NRBF class descriptions, and checked access
// to a read graph: every value is taken by member name and type, nothing by a stream's say-so.
#pragma once

#include <cstdint>
#include <functional>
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

  // A class object of the graph, checked to be `className` of the game's library with
  // exactly the members of `expected`. Accessors throw Error naming path and member.
  class View {
   public:
    View(const NrbfGraph& graph, const NrbfValue& object, const NrbfClassInfo& expected, std::string path);
    std::int32_t int32(std::string_view member) const;
    float single(std::string_view member) const;
    bool boolean(std::string_view member) const;
    NrbfString string(std::string_view member) const;
    const NrbfValue& value(std::string_view member) const;
    const std::string& path() const { return path_; }

   private:
    const NrbfPrimitive& primitive(std::string_view member, NrbfPrimitiveType type, const char* typeName) const;
    const NrbfGraph& graph_;
    const NrbfObject* object_ = nullptr;
    std::string path_;
  };

  // Walks a List<T> member: calls `entry` with a View of each of its `_size` entries and
  // reports the element array's length and `_version` through the out parameters.
  static void readList(const NrbfGraph& graph, const NrbfValue& value, const NrbfClassInfo& element,
                       const std::string& path, const std::function<void(const View&)>& entry,
                       std::int32_t& capacity, std::int32_t& version);
};

}  // namespace vg
