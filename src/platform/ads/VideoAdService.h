// The video-advertising service: initialised once with a game identifier, then shows
// videos by placement. An empty placement names the service's default placement. A show
// with options reports how the video ended through the options' callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vg {

enum class ShowResult { Failed, Skipped, Finished };

const char* ToString(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VideoAdService {
 public:
  virtual ~VideoAdService() = default;
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placementId = {}) const = 0;
  virtual void Show(std::string_view placementId = {}) = 0;
  virtual void Show(std::string_view placementId, ShowOptions options) = 0;
};

}  // namespace vg
