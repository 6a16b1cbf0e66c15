// Desktop stand-in for the bridge to Android's platform classes. It knows the few classes
// the game reaches (the intent, the engine's player class and its activity), records every
// call in order, and performs what a desktop understands of them: a plain-text send intent
// started on the activity prints its subject and body to the given stream.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/AndroidBridge.h"

namespace vg {

class DesktopAndroidBridge : public AndroidBridge {
 public:
  enum class Kind { NewObject, GetStatic, Call };
  struct Record {
    Kind kind;
    std::string className;  // the class named, or the class of the call's target
    std::string member;     // the field or method; empty for NewObject
    std::vector<AndroidValue> args;
    bool known;             // false: the stand-in has no such class, field or method
  };
  struct Share {
    std::string subject;
    std::string body;
  };

  explicit DesktopAndroidBridge(std::ostream& out) : out_(out) {}

  AndroidObject NewObject(std::string_view className, const std::vector<AndroidValue>& args) override;
  AndroidValue GetStatic(std::string_view className, std::string_view field) override;
  AndroidValue Call(AndroidObject target, std::string_view method, const std::vector<AndroidValue>& args) override;

  const std::vector<Record>& records() const { return records_; }
  const std::vector<Share>& shares() const { return shares_; }

 private:
  struct JavaObject {
    std::string className;
    std::string action;
    std::string type;
    std::map<std::string, std::string> extras;
  };

  AndroidObject Make(std::string className);
  JavaObject* Lookup(AndroidObject o);
  bool StartActivity(const std::vector<AndroidValue>& args);

  std::ostream& out_;
  std::map<std::uint64_t, JavaObject> objects_;
  std::uint64_t nextHandle_ = 1;
  AndroidObject activity_;
  std::vector<Record> records_;
  std::vector<Share> shares_;
};

}  // namespace vg
