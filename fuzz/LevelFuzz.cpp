// libFuzzer target: fuzzed content, when it loads, is played. The game is installed from it
// as the binary installs it (which lays out every level of every environment), enters level 1
// of environment 1 through the menus and drives a second of it at full throttle, headless on
// the virtual clock. Whatever the bytes, the content is refused or the run stays sound: no
// crash, no sanitizer report, no hang (libFuzzer's -timeout bounds each input).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "app/hosts/HostOptions.h"
#include "content/BuiltInContent.h"
#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticState.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A folder of this process holding the built-in files, so that a game.json naming them finds them.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = std::filesystem::temp_directory_path() / ("vg-level-fuzz-" + std::to_string(getpid()));
    for (const vg::BuiltInContentFile& file : vg::BuiltInContentFiles()) {
      std::filesystem::create_directories((f / file.name).parent_path());
      std::ofstream(f / file.name, std::ios::binary) << file.text;
    }
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vg::ContentResult loaded = vg::LoadContent(text);
  if (loaded.content.has_value() == !loaded.errors.empty()) std::abort();
  if (!loaded.content) return 0;

  const std::filesystem::path& folder = Folder();
  std::filesystem::remove_all(folder / "data");  // each input starts as a first run
  std::ofstream(folder / "fuzzed.json", std::ios::binary | std::ios::trunc) << text;
  vg::StaticState::ResetAll();

  vg::EngineSettings settings;
  settings.persistentDataPath = (folder / "data").string();
  vg::Engine engine(settings);
  vg::HeadlessHost host(engine, kFrame);
  vg::HostOptions options;
  options.contentFile = (folder / "fuzzed.json").string();
  options.runEnvironment = 1;
  options.runLevel = 1;
  const vg::GameSetupResult setup = vg::InstallGame(engine, host, options);
  if (!setup.ok) return 0;  // settings beyond the content's own checks (ads) refused
  engine.LoadScene(setup.startScene);
  host.Frames(5);  // the menu scene, the shortcut into the level scene, its start
  engine.input().QueueAxis("throttle", 1);
  host.Frames(60);
  return 0;
}
