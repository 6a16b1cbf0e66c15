// The promotion list's classes as NRBF records; links keep their string identity.
#include "profile/PromoCodec.h"

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "profile/SaveSchema.h"

namespace vg {
namespace {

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
  NrbfMemberTypeResolver resolver = SaveSchema::resolver({root, entry, list});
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
  g.values.reserve(4 + static_cast<std::size_t>(list.capacity()) + list.size() * 3);
  g.root = g.addClass(s.root);
  const std::uint32_t listIndex = g.addClass(s.list);
  const std::uint32_t array = g.addArray(s.element, static_cast<std::uint32_t>(list.capacity()));
  g.at(g.root, 0) = NrbfRef{listIndex};
  g.at(listIndex, 0) = NrbfRef{array};
  g.at(listIndex, 1) = NrbfPrimitive::ofInt32(static_cast<std::int32_t>(list.size()));
  g.at(listIndex, 2) = NrbfPrimitive::ofInt32(list.version());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint32_t entry = g.addClass(s.entry);
    g.at(entry, 0) = NrbfPrimitive::ofInt32(list[i].Id);
    if (list[i].gameLink) g.at(entry, 1) = list[i].gameLink;
    g.at(entry, 2) = NrbfPrimitive::ofBoolean(list[i].isPromoClicked);
    g.at(array, static_cast<std::uint32_t>(i)) = NrbfRef{entry};
  }
  return NrbfWriter::write(g);
}

PromoCodec::Decoded PromoCodec::decode(std::span<const std::uint8_t> bytes) {
  const Schema& s = schema();
  NrbfReadResult read = NrbfReader::read(bytes, s.resolver);
  if (!read.ok()) return {std::nullopt, "not a readable MS-NRBF stream: " + read.error};
  const NrbfGraph& g = read.graph;
  try {
    const SaveSchema::View r(g, NrbfRef{g.root}, *s.root, "PromoDataSrialized");
    std::vector<PromoDataSerializeableScript> entries;
    std::int32_t capacity = 0, version = 0;
    SaveSchema::readList(g, r.value("PromoListList"), *s.entry, "PromoListList", [&](const SaveSchema::View& e) {
      entries.push_back({e.int32("Id"), e.string("gameLink"), e.boolean("isPromoClicked")});
    }, capacity, version);
    PromoDataSrialized promos;
    promos.PromoListList = NrbfList<PromoDataSerializeableScript>::fromStream(std::move(entries), capacity, version);
    return {std::move(promos), {}};
  } catch (const SaveSchema::Error& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace vg
