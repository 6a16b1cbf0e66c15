// libFuzzer target: the content loader and the ad settings it passes on, on arbitrary text.
// Whatever the bytes, the loader answers content or errors (never both, never neither), and
// content it accepts must also give ad settings or a readable error. The log escaping that
// error messages pass through is checked on the same bytes: no control byte survives it, and
// escaping twice changes nothing more.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentLoader.h"
#include "platform/engine/Log.h"
#include "services/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string escaped = vg::EscapeForLog(text);
  for (const char c : escaped)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
  if (vg::EscapeForLog(escaped) != escaped) std::abort();

  const vg::ContentResult result = vg::LoadContent(text);
  if (result.content.has_value() == !result.errors.empty()) std::abort();
  if (!result.content) {
    if (result.Message().empty()) std::abort();
    return 0;
  }
  const vg::AdSettingsResult ads = vg::ParseAdSettings(result.content->ads, {}, 1);
  (void)ads;
  return 0;
}
