// The promotion list's classes as NRBF records; links keep their string identity.
#include "profile/PromoCodec.h"

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "profile/SaveSchema.h"

namespace vg {
namespace {

// Turns the promotion list into a graph of NRBF objects and writes it out, and reads such a stream
// back through checked views. Both directions draw on one set of class descriptions, so the member
// order given there is also the index order in which values are set and taken. Capacity and
// version travel with the entries and are given back to the rebuilt list. A stream that the reader
// refuses or that does not fit the schema comes back as an error text without a list.
constexpr const char* kEntry = "PromoDataSerializeableScript";

struct Schema {
  std::shared_ptr<const NrbfClassInfo> root = SaveSchema::classInfo(
      "PromoDataSrialized", {"PromoListList"}, {NrbfMemberType::ofSystemClass(SaveSchema::listTypeName(kEntry))});
  std::shared_ptr<const NrbfClassInfo> entry = SaveSchema::classInfo(
      kEntry, {"Id", "gameLink", "isPromoClicked"},
      {NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Int32), NrbfMemberType::ofString(),
       NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Boolean)});
  std::shared_ptr<const NrbfClassInfo> list = SaveSchema::listInfo(kEntry);
  std::shared_ptr<const NrbfMemberType> element = SaveSchema::elementType(kEntry);
  // Members are initialised in declaration order, so this must stay below root, entry and list,
  // and above the resolver that takes a copy of it.
  std::vector<std::shared_ptr<const NrbfClassInfo>> known = {root, entry, list};
  NrbfMemberTypeResolver resolver = SaveSchema::resolver(known);
};

const Schema& schema() {
  static const Schema s;
  return s;
}

}  // namespace

std::vector<std::uint8_t> PromoCodec::encode(const PromoDataSrialized& promos) {
  const Schema& s = schema();
  const auto& list = promos.PromoListList;
  NrbfGraph g;
  g.objects.reserve(3 + list.size());
  // One value for the root, three for the list, one per array slot and three per entry: 2 entries
  // with capacity 4 need 4 + 4 + 6 = 14.
  g.values.reserve(4 + static_cast<std::size_t>(list.capacity()) + list.size() * 3);
  // addClass takes an index into this order: 0 root, 1 list, 2 entry.
  g.classes = {s.root, s.list, s.entry};
  g.elementTypes = {s.element};
  g.strings.reserve(list.size());
  g.root = g.addClass(0);
  const std::uint32_t listIndex = g.addClass(1);
  // The array is as long as the capacity, not the size; the loop below fills only the first size
  // slots.
  const std::uint32_t array = g.addArray(0, static_cast<std::uint32_t>(list.capacity()));
  g.at(g.root, 0) = NrbfValue::ref(listIndex);
  g.at(listIndex, 0) = NrbfValue::ref(array);
  g.at(listIndex, 1) = NrbfValue::ofInt32(static_cast<std::int32_t>(list.size()));
  g.at(listIndex, 2) = NrbfValue::ofInt32(list.version());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint32_t entry = g.addClass(2);
    g.at(entry, 0) = NrbfValue::ofInt32(list[i].Id);
    g.at(entry, 1) = g.addString(list[i].gameLink);
    g.at(entry, 2) = NrbfValue::ofBoolean(list[i].isPromoClicked);
    g.at(array, static_cast<std::uint32_t>(i)) = NrbfValue::ref(entry);
  }
  return NrbfWriter::write(g);
}

PromoCodec::Decoded PromoCodec::decode(std::span<const std::uint8_t> bytes) {
  const Schema& s = schema();
  NrbfReadResult read = NrbfReader::read(bytes, s.resolver, {}, s.known);
  if (!read.ok()) return {std::nullopt, "not a readable MS-NRBF stream: " + read.error};
  try {
    SaveSchema::Decoder d(read.graph);
    const SaveSchema::View r = d.view(NrbfValue::ref(read.graph.root), *s.root, {"PromoDataSrialized"});
    const auto list = d.list(r.value(0), *s.entry, "PromoListList");
    std::vector<PromoDataSerializeableScript> entries;
    // The size was checked by the decoder to be non-negative and within the array, so the cast and
    // the indexing below hold.
    entries.reserve(static_cast<std::size_t>(list.size));
    for (std::int32_t i = 0; i < list.size; ++i) {
      const SaveSchema::View e = d.view(list.entries[i], *s.entry, {"PromoListList", i});
      entries.push_back({e.int32(0), e.string(1), e.boolean(2)});  // Id, gameLink, isPromoClicked
    }
    PromoDataSrialized promos;
    promos.PromoListList =
        NrbfList<PromoDataSerializeableScript>::fromStream(std::move(entries), list.capacity, list.version);
    return {std::move(promos), {}};
  } catch (const SaveSchema::Error& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace vg
