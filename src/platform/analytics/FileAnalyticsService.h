// The analytics services of this machine: both append each event as one JSON object per
// line ({"service", "name", "parameters", "time"}) to a file, flushed per event so that a
// crash loses nothing and the file reads with jq. Failures to write are ignored, as the
// game ignores what analytics services answer.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/EventLogService.h"

namespace vg {

class FileAnalyticsService : public CustomEventService, public EventLogService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Seconds since the Unix epoch; replaceable so that tests see fixed times.
  using Clock = std::function<double()>;

  // Appends to `path` (created when missing).
  explicit FileAnalyticsService(std::string path, Clock clock = {});
  ~FileAnalyticsService() override;
  FileAnalyticsService(const FileAnalyticsService&) = delete;
  FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void LogEvent(std::string_view name) override;

  const std::string& path() const { return path_; }

 private:
  void Append(const AnalyticsEvent& event);

  std::string path_;
  Clock clock_;
  std::FILE* file_ = nullptr;
};

}  // namespace vg
