#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Thin helpers over nlohmann-json that never let an exception out: bad text
// is logged (with `what` naming the source) and gives nullopt or the default.
// Text nested deeper than kMaxDepth is refused before it is parsed (anything that walks
// a parsed value recursively would run out of stack on it).
class Json {
 public:
  static constexpr int kMaxDepth = 64;

  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what = "JSON");
  // A regular file of at most a few MiB (engine::TextFile), parsed.
  static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file);
  // Whether arrays and objects in the text nest deeper than maxDepth (strings are skipped).
  static bool NestsDeeperThan(std::string_view text, int maxDepth);
  // Parse() that also requires an object at the top.
  static std::optional<nlohmann::json> ParseObject(std::string_view text,
                                                   std::string_view what = "JSON");

  // obj[key] as T when obj is an object holding a value of a fitting type,
  // else defaultValue. Numbers fit any arithmetic T; bool fits only bool.
  template <class T>
  static T Get(const nlohmann::json& obj, std::string_view key, T defaultValue);
  static std::string GetString(const nlohmann::json& obj, std::string_view key,
                               std::string_view defaultValue = "") {
    return Get<std::string>(obj, key, std::string(defaultValue));
  }
  // obj[key] when it exists, else nullptr.
  static const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key);
  // Appends a number as dump() writes it: the library's shortest form that reads back, with
  // ".0" on whole numbers; NaN and infinity are null. For text written by hand that must
  // read as the library's own.
  static void AppendNumber(std::string& out, double value);

  // Where a value is read from, for log lines: the file and the entry in it.
  struct Place {
    std::string_view source;
    std::string_view entry;
  };
  // Get() that logs a value which is there but of the wrong type or out of range, with
  // the source, the entry and the key. A missing key is not logged.
  template <class T>
  static T Get(const nlohmann::json& obj, std::string_view key, T defaultValue,
               const Place& place) {
    const nlohmann::json* v = Find(obj, key);
    if (v == nullptr) return defaultValue;
    T value = Get<T>(obj, key, defaultValue);
    if (!Fits<T>(*v)) WarnBadValue(place, key, *v);
    return value;
  }

 private:
  template <class T>
  static bool Fits(const nlohmann::json& v);
  static void WarnBadValue(const Place& place, std::string_view key, const nlohmann::json& v);
};

// Whether Get<T> takes the value as it is (rather than giving the default).
template <class T>
bool Json::Fits(const nlohmann::json& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
           d <= static_cast<double>(std::numeric_limits<T>::max());
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v.is_number();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string();
  } else {
    return true;
  }
}

template <class T>
T Json::Get(const nlohmann::json& obj, std::string_view key, T defaultValue) {
  const nlohmann::json* v = Find(obj, key);
  if (v == nullptr) return defaultValue;
  if constexpr (std::is_same_v<T, bool>) {
    return v->is_boolean() ? v->get<bool>() : defaultValue;
  } else if constexpr (std::is_integral_v<T>) {
    // Range-checked: a huge number in a table must not wrap or overflow.
    if (v->is_number_unsigned()) {
      auto u = v->get<std::uint64_t>();
      return u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(u)
                                                                            : defaultValue;
    }
    if (!v->is_number()) return defaultValue;
    double d = v->get<double>();
    if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max()))) {
      return defaultValue;
    }
    return v->is_number_integer() ? static_cast<T>(v->get<std::int64_t>()) : static_cast<T>(d);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v->is_number() ? v->get<T>() : defaultValue;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v->is_string() ? v->get<std::string>() : defaultValue;
  } else {
    try {
      return v->get<T>();
    } catch (const nlohmann::json::exception&) {
      return defaultValue;
    }
  }
}

}  // namespace platform
