#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The keys a store holds changed until its next write: a handful at a time, set and cleared
// on every write, so the slots and their strings are kept and reused rather than made
// anew. In the order first added.
class KeySet {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  bool contains(std::string_view key) const { return std::find(begin(), end(), key) != end(); }
  void insert(std::string_view key) {
    if (contains(key)) return;
    if (count_ == slots_.size()) slots_.emplace_back();
    slots_[count_++].assign(key);
  }
  void clear() { count_ = 0; }
  const std::string* begin() const { return slots_.data(); }
  const std::string* end() const { return slots_.data() + count_; }

 private:
  std::vector<std::string> slots_;
  std::size_t count_ = 0;
};

}  // namespace platform
