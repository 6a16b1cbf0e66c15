// Opening links that lead out of the game (store pages, social pages, promotions). Some
// come from the save file, so each is checked before it reaches the system: only web and
// store links are opened, always as one link, never through a shell.
#pragma once

#include <string>
#include <string_view>

namespace vg {

class Engine;

// True for http://, https:// and market: links (scheme in any case) with something after
// the scheme and no spaces or control characters.
bool IsOpenableLink(std::string_view url);

// Hands the link to the engine's open-link operation when it is openable; otherwise logs
// a warning and opens nothing. Returns whether the link was handed on.
bool OpenOutwardLink(Engine& engine, const std::string& url);

}  // namespace vg
