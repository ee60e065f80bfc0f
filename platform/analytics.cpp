/*
 * Turns each event into one JSON line and appends it to analytics.jsonl in the data folder.
 * CustomEvent first copies the event to memory if keeping is on, then gets a descriptor from File,
 * has Format build the line in line_ and writes it out. File reuses the open descriptor while it
 * still leads to a file in the current folder, and opens one anew otherwise. Calls share line_ and
 * order_ for their room, so one event must be finished before the next starts.
 */
#include "platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace platform {
namespace {

void AppendInteger(std::string& out, long long value) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong two-byte forms, and 80 to BF are continuation bytes, so
  // none of them may lead. For E2 82 AC the length is 3, and the two bytes after the lead are
  // checked.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would run past the end for a sequence the text cuts
  // off.
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t j = 2; j < length; ++j) {
    if (byte(i + j) < 0x80 || byte(i + j) > 0xBF) return 0;
  }
  return length;
}

// A JSON string; bad UTF-8 becomes U+FFFD rather than failing the line.
void AppendText(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
          break;
        }
        if (const std::size_t length = SequenceLength(text, i); length > 0) {
          out.append(text.data() + i, length);
          i += length;
        } else {
          // Only one byte is skipped, so a good character right after a bad byte survives. A text
          // ending in E2 82 gives two replacement characters.
          out += "\xEF\xBF\xBD";
          ++i;
        }
        // This branch has moved i itself; a break would reach the ++i below and lose a byte.
        continue;
    }
    ++i;
  }
  out += '"';
}

void AppendValue(std::string& out, const Analytics::Field& field) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int>) {
          AppendInteger(out, v);
        } else if constexpr (std::is_same_v<T, std::string_view>) {
          AppendText(out, v);
        } else {
          Json::AppendNumber(out, static_cast<double>(v));
        }
      },
      field.value);
}

}  // namespace

Analytics& Analytics::Instance() {
  static Analytics analytics;
  return analytics;
}

Analytics::~Analytics() { CloseFile(); }

void Analytics::CustomEvent(std::string_view name, std::initializer_list<Field> fields) {
  // Comes before the file is looked for, so an event is kept even with no folder to write to. The
  // copy holds the parameters as passed, repeats included, unlike the written line.
  if (keep_) {
    Event& event = events_.emplace_back();
    event.name.assign(name);
    event.parameters.reserve(fields.size());
    for (const Field& f : fields) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
              event.parameters.push_back({std::string(f.name), std::string(v)});
            } else {
              event.parameters.push_back({std::string(f.name), v});
            }
          },
          f.value);
    }
  }

  const int file = File();
  if (file < 0) return;
  Format(name, fields);
  // One write of the whole line: appended lines never interleave.
  const char* data = line_.data();
  std::size_t left = line_.size();
  // A write may take only part of the line or be interrupted by a signal, so the loop goes on from
  // where it stopped. Any other failure gives the event up with a warning.
  while (left > 0) {
    const ssize_t n = ::write(file, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      engine::Log::Warning(
          [&] { return "Analytics event \"" + std::string(name) + "\" not written"; });
      return;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Analytics::Prepare() {
  ReserveRoom();
  File();
}

void Analytics::ReserveRoom() {
  if (order_.capacity() < kValueRoom) order_.reserve(kValueRoom);
  if (line_.capacity() < kLineRoom) line_.reserve(kLineRoom);  // a line is a few hundred bytes
}

void Analytics::Format(std::string_view name, std::initializer_list<Field> fields) {
  // By name, as the values of a JSON object are written; of one name the last counts.
  ReserveRoom();
  order_.clear();
  for (const Field& f : fields) order_.push_back(&f);
  // An insertion sort: a handful of values, and it needs no room of its own.
  for (std::size_t i = 1; i < order_.size(); ++i) {
    const Field* f = order_[i];
    std::size_t j = i;
    // The strict < leaves equal names in the order passed, which the skip below relies on: b=1,
    // a=2, b=3 sorts to a=2, b=1, b=3 and is written as {"a":2,"b":3}.
    for (; j > 0 && f->name < order_[j - 1]->name; --j) order_[j] = order_[j - 1];
    order_[j] = f;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::string& out = line_;
  out.clear();
  out += "{\"event\":";
  AppendText(out, name);
  out += ",\"time_ms\":";
  AppendInteger(out, static_cast<long long>(ms));
  out += ",\"values\":{";
  bool first = true;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (i + 1 < order_.size() && order_[i + 1]->name == order_[i]->name) continue;
    if (!first) out += ',';
    first = false;
    AppendText(out, order_[i]->name);
    out += ':';
    AppendValue(out, *order_[i]);
  }
  out += "}}\n";
}

int Analytics::File() {
  if (file_ >= 0 && DataFolder::IsCurrent(folder_)) {
    // The same folder; a file removed meanwhile is made again.
    struct stat st {};
    // st_nlink falls to 0 once the file is deleted, though the descriptor still works; without
    // this test events would go on into a file that no longer has a name.
    if (::fstat(file_, &st) == 0 && st.st_nlink > 0) return file_;
  }
  CloseFile();
  folder_ = DataFolder::Current();
  if (folder_.empty()) return -1;
  if (!DataFolder::EnsureWritable(folder_)) return -1;
  const std::filesystem::path path = folder_ / "analytics.jsonl";
  file_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file_ < 0) {
    engine::Log::Warning("Analytics: " + path.string() + " can't be opened (" +
                         std::strerror(errno) + "); events are not written");
  }
  return file_;
}

void Analytics::CloseFile() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

// Sees only events kept in memory, so those reported before KeepEvents(true) don't count.
std::size_t Analytics::Count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                [name](const Event& e) { return e.name == name; }));
}

}  // namespace platform
