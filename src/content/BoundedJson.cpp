// JSON parsing behind one linear pass over the text's structure (brackets, strings, keys):
// nesting depth, container count and repeated keys are checked there, then the parser builds
// the document without a callback (nlohmann's callback parser rescans the parent array after
// every element, which made a 4 MB file of small objects take minutes).
#include "content/BoundedJson.h"

#include <unordered_map>

namespace vg {
namespace {

constexpr std::size_t kMaxDuplicateErrors = 20;

class StructureScan {
 public:
  StructureScan(std::string_view text, std::size_t maxDepth, BoundedJson& out)
      : text_(text), maxDepth_(maxDepth), out_(out) {}

  // Stops at the first fault of depth or count. Text that is not JSON may stop the scan
  // early and quietly: the parser that follows names that fault.
  void Run() {
    for (at_ = 0; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      switch (c) {
        case '\n': ++line_; break;
        case '{':
        case '[':
          if (!Open(c == '[')) return;
          break;
        case '}':
        case ']':
          if (frames_.empty()) return;
          frames_.pop_back();
          break;
        case ',':
          if (frames_.empty()) return;
          if (frames_.back().array) ++frames_.back().index;
          else frames_.back().expectKey = true;
          break;
        case '"': {
          const bool isKey = !frames_.empty() && !frames_.back().array && frames_.back().expectKey;
          std::string key;
          if (!String(isKey ? &key : nullptr)) return;
          if (isKey) Key(std::move(key));
          break;
        }
        default: break;
      }
    }
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t index = 0;   // arrays: the element being read (commas so far)
    std::string key;         // objects: the key of the current member
    bool expectKey = true;   // objects: the next string is a key
    std::unordered_map<std::string, std::size_t> lines;  // objects: each key's line
  };

  bool Open(bool array) {
    if (frames_.size() == maxDepth_) {
      out_.tooDeep = true;
      out_.errors.push_back(Path() + ": nested deeper than " + std::to_string(maxDepth_) + " levels");
      return false;
    }
    if (++containers_ > kMaxJsonContainers) {
      out_.errors.push_back("(top): more than " + std::to_string(kMaxJsonContainers) + " arrays and objects");
      return false;
    }
    Frame& f = frames_.emplace_back();
    f.array = array;
    return true;
  }

  void Key(std::string key) {
    Frame& f = frames_.back();
    f.expectKey = false;
    const auto [it, fresh] = f.lines.emplace(key, line_);
    f.key = std::move(key);
    if (!fresh && duplicates_++ < kMaxDuplicateErrors)
      out_.errors.push_back(Path() + ": the key \"" + f.key + "\" is given twice in one object (lines " +
                            std::to_string(it->second) + " and " + std::to_string(line_) + ")");
  }

  // Reads the string that starts at at_, leaving at_ on its closing quote; decodes it into
  // `decoded` when given. False when the text ends inside it or an escape is not JSON.
  bool String(std::string* decoded) {
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '"') return true;
      if (c != '\\') {
        if (decoded) decoded->push_back(c);
        continue;
      }
      if (++at_ >= text_.size()) return false;
      const char e = text_[at_];
      if (e != 'u') {
        if (decoded) decoded->push_back(Unescaped(e));
        continue;
      }
      unsigned code = 0;
      if (!Hex4(code)) return false;
      if (code >= 0xD800 && code < 0xDC00 && at_ + 2 < text_.size() && text_[at_ + 1] == '\\' && text_[at_ + 2] == 'u') {
        at_ += 2;
        unsigned low = 0;
        if (!Hex4(low)) return false;
        code = low >= 0xDC00 && low < 0xE000 ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
      }
      if (decoded) AppendUtf8(*decoded, code);
    }
    return false;
  }

  static char Unescaped(char e) {
    switch (e) {
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      default: return e;  // '"', '\\', '/'; anything else the parser refuses
    }
  }

  // The four hex digits after "\u" at at_, leaving at_ on the last.
  bool Hex4(unsigned& code) {
    if (at_ + 4 >= text_.size()) return false;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[++at_];
      const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }

  static void AppendUtf8(std::string& s, unsigned code) {
    if (code < 0x80) {
      s.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (code >> 6)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (code >> 12)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (code >> 18)));
      s.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // The path of the value being read, written as the loader's errors write paths.
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array) path += "[" + std::to_string(f.index) + "]";
      else path += (path.empty() ? "" : ".") + f.key;
    }
    return path.empty() ? "(top)" : path;
  }

  std::string_view text_;
  std::size_t maxDepth_;
  BoundedJson& out_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t containers_ = 0;
  std::size_t duplicates_ = 0;
  std::vector<Frame> frames_;
};

}  // namespace

BoundedJson ParseBoundedJson(std::string_view text, std::size_t maxDepth) {
  BoundedJson result;
  StructureScan(text, maxDepth, result).Run();
  if (!result.errors.empty()) return result;
  try {
    result.value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    result.errors.push_back("(top): not valid JSON: " + std::string(e.what()));
    result.value = nullptr;
  }
  return result;
}

}  // namespace vg
