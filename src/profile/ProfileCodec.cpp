// The profile's classes as NRBF records, in the member order of the save file.
#include "profile/ProfileCodec.h"

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "profile/ProfileTemplates.h"
#include "profile/SaveSchema.h"

namespace vg {
namespace {

// Member positions in the classes below, for checked access by index.
namespace root {
// Turns a profile into NRBF bytes and back along two paths. encode and decode first try the
// templates held by the shared Schema and take the general path when those return nothing. The
// general path goes through an object graph in which a list is a list object, an element array and
// one object per entry. Both paths rest on the class descriptions in Schema, so the member order
// there, the positions in these enums and the plain indexes in encodeGeneral have to change
// together.
enum : std::size_t {
  PlayerGold, PlayerCash, Rank, xpoints, CarsList, envioronmentList, CurrentSelectedVehicle, LastUnlockedVehicle,
  CurrentMode, CurrentEnvironment, SelectedControl, isSoundOn, isPromoClicked, currentSelectLevel, isRateUSDone,
  LastUnlockedLevel, BestTime, isNotFirstTime, SensivityValue, isHighQuality
};
}
namespace car {
// The same order as the names in Schema::car and the v[0] to v[9] of encodeGeneral; a position
// moved in one place alone would read one member as another.
enum : std::size_t { ID, UnlockPrice, UpgradePrice, UpgradeLevel, Speed, Acceleration, Control, N2O, isLocked, isFullyUpgraded };
}
namespace env {
enum : std::size_t { ID, UnlockPrice, isLocked };
}

NrbfMemberType i32() { return NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Int32); }
NrbfMemberType f32() { return NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Single); }
NrbfMemberType boolean() { return NrbfMemberType::ofPrimitive(NrbfPrimitiveType::Boolean); }

// Members are initialised in the order they are declared, so the class descriptions and element
// types must stay above known, resolver and templates, which are built from them.
struct Schema {
  std::shared_ptr<const NrbfClassInfo> root = SaveSchema::classInfo(
      "PlayerDataSerializeable",
      {"PlayerGold", "PlayerCash", "Rank", "xpoints", "CarsList", "envioronmentList", "CurrentSelectedVehicle",
       "LastUnlockedVehicle", "CurrentMode", "CurrentEnvironment", "SelectedControl", "isSoundOn", "isPromoClicked",
       "currentSelectLevel", "isRateUSDone", "LastUnlockedLevel", "BestTime", "isNotFirstTime", "SensivityValue",
       "isHighQuality"},
      {i32(), i32(), i32(), i32(), NrbfMemberType::ofSystemClass(SaveSchema::listTypeName("PlayerCar")),
       NrbfMemberType::ofSystemClass(SaveSchema::listTypeName("PlayerEnvironment")), i32(), i32(), i32(), i32(),
       i32(), boolean(), boolean(), i32(), boolean(), i32(), f32(), boolean(), f32(), boolean()});
  std::shared_ptr<const NrbfClassInfo> car = SaveSchema::classInfo(
      "PlayerCar",
      {"ID", "UnlockPrice", "UpgradePrice", "UpgradeLevel", "Speed", "Acceleration", "Control", "N2O", "isLocked",
       "isFullyUpgraded"},
      {i32(), i32(), i32(), i32(), f32(), f32(), f32(), f32(), boolean(), boolean()});
  std::shared_ptr<const NrbfClassInfo> environment =
      SaveSchema::classInfo("PlayerEnvironment", {"ID", "UnlockPrice", "isLocked"}, {i32(), i32(), boolean()});
  std::shared_ptr<const NrbfClassInfo> carList = SaveSchema::listInfo("PlayerCar");
  std::shared_ptr<const NrbfClassInfo> environmentList = SaveSchema::listInfo("PlayerEnvironment");
  std::shared_ptr<const NrbfMemberType> carElement = SaveSchema::elementType("PlayerCar");
  std::shared_ptr<const NrbfMemberType> environmentElement = SaveSchema::elementType("PlayerEnvironment");
  // Used twice: to build the resolver, and again by decodeGeneral, which hands the same
  // descriptions to the reader.
  std::vector<std::shared_ptr<const NrbfClassInfo>> known = {root, car, environment, carList, environmentList};
  NrbfMemberTypeResolver resolver = SaveSchema::resolver(known);
  ProfileTemplates templates{{*root, *car, *environment, *carList, *environmentList, *carElement, *environmentElement,
                              SaveSchema::gameLibrary()}};
};

// Built on the first call and then shared by every encode and decode; C++ runs the initialisation
// of a local static once, even with several threads.
const Schema& schema() {
  static const Schema s;
  return s;
}

