// The analytics services of this machine: both append each event as one JSON object per
// line ({"service", "name", "parameters", "time"}) to a file, written straight through so
// that a crash loses nothing and the file reads with jq. A line lands whole or not at all: a
// write cut short (a full disk) is taken back, and a torn last line left by a kill or an
// earlier failure is kept aside when the file is opened again. Failures never reach the game,
// as the game ignores what analytics services answer; the log says once that events are lost.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/CustomEventService.h"
#include "platform/analytics/EventLogService.h"

namespace vg {

class Log;

class FileAnalyticsService : public CustomEventService, public EventLogService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Seconds since the Unix epoch; replaceable so that tests see fixed times.
  using Clock = std::function<double()>;

  // Appends to `path` (created when missing). `log`, when given, hears of lost events and of a
  // torn line set aside; it must outlive the service.
  explicit FileAnalyticsService(std::string path, Clock clock = {}, Log* log = nullptr);
  ~FileAnalyticsService() override;
  FileAnalyticsService(const FileAnalyticsService&) = delete;
  FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void LogEvent(std::string_view name) override;

  const std::string& path() const { return path_; }
  // False when events are being dropped: the file could not be opened or repaired.
  bool open() const { return fd_ >= 0; }

 private:
  void Append(const AnalyticsEvent& event);
  // Cuts a last line without its newline off the file, after copying it to a damaged-N file
  // beside it. False when the tail could not be kept: the file is then left as it is.
  bool SetAsideTornTail();
  void Warn(const std::string& message);
  // Says once per run that events are lost, and why.
  void LostEvents(const std::string& why);

  std::string path_;
  Clock clock_;
  Log* log_ = nullptr;
  int fd_ = -1;
  // Where a cut-short write began, while it could not be taken back; -1 when the file is whole.
  long long tornAt_ = -1;
  bool lossReported_ = false;
};

}  // namespace vg
