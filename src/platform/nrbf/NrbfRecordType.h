// The record type bytes of MS-NRBF, shared by the reader and the writer.
#pragma once

#include <cstdint>

namespace vg {

enum class NrbfRecordType : std::uint8_t {
  SerializedStreamHeader = 0x00,
  ClassWithId = 0x01,
  SystemClassWithMembers = 0x02,
  ClassWithMembers = 0x03,
  SystemClassWithMembersAndTypes = 0x04,
  ClassWithMembersAndTypes = 0x05,
  BinaryObjectString = 0x06,
  BinaryArray = 0x07,
  MemberPrimitiveTyped = 0x08,
  MemberReference = 0x09,
  ObjectNull = 0x0A,
  MessageEnd = 0x0B,
  BinaryLibrary = 0x0C,
  ObjectNullMultiple256 = 0x0D,
  ObjectNullMultiple = 0x0E,
  ArraySinglePrimitive = 0x0F,
  ArraySingleObject = 0x10,
  ArraySingleString = 0x11,
};

// Bytes that a primitive of this type takes inline; 0 for types without a fixed size.
constexpr int nrbfPrimitiveSize(std::uint8_t type) {
  switch (type) {
    case 1: case 2: case 10: return 1;           // Boolean, Byte, SByte
    case 7: case 14: return 2;                   // Int16, UInt16
    case 8: case 11: case 15: return 4;          // Int32, Single, UInt32
    case 6: case 9: case 12: case 13: case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    default: return 0;                           // Char, Decimal, Null, String: not supported inline
  }
}

}  // namespace vg