NrbfValue I(std::int32_t v) { return NrbfValue::ofInt32(v); }
NrbfValue F(float v) { return NrbfValue::ofSingle(v); }
NrbfValue B(bool v) { return NrbfValue::ofBoolean(v); }

// Adds a list object, its element array and one object per entry; returns the list's index.
template <typename T, typename Fill>
std::uint32_t addList(NrbfGraph& g, const NrbfList<T>& list, std::uint32_t listInfo, std::uint32_t element,
                      std::uint32_t entryInfo, Fill fill) {
  const std::uint32_t listIndex = g.addClass(listInfo);
  // The array is as long as the list's capacity, not its size. With 5 cars in a capacity of 8, the
  // loop below sets slots 0 to 4 and leaves 5 to 7 as addArray made them.
  const std::uint32_t array = g.addArray(element, static_cast<std::uint32_t>(list.capacity()));
  g.at(listIndex, 0) = NrbfValue::ref(array);
  // Slots 1 and 2 hold the count of used entries and the list's version, which decodeGeneral takes
  // back through d.list.
  g.at(listIndex, 1) = I(static_cast<std::int32_t>(list.size()));
  g.at(listIndex, 2) = I(list.version());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint32_t entry = g.addClass(entryInfo);
    // The address is taken anew for each entry, after addClass, because adding an object can grow
    // g.values and move its contents.
    fill(&g.values[g.objects[entry].first], list[i]);
    g.at(array, static_cast<std::uint32_t>(i)) = NrbfValue::ref(entry);
  }
  return listIndex;
}

}  // namespace

std::vector<std::uint8_t> ProfileCodec::encode(const PlayerDataSerializeable& profile) {
  // The templates return nothing when a list's capacity is above the reader's array limit; the
  // general writer then takes the profile.
  if (auto bytes = schema().templates.encode(profile)) return std::move(*bytes);
  return encodeGeneral(profile);
}

ProfileCodec::Decoded ProfileCodec::decode(std::span<const std::uint8_t> bytes) {
  // A refusal here is no error yet, only a sign that the bytes differ from the template layout.
  // The general reader decides whether they hold a profile and supplies the reason if not.
  if (auto profile = schema().templates.decode(bytes)) return {std::move(profile), {}};
  return decodeGeneral(bytes);
}

std::optional<std::vector<std::uint8_t>> ProfileCodec::encodeTemplates(const PlayerDataSerializeable& profile) {
  return schema().templates.encode(profile);
}

std::optional<PlayerDataSerializeable> ProfileCodec::decodeTemplates(std::span<const std::uint8_t> bytes) {
  return schema().templates.decode(bytes);
}

std::vector<std::uint8_t> ProfileCodec::encodeGeneral(const PlayerDataSerializeable& p) {
  const Schema& s = schema();
  NrbfGraph g;
  // The 5 are the root, the two lists and their two arrays; each car and environment adds one
  // object.
  g.objects.reserve(5 + p.CarsList.size() + p.envioronmentList.size());
  // The 26 are the root's 20 members and 3 for each list object. For 5 cars in a capacity of 8 and
  // 3 environments in a capacity of 4 this gives 26 + 8 + 50 + 4 + 9 = 97 values.
  g.values.reserve(26 + static_cast<std::size_t>(p.CarsList.capacity()) + p.CarsList.size() * 10 +
                   static_cast<std::size_t>(p.envioronmentList.capacity()) + p.envioronmentList.size() * 3);
  // The positions here are the class numbers passed below: 0 for the root, 1 and 2 for the lists,
  // 3 for a car and 4 for an environment. Element types are numbered apart, 0 for cars and 1 for
  // environments.
  g.classes = {s.root, s.carList, s.environmentList, s.car, s.environment};
  g.elementTypes = {s.carElement, s.environmentElement};
  g.root = g.addClass(0);
  const std::uint32_t cars = addList(g, p.CarsList, 1, 0, 3, [](NrbfValue* v, const PlayerCar& c) {
    v[0] = I(c.ID); v[1] = I(c.UnlockPrice); v[2] = I(c.UpgradePrice); v[3] = I(c.UpgradeLevel);
    v[4] = F(c.Speed); v[5] = F(c.Acceleration); v[6] = F(c.Control); v[7] = F(c.N2O);
    v[8] = B(c.isLocked); v[9] = B(c.isFullyUpgraded);
  });
  const std::uint32_t environments = addList(g, p.envioronmentList, 2, 1, 4, [](NrbfValue* v, const PlayerEnvironment& e) {
    v[0] = I(e.ID); v[1] = I(e.UnlockPrice); v[2] = B(e.isLocked);
  });
  // Filled last, since members 4 and 5 need the list indexes, and the pointer is taken only once
  // no more objects will be added.
  NrbfValue* v = &g.values[g.objects[g.root].first];
  v[0] = I(p.PlayerGold); v[1] = I(p.PlayerCash); v[2] = I(p.Rank); v[3] = I(p.xpoints);
  v[4] = NrbfValue::ref(cars); v[5] = NrbfValue::ref(environments);
  v[6] = I(p.CurrentSelectedVehicle); v[7] = I(p.LastUnlockedVehicle); v[8] = I(p.CurrentMode);
  v[9] = I(p.CurrentEnvironment); v[10] = I(p.SelectedControl); v[11] = B(p.isSoundOn); v[12] = B(p.isPromoClicked);
  v[13] = I(p.currentSelectLevel); v[14] = B(p.isRateUSDone); v[15] = I(p.LastUnlockedLevel); v[16] = F(p.BestTime);
  v[17] = B(p.isNotFirstTime); v[18] = F(p.SensivityValue); v[19] = B(p.isHighQuality);
  return NrbfWriter::write(g);
}

