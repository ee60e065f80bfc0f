#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The keys a store holds changed until its next write: a handful at a time, set and cleared
// on every write. They are kept end to end in one text, so a key costs no string of its own
// and the room is kept across clears. In the order first added; a view read from it lasts
// until the next insert or clear.
class KeySet {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const KeySet* set, std::size_t index) : set_(set), index_(index) {}
    std::string_view operator*() const { return set_->at(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++index_;
      return was;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    const KeySet* set_ = nullptr;
    std::size_t index_ = 0;
  };

  bool empty() const { return ends_.empty(); }
  std::size_t size() const { return ends_.size(); }
  bool contains(std::string_view key) const {
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      if (at(i) == key) return true;
    }
    return false;
  }
  void insert(std::string_view key) {
    if (contains(key)) return;
    text_.append(key);
    ends_.push_back(text_.size());
  }
  void clear() {
    text_.clear();
    ends_.clear();
  }
  // Room for this many keys of this many bytes in all, taken now.
  void reserve(std::size_t keys, std::size_t bytes) {
    ends_.reserve(keys);
    text_.reserve(bytes);
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, ends_.size()}; }

 private:
  std::string_view at(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
  }

  std::string text_;               // the keys, end to end
  std::vector<std::size_t> ends_;  // where each ends in text_
};

}  // namespace platform
