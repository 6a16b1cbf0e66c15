// Writes a content document as the game's files: game.json naming one file per environment
// under environments/, each environment entry of `doc` written to its own file (on one line).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace vg::test {

// Returns the path of game.json.
inline std::string WriteContentFiles(const std::string& dir, nlohmann::json doc) {
  std::filesystem::create_directories(dir + "/environments");
  for (std::size_t i = 0; doc.contains("environments") && doc["environments"].is_array() && i < doc["environments"].size();
       ++i) {
    nlohmann::json& entry = doc["environments"][i];
    if (!entry.is_object()) continue;
    const std::string name = "environments/env" + std::to_string(i + 1) + ".json";
    std::ofstream(dir + "/" + name) << entry.dump();
    entry = name;
  }
  std::ofstream(dir + "/game.json") << doc.dump(2);
  return dir + "/game.json";
}

}  // namespace vg::test
