// Reading authored JSON with its path in hand: every lookup that finds a missing or wrong
// value records an error naming the value's path ("profile.CarsList[2].Speed", behind the
// file's name for a file that game.json names) and answers a harmless default, so one pass
// reports every fault and nothing throws or crashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vg {

class ContentNode {
 public:
  // `file` is empty for the main document, else the name under which game.json names it.
  ContentNode(const nlohmann::json* node, std::string path, std::vector<std::string>& errors, std::string file = {})
      : node_(node), path_(std::move(path)), file_(std::move(file)), errors_(&errors) {}

  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  // False for a value that was missing (already reported).
  bool exists() const { return node_ != nullptr; }
  const nlohmann::json* raw() const { return node_; }

  // A member of an object; reports when this is not an object or the member is missing.
  ContentNode operator[](std::string_view key) const;
  // A member that may be missing (then a node that does not exist, with no error).
  ContentNode Optional(std::string_view key) const;
  // A member looked up without reporting anything: missing, or this not being an object,
  // gives a node that does not exist (for checks that run after the readers reported).
  ContentNode Find(std::string_view key) const;
  // The elements of an array with at least `minSize` and at most `maxSize` entries.
  std::vector<ContentNode> Elements(std::size_t minSize = 0, std::size_t maxSize = 10000) const;
  // Reports every member of this object whose key is not among `known`: a misspelt
  // option would otherwise silently do nothing.
  void OnlyKeys(std::initializer_list<std::string_view> known) const;

  std::int32_t Int(std::int64_t min, std::int64_t max) const;
  float Float(float min, float max) const;
  // A number above 0 and at most `max`: lengths and radii, later divisors among them.
  // Answers 1 when it is not.
  float Positive(float max) const;
  bool Bool() const;
  // A string of 1 to maxLength bytes (0 bytes too when allowEmpty).
  std::string String(std::size_t maxLength = 4096, bool allowEmpty = false) const;
  // A string that may be null.
  std::optional<std::string> NullableString(std::size_t maxLength = 4096) const;
  // A string that starts with one of the link schemes this game opens.
  std::string Link() const;
  // A string among `choices`.
  std::string OneOf(std::initializer_list<std::string_view> choices) const;

  void Fail(std::string_view what) const;

 private:
  bool Is(bool ok, std::string_view expected) const;
  ContentNode Child(const nlohmann::json* node, std::string path) const { return {node, std::move(path), *errors_, file_}; }

  const nlohmann::json* node_;
  std::string path_;
  std::string file_;
  std::vector<std::string>* errors_;
};

}  // namespace vg
