// JSON parsing with a bound on nesting, tracking the path of the value being read.
#include "content/BoundedJson.h"

#include <vector>

namespace vg {
namespace {

// Stops the parse at the first array or object nested deeper than the limit.
class DepthGuard {
 public:
  struct TooDeep {
    std::string path;
  };

  explicit DepthGuard(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::key:
        frames_.back().key = parsed.get<std::string>();
        break;
      case Event::object_start:
      case Event::array_start:
        CountElement();
        if (frames_.size() == maxDepth_) throw TooDeep{Path()};
        frames_.push_back({event == Event::array_start, 0, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        break;
      case Event::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array;
    std::size_t elements;  // arrays: elements started so far
    std::string key;       // objects: the key of the current member
  };

  void CountElement() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().elements;
  }

  // The path of the value being started, written as the loader's errors write paths.
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array) path += "[" + std::to_string(f.elements - 1) + "]";
      else path += (path.empty() ? "" : ".") + f.key;
    }
    return path.empty() ? "(top)" : path;
  }

  std::size_t maxDepth_;
  std::vector<Frame> frames_;
};

}  // namespace

BoundedJson ParseBoundedJson(std::string_view text, std::size_t maxDepth) {
  BoundedJson result;
  try {
    result.value = nlohmann::json::parse(text, DepthGuard(maxDepth));
  } catch (const DepthGuard::TooDeep& e) {
    result.tooDeep = true;
    result.error = e.path + ": nested deeper than " + std::to_string(maxDepth) + " levels";
  } catch (const nlohmann::json::exception& e) {
    result.error = "(top): not valid JSON: " + std::string(e.what());
  }
  if (!result.error.empty()) result.value = nullptr;
  return result;
}

}  // namespace vg
