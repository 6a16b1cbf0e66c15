// A growable list that keeps the capacity and modification counter of .NET's List<T>,
// so that a list built by appending, or read and saved again, serialises as .NET's would.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vg {

template <typename T>
class NrbfList {
 public:
  NrbfList() = default;

  // A list as it was read: its entries, the length of its element array and its `_version`.
  static NrbfList fromStream(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
    if (capacity < 0 || static_cast<std::size_t>(capacity) < items.size())
      throw std::invalid_argument("NrbfList: capacity below size");
    NrbfList list;
    list.items_ = std::move(items);
    list.capacity_ = capacity;
    list.version_ = version;
    return list;
  }

  // Grows the capacity as .NET does (0, then 4, then doubling) and counts the change.
  void push_back(T value) {
    ++version_;
    if (static_cast<std::size_t>(capacity_) == items_.size()) {
      if (capacity_ > 0x3FFFFFFF) throw std::length_error("NrbfList: capacity overflow");
      capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
    }
    items_.push_back(std::move(value));
  }
  void clear() {
    ++version_;
    items_.clear();
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::int32_t capacity() const { return capacity_; }
  std::int32_t version() const { return version_; }

  // Changing an entry's fields in place is not a change of the list, as in .NET.
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& at(std::size_t i) { return items_.at(i); }
  const T& at(std::size_t i) const { return items_.at(i); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }

  bool operator==(const NrbfList&) const = default;

 private:
  std::vector<T> items_;
  std::int32_t capacity_ = 0;
  std::int32_t version_ = 0;
};

}  // namespace vg
