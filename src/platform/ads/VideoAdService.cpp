// Names of the video service's show results, for logs and host reports.
#include "platform/ads/VideoAdService.h"

namespace vg {

const char* ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "unknown";
}

}  // namespace vg
