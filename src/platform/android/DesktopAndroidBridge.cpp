// Desktop stand-in for the Android bridge: a small model of the intent and activity
// classes, enough to carry out a plain-text share by printing it.
#include "platform/android/DesktopAndroidBridge.h"

#include <utility>

#include "platform/engine/Log.h"

namespace vg {
namespace {

// Models just enough of Android to share text: a caller makes an intent, fills it in through Call,
// reads the activity through GetStatic and starts the intent on it, upon which StartActivity
// prints the share. The objects live in objects_ and callers hold only handles, which Lookup turns
// back into objects. Each public entry point leaves one record, also for a request it does not
// know, so records_ tells in order what was asked.
constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

// Shared text comes from content and saves, and terminal control sequences in it must not reach
// the terminal: each of its lines is escaped as log lines are.
std::string Printable(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // Splitting before escaping keeps the line breaks: "a\nb" becomes escaped "a", a newline and
  // escaped "b". What follows the last newline, possibly nothing, is added by the return.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out += EscapeForLog(std::string_view(text).substr(start, end - start)) + "\n";
  return out + EscapeForLog(std::string_view(text).substr(start));
}

bool OneString(const std::vector<AndroidValue>& args) { return args.size() == 1 && AsString(args[0]); }
bool TwoStrings(const std::vector<AndroidValue>& args) {
  return args.size() == 2 && AsString(args[0]) && AsString(args[1]);
}

}  // namespace

AndroidObject DesktopAndroidBridge::Make(std::string className) {
  // Handles count up from 1, so 0 stays free for null, and none is used twice.
  const AndroidObject handle{nextHandle_++};
  objects_[handle.handle] = JavaObject{std::move(className), {}, {}, {}};
  return handle;
}

DesktopAndroidBridge::JavaObject* DesktopAndroidBridge::Lookup(AndroidObject o) {
  auto it = objects_.find(o.handle);
  // The pointer stays good while further objects are made, because a std::map does not move its
  // entries.
  return it == objects_.end() ? nullptr : &it->second;
}

AndroidObject DesktopAndroidBridge::NewObject(std::string_view className, const std::vector<AndroidValue>& args) {
  const bool known = className == kIntent && args.empty();
  records_.push_back({Kind::NewObject, std::string(className), "", args, known});
  return known ? Make(std::string(className)) : AndroidObject{};
}

AndroidValue DesktopAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
  AndroidValue value;
  if (className == kIntent) {
    if (field == "ACTION_SEND") value = std::string(kActionSend);
    if (field == "EXTRA_SUBJECT") value = std::string(kExtraSubject);
    if (field == "EXTRA_TEXT") value = std::string(kExtraText);
  } else if (className == kPlayerClass && field == kCurrentActivity) {
    // The activity is made on the first read and kept, so later reads give the same handle.
    if (!activity_) activity_ = Make(std::string(kActivity));
    value = activity_;
  }
  // A value still empty here means that no class and field matched, which is what marks the record
  // as unknown.
  records_.push_back({Kind::GetStatic, std::string(className), std::string(field), {},
                      !std::holds_alternative<std::monostate>(value)});
  return value;
}

AndroidValue DesktopAndroidBridge::Call(AndroidObject target, std::string_view method,
                                        const std::vector<AndroidValue>& args) {
  JavaObject* object = Lookup(target);
  // The record starts out as unknown, and a branch below must set the flag. A null or unknown
  // target is recorded with an empty class name.
  Record record{Kind::Call, object ? object->className : std::string(), std::string(method), args, false};
  AndroidValue result;
  if (object && object->className == kIntent) {
    // The intent's setters return the intent itself, as Java's do.
    if (method == "setAction" && OneString(args)) {
      object->action = *AsString(args[0]);
      record.known = true;
    } else if (method == "setType" && OneString(args)) {
      object->type = *AsString(args[0]);
      record.known = true;
    } else if (method == "putExtra" && TwoStrings(args)) {
      object->extras[*AsString(args[0])] = *AsString(args[1]);
      record.known = true;
    }
    if (record.known) result = target;
  } else if (object && object->className == kActivity && method == "startActivity") {
    // The result stays empty whether or not the start succeeds; only the record's flag tells the
    // two apart.
    record.known = StartActivity(args);
  }
  records_.push_back(std::move(record));
  return result;
}

bool DesktopAndroidBridge::StartActivity(const std::vector<AndroidValue>& args) {
  if (args.size() != 1) return false;
  // An argument that is no object becomes the null handle, which Lookup does not find, so it is
  // refused on the next line.
  const JavaObject* intent = Lookup(AsObject(args[0]));
  if (!intent || intent->className != kIntent) return false;
  // A desktop has no other activities to start; it understands a plain-text send.
  if (intent->action != kActionSend || intent->type != "text/plain") return false;
  Share share;
  // A missing extra leaves its part empty, and the share still goes through.
  if (auto it = intent->extras.find(std::string(kExtraSubject)); it != intent->extras.end()) share.subject = it->second;
  if (auto it = intent->extras.find(std::string(kExtraText)); it != intent->extras.end()) share.body = it->second;
  out_ << "Share: " << Printable(share.subject) << "\n" << Printable(share.body) << "\n";
  out_.flush();
  // The move empties the share, so it has to come after the printing.
  shares_.push_back(std::move(share));
  return true;
}

}  // namespace vg
