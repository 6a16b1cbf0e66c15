// Ids follow the writer's numbering for a profile: root 1, library 2, the lists 3 and 4, their
// arrays 5 and 6, then the cars from 7 and the environments after them. Each class record is
// written in full once and later entries point at it (ClassWithId).
#include "profile/ProfileTemplates.h"

#include <cstring>
#include <tuple>
#include <utility>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfRecordBytes.h"
#include "platform/nrbf/NrbfRecordType.h"

namespace vg {
namespace {

// Writes and reads a profile as one fixed run of bytes, with no object graph in between. The
// constructor prepares the constant stretches: header, class records and array records. encode
// copies them in order and puts the values between them; decode walks the same order, compares the
// constant stretches and picks the values out. Both return nothing when the data does not fit this
// layout, which leaves it to the caller's general path. The sizes below serve both directions, so
// a change to a member touches them, encode and decode alike.
constexpr std::int32_t kRoot = 1, kLibrary = 2, kCarList = 3, kEnvList = 4, kCarArray = 5, kEnvArray = 6, kFirstEntry = 7;
// 11 Int32, 2 Single and 5 Boolean values make 44 + 8 + 5 = 57 bytes, and the two references add
// 10.
constexpr std::size_t kRootValues = 67;  // 18 inline primitives and the two list references
constexpr std::size_t kCarValues = 34;   // 4 Int32, 4 Single, 2 Boolean
constexpr std::size_t kEnvValues = 9;    // 2 Int32, 1 Boolean
// One byte for the record type and four for the id it refers to.
constexpr std::size_t kReference = 5;    // MemberReference
// One type byte, the entry's own id and the id of the entry whose class record it shares: 1 + 4 +
// 4.
constexpr std::size_t kClassWithId = 9;

// Two MemberReference records with ids 3 and 4, lowest byte first; they stand in the root where
// CarsList and envioronmentList belong.
constexpr std::uint8_t kListRefs[10] = {0x09, kCarList, 0, 0, 0, 0x09, kEnvList, 0, 0, 0};

// Returns the position after the copied bytes, so calls chain. Nothing checks the room left:
// encode must have sized the buffer for every put.
std::uint8_t* put(std::uint8_t* o, const std::vector<std::uint8_t>& bytes) {
  std::memcpy(o, bytes.data(), bytes.size());
  return o + bytes.size();
}
template <typename T>
std::uint8_t* put(std::uint8_t* o, T v) {
  // Copies the value as it lies in memory, which matches the format on a little-endian machine.
  // The argument's type sets the width, so Booleans go through put<std::uint8_t> to take one byte.
  std::memcpy(o, &v, sizeof v);
  return o + sizeof v;
}
std::uint8_t* putRecord(std::uint8_t* o, NrbfRecordType type, std::int32_t id) {
  *o++ = static_cast<std::uint8_t>(type);
  return put(o, id);
}

// Copies instead of casting the pointer, since values lie at unaligned offsets, such as the Int32
// at q + 22 in decode. The caller must know that the bytes are there.
template <typename T>
T get(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A Boolean byte; `bad` collects anything but 0 and 1, which the general reader refuses.
bool getBool(const std::uint8_t* p, std::uint8_t& bad) {
  // Keeps every bit but the lowest: 0 and 1 add nothing, 2 and 3 both add 2. One test of bad after
  // many reads then covers them all.
  bad |= static_cast<std::uint8_t>(*p & ~1u);
  return *p != 0;
}

// Reads t.size() bytes from p, so the caller checks the remaining length first.
bool same(const std::uint8_t* p, const std::vector<std::uint8_t>& t) { return std::memcmp(p, t.data(), t.size()) == 0; }

bool isRecord(const std::uint8_t* p, NrbfRecordType type, std::int32_t id) {
  return p[0] == static_cast<std::uint8_t>(type) && get<std::int32_t>(p + 1) == id;
}

std::size_t entriesSize(std::size_t count, std::size_t firstRecord, std::size_t values) {
  // The first entry brings the full class record, later ones the 9-byte form. Three cars take
  // firstRecord + 34 + 2 * 43 = firstRecord + 120 bytes. The test for 0 keeps count - 1 from
  // wrapping around.
  return count == 0 ? 0 : firstRecord + values + (count - 1) * (kClassWithId + values);
}

}  // namespace

ProfileTemplates::ProfileTemplates(const Classes& c) {
  head_ = NrbfRecordBytes::header(kRoot);
  const auto library = NrbfRecordBytes::library(kLibrary, c.library);
  const auto root = NrbfRecordBytes::classRecord(c.root, kRoot, kLibrary);
  head_.insert(head_.end(), library.begin(), library.end());
  head_.insert(head_.end(), root.begin(), root.end());
  carList_ = NrbfRecordBytes::classRecord(c.carList, kCarList, kLibrary);
  envList_ = NrbfRecordBytes::classRecord(c.environmentList, kEnvList, kLibrary);
  // Each list template ends with the reference to its array, the list's first member; size and
  // version vary and follow as 8 bytes outside the template.
  for (auto [list, array] : {std::pair{&carList_, kCarArray}, std::pair{&envList_, kEnvArray}}) {
    list->push_back(static_cast<std::uint8_t>(NrbfRecordType::MemberReference));
    NrbfRecordBytes::appendI32(*list, array);
  }
  // The length 0 is a placeholder: encode writes the capacity over it, and decode leaves those 4
  // bytes out of its comparison.
  carArray_ = NrbfRecordBytes::arrayRecord(kCarArray, 0, c.carElement, kLibrary);
  envArray_ = NrbfRecordBytes::arrayRecord(kEnvArray, 0, c.environmentElement, kLibrary);
  carRecord_ = NrbfRecordBytes::classRecord(c.car, kFirstEntry, kLibrary);
  // The first environment's id depends on the number of cars, so 0 holds its place here. The first
  // car is always 7, which lets carRecord_ be complete.
  envRecord_ = NrbfRecordBytes::classRecord(c.environment, 0, kLibrary);
}

std::optional<std::vector<std::uint8_t>> ProfileTemplates::encode(const PlayerDataSerializeable& p) const {
  const auto& cars = p.CarsList;
  const auto& envs = p.envioronmentList;
  const std::uint32_t limit = NrbfReadLimits{}.maxArrayLength;
  // decode refuses arrays above the same limit, so such a profile is not written from the
  // templates.
  if (static_cast<std::uint32_t>(cars.capacity()) > limit || static_cast<std::uint32_t>(envs.capacity()) > limit)
    return std::nullopt;
  const auto n = static_cast<std::uint32_t>(cars.size());
  const auto m = static_cast<std::uint32_t>(envs.size());
  const std::uint32_t carNulls = static_cast<std::uint32_t>(cars.capacity()) - n;
  const std::uint32_t envNulls = static_cast<std::uint32_t>(envs.capacity()) - m;
  // The exact length, with 8 bytes for each list's size and version and 1 for the closing
  // MessageEnd. Each term answers to a write below; one that is too small would let put run past
  // the buffer.
  const std::size_t size = head_.size() + kRootValues + carList_.size() + 8 + envList_.size() + 8 + carArray_.size() +
                           kReference * n + NrbfRecordBytes::nullsSize(carNulls) + envArray_.size() + kReference * m +
                           NrbfRecordBytes::nullsSize(envNulls) + entriesSize(n, carRecord_.size(), kCarValues) +
                           entriesSize(m, envRecord_.size(), kEnvValues) + 1;
  std::vector<std::uint8_t> out(size);
  std::uint8_t* o = put(out.data(), head_);
  o = put(o, p.PlayerGold);
  o = put(o, p.PlayerCash);
  o = put(o, p.Rank);
  o = put(o, p.xpoints);
  std::memcpy(o, kListRefs, sizeof kListRefs);
  o += sizeof kListRefs;
  o = put(o, p.CurrentSelectedVehicle);
  o = put(o, p.LastUnlockedVehicle);
  o = put(o, p.CurrentMode);
  o = put(o, p.CurrentEnvironment);
  o = put(o, p.SelectedControl);
  o = put<std::uint8_t>(o, p.isSoundOn);
  o = put<std::uint8_t>(o, p.isPromoClicked);
  o = put(o, p.currentSelectLevel);
  o = put<std::uint8_t>(o, p.isRateUSDone);
  o = put(o, p.LastUnlockedLevel);
  o = put(o, p.BestTime);
  o = put<std::uint8_t>(o, p.isNotFirstTime);
  o = put(o, p.SensivityValue);
  o = put<std::uint8_t>(o, p.isHighQuality);

  o = put(o, carList_);
  o = put(o, static_cast<std::int32_t>(n));
  o = put(o, cars.version());
  o = put(o, envList_);
  o = put(o, static_cast<std::int32_t>(m));
  o = put(o, envs.version());

  // With 5 cars the cars hold ids 7 to 11 and the environments start at 12.
  const std::int32_t firstEnv = kFirstEntry + static_cast<std::int32_t>(n);
  for (auto [array, capacity, first, count, nulls] :
       {std::tuple{&carArray_, cars.capacity(), kFirstEntry, n, carNulls},
        std::tuple{&envArray_, envs.capacity(), firstEnv, m, envNulls}}) {
    std::uint8_t* start = o;
    o = put(o, *array);
    // Replaces the template's length of 0 with the capacity; the references and the nulls together
    // then fill that many slots.
    std::memcpy(start + NrbfRecordBytes::kArrayLengthOffset, &capacity, 4);
    for (std::uint32_t i = 0; i < count; ++i)
      o = putRecord(o, NrbfRecordType::MemberReference, first + static_cast<std::int32_t>(i));
    o = NrbfRecordBytes::putNulls(o, nulls);
  }

  for (std::uint32_t i = 0; i < n; ++i) {
    const PlayerCar& c = cars[i];
    // Only the first car carries the class record. The third, for example, is written as
    // ClassWithId with its own id 9 and a pointer to 7.
    if (i == 0) o = put(o, carRecord_);
    else o = put(putRecord(o, NrbfRecordType::ClassWithId, kFirstEntry + static_cast<std::int32_t>(i)), kFirstEntry);
    o = put(o, c.ID);
    o = put(o, c.UnlockPrice);
    o = put(o, c.UpgradePrice);
    o = put(o, c.UpgradeLevel);
    o = put(o, c.Speed);
    o = put(o, c.Acceleration);
    o = put(o, c.Control);
    o = put(o, c.N2O);
    o = put<std::uint8_t>(o, c.isLocked);
    o = put<std::uint8_t>(o, c.isFullyUpgraded);
  }
  for (std::uint32_t i = 0; i < m; ++i) {
    const PlayerEnvironment& e = envs[i];
    if (i == 0) {
      std::uint8_t* start = o;
      o = put(o, envRecord_);
      // Puts the real id over the placeholder, in the 4 bytes after the record type.
      std::memcpy(start + 1, &firstEnv, 4);
    } else {
      o = put(putRecord(o, NrbfRecordType::ClassWithId, firstEnv + static_cast<std::int32_t>(i)), firstEnv);
    }
    o = put(o, e.ID);
    o = put(o, e.UnlockPrice);
    o = put<std::uint8_t>(o, e.isLocked);
  }
  *o = static_cast<std::uint8_t>(NrbfRecordType::MessageEnd);
  return out;
}

std::optional<PlayerDataSerializeable> ProfileTemplates::decode(std::span<const std::uint8_t> bytes) const {
  const NrbfReadLimits limits;
  if (bytes.size() > limits.maxInputBytes) return std::nullopt;
  const std::uint8_t* q = bytes.data();
  const std::uint8_t* const end = q + bytes.size();
  // Compares the bytes left instead of moving q ahead, so no pointer past the end is formed.
  auto has = [&](std::size_t n) { return static_cast<std::size_t>(end - q) >= n; };
  std::uint8_t bad = 0;
  PlayerDataSerializeable p;

  // One length check covers everything up to the environment list's version, so the reads before
  // the arrays need no further one.
  const std::size_t fixed = head_.size() + kRootValues + carList_.size() + 8 + envList_.size() + 8;
  if (!has(fixed) || !same(q, head_)) return std::nullopt;
  q += head_.size();
  p.PlayerGold = get<std::int32_t>(q);
  p.PlayerCash = get<std::int32_t>(q + 4);
  p.Rank = get<std::int32_t>(q + 8);
  p.xpoints = get<std::int32_t>(q + 12);
  if (std::memcmp(q + 16, kListRefs, sizeof kListRefs) != 0) return std::nullopt;
  q += 16 + sizeof kListRefs;
  p.CurrentSelectedVehicle = get<std::int32_t>(q);
  p.LastUnlockedVehicle = get<std::int32_t>(q + 4);
  p.CurrentMode = get<std::int32_t>(q + 8);
  p.CurrentEnvironment = get<std::int32_t>(q + 12);
  p.SelectedControl = get<std::int32_t>(q + 16);
  p.isSoundOn = getBool(q + 20, bad);
  p.isPromoClicked = getBool(q + 21, bad);
  p.currentSelectLevel = get<std::int32_t>(q + 22);
  p.isRateUSDone = getBool(q + 26, bad);
  p.LastUnlockedLevel = get<std::int32_t>(q + 27);
  p.BestTime = get<float>(q + 31);
  p.isNotFirstTime = getBool(q + 35, bad);
  p.SensivityValue = get<float>(q + 36);
  p.isHighQuality = getBool(q + 40, bad);
  // Skips the 41 bytes read since the references: 67 - 16 - 10, the last of them the Boolean at q
  // + 40.
  q += kRootValues - 16 - sizeof kListRefs;

  if (!same(q, carList_)) return std::nullopt;
  q += carList_.size();
  const std::int32_t n = get<std::int32_t>(q);
  const std::int32_t carVersion = get<std::int32_t>(q + 4);
  q += 8;
  if (!same(q, envList_)) return std::nullopt;
  q += envList_.size();
  const std::int32_t m = get<std::int32_t>(q);
  const std::int32_t envVersion = get<std::int32_t>(q + 4);
  q += 8;
  const auto limit = static_cast<std::int32_t>(limits.maxArrayLength);
  // The counts come straight from the bytes, so they are checked before ids, lengths and
  // allocations are worked out from them.
  if (bad || n < 0 || m < 0 || n > limit || m > limit) return std::nullopt;

  // The element arrays: their lengths, one reference per entry with the expected id, the nulls.
  std::int32_t capacity[2] = {0, 0};
  const std::int32_t firstEnv = kFirstEntry + n;
  for (int a = 0; a < 2; ++a) {
    const std::vector<std::uint8_t>& array = a == 0 ? carArray_ : envArray_;
    const std::int32_t count = a == 0 ? n : m;
    const std::int32_t first = a == 0 ? kFirstEntry : firstEnv;
    constexpr std::size_t at = NrbfRecordBytes::kArrayLengthOffset;
    // Compares the array record on both sides of its 4 length bytes, which differ from the
    // template's 0.
    if (!has(array.size()) || std::memcmp(q, array.data(), at) != 0 ||
        std::memcmp(q + at + 4, array.data() + at + 4, array.size() - at - 4) != 0)
      return std::nullopt;
    const std::int32_t length = get<std::int32_t>(q + at);
    // A length below the count would make the number of nulls below wrap around.
    if (length < count || length > limit) return std::nullopt;
    capacity[a] = length;
    q += array.size();
    if (!has(kReference * static_cast<std::size_t>(count))) return std::nullopt;
    for (std::int32_t i = 0; i < count; ++i, q += kReference)
      if (!isRecord(q, NrbfRecordType::MemberReference, first + i)) return std::nullopt;
    const auto nulls = static_cast<std::uint32_t>(length - count);
    // The nulls must be in the form that putNulls writes, because q then moves on by nullsSize for
    // the same number.
    if (!NrbfRecordBytes::matchNulls({q, end}, nulls)) return std::nullopt;
    q += NrbfRecordBytes::nullsSize(nulls);
  }
  // The same sum as the values reserved in encodeGeneral, in 64 bits so that large capacities
  // cannot overflow it. Unused capacity counts towards the limit too.
  const std::uint64_t slots = 26u + std::uint64_t(capacity[0]) + std::uint64_t(capacity[1]) + 10u * std::uint64_t(n) +
                              3u * std::uint64_t(m);
  if (slots > limits.maxTotalSlots) return std::nullopt;

  // The entries take exactly the rest, so each is read without a bounds check.
  const auto cars = static_cast<std::size_t>(n);
  const auto envs = static_cast<std::size_t>(m);
  // Being an equality, this refuses trailing bytes as well as a short input, and it comes before
  // the vectors are sized from the counts.
  if (static_cast<std::size_t>(end - q) !=
      entriesSize(cars, carRecord_.size(), kCarValues) + entriesSize(envs, envRecord_.size(), kEnvValues) + 1)
    return std::nullopt;
  std::vector<PlayerCar> carEntries(cars);
  for (std::size_t i = 0; i < cars; ++i) {
    if (i == 0) {
      if (!same(q, carRecord_)) return std::nullopt;
      q += carRecord_.size();
    } else {
      // Ids must run on without gaps and point at the first car; any other numbering is left to
      // the general reader.
      if (!isRecord(q, NrbfRecordType::ClassWithId, kFirstEntry + static_cast<std::int32_t>(i)) ||
          get<std::int32_t>(q + 5) != kFirstEntry)
        return std::nullopt;
      q += kClassWithId;
    }
    PlayerCar& c = carEntries[i];
    c.ID = get<std::int32_t>(q);
    c.UnlockPrice = get<std::int32_t>(q + 4);
    c.UpgradePrice = get<std::int32_t>(q + 8);
    c.UpgradeLevel = get<std::int32_t>(q + 12);
    c.Speed = get<float>(q + 16);
    c.Acceleration = get<float>(q + 20);
    c.Control = get<float>(q + 24);
    c.N2O = get<float>(q + 28);
    c.isLocked = getBool(q + 32, bad);
    c.isFullyUpgraded = getBool(q + 33, bad);
    q += kCarValues;
  }
  std::vector<PlayerEnvironment> envEntries(envs);
  for (std::size_t i = 0; i < envs; ++i) {
    if (i == 0) {
      // Checked in three parts, since bytes 1 to 4 of the template hold the placeholder id: the
      // type, the id expected after the cars, then the rest from byte 5.
      if (q[0] != envRecord_[0] || get<std::int32_t>(q + 1) != firstEnv ||
          std::memcmp(q + 5, envRecord_.data() + 5, envRecord_.size() - 5) != 0)
        return std::nullopt;
      q += envRecord_.size();
    } else {
      if (!isRecord(q, NrbfRecordType::ClassWithId, firstEnv + static_cast<std::int32_t>(i)) ||
          get<std::int32_t>(q + 5) != firstEnv)
        return std::nullopt;
      q += kClassWithId;
    }
    PlayerEnvironment& e = envEntries[i];
    e.ID = get<std::int32_t>(q);
    e.UnlockPrice = get<std::int32_t>(q + 4);
    e.isLocked = getBool(q + 8, bad);
    q += kEnvValues;
  }
  // Tests bad again for the flags of the entries, read since the first test. The length check
  // above leaves exactly one byte here.
  if (bad || *q != static_cast<std::uint8_t>(NrbfRecordType::MessageEnd)) return std::nullopt;
  p.CarsList = NrbfList<PlayerCar>::fromStream(std::move(carEntries), capacity[0], carVersion);
  p.envioronmentList = NrbfList<PlayerEnvironment>::fromStream(std::move(envEntries), capacity[1], envVersion);
  return p;
}

}  // namespace vg