ProfileCodec::Decoded ProfileCodec::decodeGeneral(std::span<const std::uint8_t> bytes) {
  const Schema& s = schema();
  NrbfReadResult read = NrbfReader::read(bytes, s.resolver, {}, s.known);
  if (!read.ok()) return {std::nullopt, "not a readable MS-NRBF stream: " + read.error};
  // A SaveSchema::Error thrown while the members are read becomes the error text with an empty
  // profile, so a half-filled record is not returned.
  try {
    SaveSchema::Decoder d(read.graph);
    const SaveSchema::View r = d.view(NrbfValue::ref(read.graph.root), *s.root, {"PlayerDataSerializeable"});
    PlayerDataSerializeable p;
    p.PlayerGold = r.int32(root::PlayerGold);
    p.PlayerCash = r.int32(root::PlayerCash);
    p.Rank = r.int32(root::Rank);
    p.xpoints = r.int32(root::xpoints);
    const auto cars = d.list(r.value(root::CarsList), *s.car, "CarsList");
    std::vector<PlayerCar> carEntries;
    carEntries.reserve(static_cast<std::size_t>(cars.size));
    // Goes up to size and not capacity: the slots after the last used entry hold no car.
    for (std::int32_t i = 0; i < cars.size; ++i) {
      const SaveSchema::View c = d.view(cars.entries[i], *s.car, {"CarsList", i});
      carEntries.push_back({c.int32(car::ID), c.int32(car::UnlockPrice), c.int32(car::UpgradePrice),
                            c.int32(car::UpgradeLevel), c.single(car::Speed), c.single(car::Acceleration),
                            c.single(car::Control), c.single(car::N2O), c.boolean(car::isLocked),
                            c.boolean(car::isFullyUpgraded)});
    }
    // Capacity and version travel with the entries because both are written out again by the next
    // encode.
    p.CarsList = NrbfList<PlayerCar>::fromStream(std::move(carEntries), cars.capacity, cars.version);
    const auto envs = d.list(r.value(root::envioronmentList), *s.environment, "envioronmentList");
    std::vector<PlayerEnvironment> envEntries;
    envEntries.reserve(static_cast<std::size_t>(envs.size));
    for (std::int32_t i = 0; i < envs.size; ++i) {
      const SaveSchema::View e = d.view(envs.entries[i], *s.environment, {"envioronmentList", i});
      envEntries.push_back({e.int32(env::ID), e.int32(env::UnlockPrice), e.boolean(env::isLocked)});
    }
    // The environments follow the cars' pattern, with their own capacity and version.
    p.envioronmentList = NrbfList<PlayerEnvironment>::fromStream(std::move(envEntries), envs.capacity, envs.version);
    p.CurrentSelectedVehicle = r.int32(root::CurrentSelectedVehicle);
    p.LastUnlockedVehicle = r.int32(root::LastUnlockedVehicle);
    p.CurrentMode = r.int32(root::CurrentMode);
    p.CurrentEnvironment = r.int32(root::CurrentEnvironment);
    p.SelectedControl = r.int32(root::SelectedControl);
    p.isSoundOn = r.boolean(root::isSoundOn);
    p.isPromoClicked = r.boolean(root::isPromoClicked);
    p.currentSelectLevel = r.int32(root::currentSelectLevel);
    p.isRateUSDone = r.boolean(root::isRateUSDone);
    p.LastUnlockedLevel = r.int32(root::LastUnlockedLevel);
    p.BestTime = r.single(root::BestTime);
    p.isNotFirstTime = r.boolean(root::isNotFirstTime);
    p.SensivityValue = r.single(root::SensivityValue);
    p.isHighQuality = r.boolean(root::isHighQuality);
    return {std::move(p), {}};
  } catch (const SaveSchema::Error& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace vg
