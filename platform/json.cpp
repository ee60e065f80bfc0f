/*
 * Parses JSON text without letting an exception out; bad text ends as a logged warning and
 * nullopt. ParseFile() and ParseObject() both go through Parse(), which checks the nesting depth
 * first and then parses, with a second pass only after a failure, to learn its position. Find()
 * and WarnBadValue() serve the typed Get() templates, while AppendNumber() writes a number
 * straight into text.
 */
#include "platform/json.h"

#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/text_file.h"

namespace platform {

// One loop with a counter and no recursion, so deep text costs the check no stack. With maxDepth
// 2, "[[1]]" passes and "[[[" gives true at its third bracket. Kinds of bracket are not matched
// up; malformed text is left to the parser.
bool Json::NestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string_view what) {
  if (NestsDeeperThan(text, kMaxDepth)) {
    engine::Log::Warning(std::string(what) + ": nested deeper than " + std::to_string(kMaxDepth) +
                         " levels; not read");
    return std::nullopt;
  }
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a failure comes back as a discarded value, so this must be tested before
  // j is used.
  if (j.is_discarded()) {
    // Say where, without exceptions: find the first bad byte with the SAX error handler.
    struct Locate : nlohmann::json_sax<nlohmann::json> {
      std::size_t at = 0;
      bool null() override { return true; }
      bool boolean(bool) override { return true; }
      bool number_integer(number_integer_t) override { return true; }
      bool number_unsigned(number_unsigned_t) override { return true; }
      bool number_float(number_float_t, const string_t&) override { return true; }
      bool string(string_t&) override { return true; }
      bool binary(binary_t&) override { return true; }
      bool start_object(std::size_t) override { return true; }
      bool key(string_t&) override { return true; }
      bool end_object() override { return true; }
      bool start_array(std::size_t) override { return true; }
      bool end_array() override { return true; }
      bool parse_error(std::size_t position, const std::string&,
                       const nlohmann::detail::exception&) override {
        // The other handlers return true to go on; the false after this stops the parse at the
        // first error.
        at = position;
        return false;
      }
    } locate;
    nlohmann::json::sax_parse(text.begin(), text.end(), &locate,
                              nlohmann::json::input_format_t::json, /*strict=*/true);
    engine::Log::Warning(std::string(what) + ": not valid JSON (near byte " +
                         std::to_string(locate.at) + ")");
    return std::nullopt;
  }
  return j;
}

std::optional<nlohmann::json> Json::ParseObject(std::string_view text, std::string_view what) {
  auto j = Parse(text, what);
  // A list or a bare number is valid JSON and passes Parse(), so the top level is tested here.
  if (j && !j->is_object()) {
    engine::Log::Warning(std::string(what) + ": expected a JSON object");
    return std::nullopt;
  }
  return j;
}

std::optional<nlohmann::json> Json::ParseFile(const std::filesystem::path& file) {
  std::optional<std::string> text = engine::TextFile::Read(file.string());
  if (!text) return std::nullopt;
  return Parse(*text, file.string());
}

// The pointer leads into obj and lasts only as long as that entry does. A key holding null gives a
// pointer to a null value, not nullptr.
const nlohmann::json* Json::Find(const nlohmann::json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

void Json::WarnBadValue(const Place& place, std::string_view key, const nlohmann::json& v) {
  const char* kind = v.is_string()    ? "a text"
                     : v.is_boolean() ? "true or false"
                     : v.is_number()  ? "a number out of range"
                     : v.is_null()    ? "null"
                     : v.is_array()   ? "a list"
                                      : "an object";
  engine::Log::Warning(std::string(place.source) + ": " + std::string(place.entry) + ": \"" +
                       std::string(key) + "\" holds " + kind + "; using the default");
}

void Json::AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  std::array<char, 64> digits{};
  // No terminating zero is written, so the length comes from the returned end: 1.0 gives three
  // characters, "1.0".
  const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

}  // namespace platform
