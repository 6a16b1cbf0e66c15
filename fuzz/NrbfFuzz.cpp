// libFuzzer target: the NRBF reader and both save-file decoders on arbitrary bytes.
// Anything that decodes must also survive a save and a second load unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/nrbf/NrbfReader.h"
#include "profile/ProfileCodec.h"
#include "profile/PromoCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)vg::NrbfReader::read(bytes);

  if (auto profile = vg::ProfileCodec::decode(bytes); profile.profile) {
    const auto saved = vg::ProfileCodec::encode(*profile.profile);
    const auto again = vg::ProfileCodec::decode(saved);
    if (!again.profile || vg::ProfileCodec::encode(*again.profile) != saved) std::abort();
  }
  if (auto promos = vg::PromoCodec::decode(bytes); promos.promos) {
    const auto saved = vg::PromoCodec::encode(*promos.promos);
    const auto again = vg::PromoCodec::decode(saved);
    if (!again.promos || vg::PromoCodec::encode(*again.promos) != saved) std::abort();
  }
  return 0;
}
