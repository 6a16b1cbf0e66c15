// Hands a link to the system. The desktop opener starts the desktop's opener program with
// the link as its one argument, never through a shell.
#pragma once

#include <string>

namespace vg {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the system accepted the link.
  virtual bool Open(const std::string& url) = 0;
};

class SystemLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

// Records nothing and opens nothing: for tests and scripted runs.
class NullLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string&) override { return true; }
};

}  // namespace vg
