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
class Json {
 public:
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what = "JSON");
  static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file);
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
};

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
