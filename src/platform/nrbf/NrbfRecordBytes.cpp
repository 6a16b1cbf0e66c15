// Record bytes in NrbfWriter's encoding; the tests hold the two to the same output.
#include "platform/nrbf/NrbfRecordBytes.h"

#include <cstring>

#include "platform/nrbf/NrbfRecordType.h"

namespace vg {

void NrbfRecordBytes::appendI32(std::vector<std::uint8_t>& out, std::int32_t v) {
  std::uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// The length prefix counts bytes, seven bits at a time with the lowest first, and the high bit
// marks that more follow. A length of 300 gives 0xAC 0x02. The loop tests at its end, so an empty
// string still writes its single zero byte.
void NrbfRecordBytes::appendString(std::vector<std::uint8_t>& out, std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(b);
  } while (n);
  out.insert(out.end(), s.begin(), s.end());
}

std::vector<std::uint8_t> NrbfRecordBytes::header(std::int32_t rootId) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)};
  appendI32(out, rootId);
  appendI32(out, -1);
  appendI32(out, 1);
  appendI32(out, 0);
  return out;
}

std::vector<std::uint8_t> NrbfRecordBytes::library(std::int32_t id, std::string_view name) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)};
  appendI32(out, id);
  appendString(out, name);
  return out;
}

namespace {

// Appends what follows a binary type code for one member or array element. Kinds that reach the
// default carry no extra data, and only Class uses `libraryId`.
void appendTypeInfo(std::vector<std::uint8_t>& out, const NrbfMemberType& type, std::int32_t libraryId) {
  switch (type.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
      out.push_back(static_cast<std::uint8_t>(type.primitive));
      break;
    case NrbfBinaryType::SystemClass:
      NrbfRecordBytes::appendString(out, type.typeName);
      break;
    case NrbfBinaryType::Class:
      NrbfRecordBytes::appendString(out, type.typeName);
      NrbfRecordBytes::appendI32(out, libraryId);
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<std::uint8_t> NrbfRecordBytes::classRecord(const NrbfClassInfo& info, std::int32_t id,
                                                       std::int32_t libraryId) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(info.systemClass ? NrbfRecordType::SystemClassWithMembersAndTypes
                                                                           : NrbfRecordType::ClassWithMembersAndTypes)};
  appendI32(out, id);
  appendString(out, info.name);
  appendI32(out, static_cast<std::int32_t>(info.memberNames.size()));
  for (const auto& name : info.memberNames) appendString(out, name);
  // All type codes come before any of the extra type data, so these two loops can't be merged.
  // Both follow member order, which lets a reader pair each code with its data.
  for (const auto& type : info.memberTypes) out.push_back(static_cast<std::uint8_t>(type.binaryType));
  for (const auto& type : info.memberTypes) appendTypeInfo(out, type, libraryId);
  // A system class record has no library field, so `libraryId` then matters only for members of
  // kind Class.
  if (!info.systemClass) appendI32(out, libraryId);
  return out;
}

std::vector<std::uint8_t> NrbfRecordBytes::arrayRecord(std::int32_t id, std::int32_t length,
                                                       const NrbfMemberType& element, std::int32_t libraryId) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(NrbfRecordType::BinaryArray)};
  appendI32(out, id);
  out.push_back(0);  // single dimension
  appendI32(out, 1);
  // Type byte, id, array kind and rank take 1 + 4 + 1 + 4 bytes, which puts the length at
  // kArrayLengthOffset. Any change to the fields before it must change that constant too.
  appendI32(out, length);
  out.push_back(static_cast<std::uint8_t>(element.binaryType));
  appendTypeInfo(out, element, libraryId);
  return out;
}

// The caller provides room for nullsSize(count) bytes and continues at the returned pointer, which
// is `out` itself for a count of 0. The branches must agree with nullsSize: 255 nulls take 2
// bytes, 256 take 5.
std::uint8_t* NrbfRecordBytes::putNulls(std::uint8_t* out, std::uint32_t count) {
  if (count == 1) {
    *out++ = static_cast<std::uint8_t>(NrbfRecordType::ObjectNull);
  } else if (count > 1 && count < 256) {
    *out++ = static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256);
    *out++ = static_cast<std::uint8_t>(count);
  } else if (count >= 256) {
    *out++ = static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple);
    // The count lands at an arbitrary offset, so it is copied bytewise instead of stored through a
    // cast pointer.
    std::memcpy(out, &count, 4);
    out += 4;
  }
  return out;
}

bool NrbfRecordBytes::matchNulls(std::span<const std::uint8_t> in, std::uint32_t count) {
  // Five bytes hold the longest form, a type byte and a 32-bit count.
  std::uint8_t expected[5];
  const std::size_t n = static_cast<std::size_t>(putNulls(expected, count) - expected);
  // A count of 0 matches any input, even an empty one. Otherwise the size test must come first, to
  // keep memcmp within `in`.
  return n == 0 || (in.size() >= n && std::memcmp(in.data(), expected, n) == 0);
}

}  // namespace vg
