#pragma once
// Field reflection. A class lists its public fields once, next to its declaration:
//
//   struct PackInfo { std::string packUID; int unlockCount = 0; REFLECT(PackInfo, packUID, unlockCount) };
//
// That one list serves data files (read/write by field name, keys in declaration order), deep copies of
// object templates and the automation's state dump. Components use the same macro (see Component.h).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;

// Supplies what reading data needs beyond the JSON: object and asset references, and error collection.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // `ref` is the JSON of a non-null object reference; null when it does not resolve.
  virtual GameObject* ResolveObject(const Json& /*ref*/) { return nullptr; }
  virtual std::shared_ptr<Asset> ResolveAsset(const std::type_info& /*type*/, const std::string& /*name*/) {
    return nullptr;
  }
  void Error(const std::string& message) { errors.push_back(path.empty() ? message : path + ": " + message); }

  std::string path;  // where in the document reading is, for messages
  std::vector<std::string> errors;
  bool strict = false;  // unknown keys in a record are errors (data files) or ignored (stored records)
  // Stored records: a bad field keeps its default and a bad array entry is left out, each with an error, so
  // everything readable is kept. Data files (false) reject the record or array that holds a bad value.
  bool keepReadable = false;
};

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json ObjectRef(const GameObject* object);
  virtual Json AssetRef(const Asset* asset) { return asset ? Json(asset->name) : Json(nullptr); }
};

// Originals to copies, filled while deep-copying a tree, so references inside the tree follow the copy.
class CopyMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  template <class T>
  T* Map(T* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

template <class C, class M>
struct FieldDesc {
  const char* name;
  M C::*member;
};

template <class C, class M>
constexpr FieldDesc<C, M> MakeField(const char* name, M C::*member) {
  return {name, member};
}

template <class T>
concept Reflected = requires {
  T::Fields();
};

template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
inline void ScopedPath(ReadContext& ctx, const std::string& suffix, auto&& fn) {
  std::string saved = ctx.path;
  ctx.path += suffix;
  fn();
  ctx.path = std::move(saved);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static Json Write(const bool& v, WriteContext&) { return v; }
  static bool Read(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected a boolean"), false;
    v = j.get<bool>();
    return true;
  }
  static void Copy(bool& d, const bool& s, const CopyMap&) { d = s; }
};

namespace detail {
// Whether the JSON number `j` is a whole number within [lo, hi], giving it in `out`. Never wraps: 300 is not a
// byte and 65540 is not a 16-bit number.
inline bool WholeNumberIn(const Json& j, int64_t lo, uint64_t hi, int64_t& outSigned, uint64_t& outUnsigned,
                          bool& isNegative) {
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > hi) return false;
    outUnsigned = u;
    isNegative = false;
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i < lo || (i >= 0 && static_cast<uint64_t>(i) > hi)) return false;
    outSigned = i;
    outUnsigned = static_cast<uint64_t>(i);
    isNegative = i < 0;
    return true;
  }
  const double d = j.get<double>();
  // 2^63 and -2^63 are exact doubles; anything at or past them (or not finite) is outside every integer type.
  if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
    return false;
  }
  const int64_t i = static_cast<int64_t>(d);
  if (i < lo || (i >= 0 && static_cast<uint64_t>(i) > hi)) return false;
  outSigned = i;
  outUnsigned = static_cast<uint64_t>(i);
  isNegative = i < 0;
  return true;
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json Write(const T& v, WriteContext&) { return v; }
  static bool Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected an integer"), false;
    constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<T>::min());
    constexpr uint64_t hi = static_cast<uint64_t>(std::numeric_limits<T>::max());
    int64_t i = 0;
    uint64_t u = 0;
    bool negative = false;
    if (!detail::WholeNumberIn(j, lo, hi, i, u, negative)) {
      return ctx.Error("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                       j.dump()),
             false;
    }
    v = negative ? static_cast<T>(i) : static_cast<T>(u);
    return true;
  }
  static void Copy(T& d, const T& s, const CopyMap&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Json Write(const T& v, WriteContext&) { return v; }
  static bool Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number"), false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      return ctx.Error("number " + j.dump() + " is out of range"), false;
    }
    v = static_cast<T>(d);
    return true;
  }
  static void Copy(T& d, const T& s, const CopyMap&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static Json Write(const T& v, WriteContext&) { return static_cast<int64_t>(v); }
  static bool Read(const Json& j, T& v, ReadContext& ctx) {
    int64_t i = 0;
    uint64_t u = 0;
    bool negative = false;
    if (!j.is_number() ||
        !detail::WholeNumberIn(j, static_cast<int64_t>(std::numeric_limits<U>::min()),
                               static_cast<uint64_t>(std::numeric_limits<U>::max()), i, u, negative)) {
      return ctx.Error("expected an enumeration value, got " + j.dump()), false;
    }
    v = negative ? static_cast<T>(static_cast<U>(i)) : static_cast<T>(static_cast<U>(u));
    return true;
  }
  static void Copy(T& d, const T& s, const CopyMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static Json Write(const std::string& v, WriteContext&) { return v; }
  static bool Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string"), false;
    v = j.get<std::string>();
    return true;
  }
  static void Copy(std::string& d, const std::string& s, const CopyMap&) { d = s; }
};

namespace detail {
template <size_t N>
inline bool ReadFloats(const Json& j, float* out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != N) return ctx.Error("expected an array of " + std::to_string(N) + " numbers"), false;
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) return ctx.Error("expected an array of " + std::to_string(N) + " numbers"), false;
    const double d = j[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      return ctx.Error("number " + j[i].dump() + " is out of range"), false;
    }
    out[i] = static_cast<float>(d);
  }
  return true;
}
}  // namespace detail

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool Read(const Json& j, V& v, ReadContext& ctx) {
    float f[N];
    if (!detail::ReadFloats<N>(j, f, ctx)) return false;
    for (glm::length_t i = 0; i < N; ++i) v[i] = f[i];
    return true;
  }
  static void Copy(V& d, const V& s, const CopyMap&) { d = s; }
};

// Quaternions are written as [x, y, z, w].
template <>
struct FieldTraits<Quat> {
  static Json Write(const Quat& q, WriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
  static bool Read(const Json& j, Quat& q, ReadContext& ctx) {
    float f[4];
    if (!detail::ReadFloats<4>(j, f, ctx)) return false;
    q = Quat(f[3], f[0], f[1], f[2]);
    return true;
  }
  static void Copy(Quat& d, const Quat& s, const CopyMap&) { d = s; }
};

// Colours are written as [r, g, b, a] in [0, 1]; a three-element array means opaque.
template <>
struct FieldTraits<Color> {
  static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static bool Read(const Json& j, Color& c, ReadContext& ctx) {
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
      if (!detail::ReadFloats<3>(j, f, ctx)) return false;
    } else if (!detail::ReadFloats<4>(j, f, ctx)) {
      return false;
    }
    c = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  static void Copy(Color& d, const Color& s, const CopyMap&) { d = s; }
};

template <class U>
struct FieldTraits<std::vector<U>> {
  static Json Write(const std::vector<U>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const U& e : v) a.push_back(FieldTraits<U>::Write(e, ctx));
    return a;
  }
  static bool Read(const Json& j, std::vector<U>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected an array"), false;
    if (ctx.keepReadable) {
      std::vector<U> kept;
      for (size_t i = 0; i < j.size(); ++i) {
        U entry{};
        bool good = false;
        detail::ScopedPath(ctx, "[" + std::to_string(i) + "]", [&] { good = FieldTraits<U>::Read(j[i], entry, ctx); });
        if (good) {
          kept.push_back(std::move(entry));
        } else {
          ctx.Error("entry [" + std::to_string(i) + "] left out");
        }
      }
      v = std::move(kept);
      return true;
    }
    std::vector<U> out(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      detail::ScopedPath(ctx, "[" + std::to_string(i) + "]",
                         [&] { ok = FieldTraits<U>::Read(j[i], out[i], ctx) && ok; });
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static void Copy(std::vector<U>& d, const std::vector<U>& s, const CopyMap& map) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<U>::Copy(d[i], s[i], map);
  }
};

template <class U, size_t N>
struct FieldTraits<std::array<U, N>> {
  static Json Write(const std::array<U, N>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const U& e : v) a.push_back(FieldTraits<U>::Write(e, ctx));
    return a;
  }
  static bool Read(const Json& j, std::array<U, N>& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) return ctx.Error("expected an array of " + std::to_string(N)), false;
    bool ok = true;
    for (size_t i = 0; i < N; ++i) {
      detail::ScopedPath(ctx, "[" + std::to_string(i) + "]", [&] { ok = FieldTraits<U>::Read(j[i], v[i], ctx) && ok; });
    }
    return ok;
  }
  static void Copy(std::array<U, N>& d, const std::array<U, N>& s, const CopyMap& map) {
    for (size_t i = 0; i < N; ++i) FieldTraits<U>::Copy(d[i], s[i], map);
  }
};

// Shared assets are written by name and shared, never copied, with their holders.
template <class U>
struct FieldTraits<std::shared_ptr<U>, std::enable_if_t<std::is_base_of_v<Asset, U>>> {
  static Json Write(const std::shared_ptr<U>& v, WriteContext& ctx) { return ctx.AssetRef(v.get()); }
  static bool Read(const Json& j, std::shared_ptr<U>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return ctx.Error("expected an asset name"), false;
    auto asset = std::dynamic_pointer_cast<U>(ctx.ResolveAsset(typeid(U), j.get<std::string>()));
    if (!asset) return ctx.Error("asset \"" + j.get<std::string>() + "\" does not resolve"), false;
    v = std::move(asset);
    return true;
  }
  static void Copy(std::shared_ptr<U>& d, const std::shared_ptr<U>& s, const CopyMap&) { d = s; }
};

// Object and component references; defined in ReflectRefs.h, which needs the object model.
template <class U>
struct FieldTraits<Ref<U>>;

// Records: any type with a REFLECT list becomes a JSON object, keys in declaration order.
template <Reflected T>
struct FieldTraits<T> {
  static Json Write(const T& v, WriteContext& ctx) {
    Json o = Json::object();
    std::apply(
        [&](const auto&... f) {
          ((o[f.name] = FieldTraits<std::decay_t<decltype(v.*(f.member))>>::Write(v.*(f.member), ctx)), ...);
        },
        T::Fields());
    return o;
  }
  static bool Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object"), false;
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
          (([&] {
             auto it = j.find(f.name);
             if (it == j.end()) return;
             detail::ScopedPath(ctx, std::string(".") + f.name, [&] {
               auto& field = v.*(f.member);
               using F = std::decay_t<decltype(field)>;
               if constexpr (std::is_copy_constructible_v<F>) {
                 if (ctx.keepReadable) {
                   // Read into a copy, so a half-read value never replaces the default.
                   F value = field;
                   if (FieldTraits<F>::Read(*it, value, ctx)) {
                     field = std::move(value);
                   } else {
                     ctx.Error("kept the default");
                   }
                   return;
                 }
               }
               ok = FieldTraits<F>::Read(*it, field, ctx) && ok;
             });
           }()),
           ...);
        },
        T::Fields());
    if (ctx.strict) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        std::apply([&](const auto&... f) { ((known = known || it.key() == f.name), ...); }, T::Fields());
        if (!known) {
          ctx.Error("unknown field \"" + it.key() + "\"");
          ok = false;
        }
      }
    }
    return ok;
  }
  static void Copy(T& d, const T& s, const CopyMap& map) {
    std::apply(
        [&](const auto&... f) {
          (FieldTraits<std::decay_t<decltype(d.*(f.member))>>::Copy(d.*(f.member), s.*(f.member), map), ...);
        },
        T::Fields());
  }
};

// Record <-> JSON helpers for plain data (no object references).
template <class T>
Json ToJsonValue(const T& value) {
  WriteContext ctx;
  return FieldTraits<T>::Write(value, ctx);
}

// Compact text, keys in declaration order.
template <class T>
std::string ToJsonText(const T& value) {
  return ToJsonValue(value).dump();
}

// Reads fields present in `j` into `out`; unknown keys ignored. Errors are appended to `errors` if given.
template <class T>
bool FromJsonValue(const Json& j, T& out, std::vector<std::string>* errors = nullptr) {
  ReadContext ctx;
  const bool ok = FieldTraits<T>::Read(j, out, ctx);
  if (errors) errors->insert(errors->end(), ctx.errors.begin(), ctx.errors.end());
  return ok;
}

// For stored records: every readable field and array entry is kept; a bad field keeps its default and a bad
// entry is left out, each with a line in `errors`. False only when `j` is not the record's kind of value.
template <class T>
bool FromStoredJsonValue(const Json& j, T& out, std::vector<std::string>& errors) {
  ReadContext ctx;
  ctx.keepReadable = true;
  const bool ok = FieldTraits<T>::Read(j, out, ctx);
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  return ok;
}

}  // namespace engine

// ---- the declaration macro ----
#define ENGINE_REFLECT_PARENS ()
#define ENGINE_REFLECT_EXPAND(...) \
  ENGINE_REFLECT_EXPAND4(ENGINE_REFLECT_EXPAND4(ENGINE_REFLECT_EXPAND4(ENGINE_REFLECT_EXPAND4(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND4(...) \
  ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND3(...) \
  ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND2(...) \
  ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND1(...) __VA_ARGS__
#define ENGINE_REFLECT_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_REFLECT_EXPAND(ENGINE_REFLECT_HELPER(macro, __VA_ARGS__)))
#define ENGINE_REFLECT_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(ENGINE_REFLECT_AGAIN ENGINE_REFLECT_PARENS(macro, __VA_ARGS__))
#define ENGINE_REFLECT_AGAIN() ENGINE_REFLECT_HELPER
#define ENGINE_REFLECT_ENTRY(field) std::make_tuple(::engine::MakeField(#field, &ReflectSelf::field)),

// Inside a class or struct: REFLECT(ClassName, field1, field2, ...). Field names are the member names.
// (kTypeName is [[maybe_unused]]: clang warns of it in records that live in one file and never log their name.)
#define REFLECT(Class, ...)                                                                           \
 public:                                                                                              \
  using ReflectSelf = Class;                                                                          \
  [[maybe_unused]] static constexpr const char* kTypeName = #Class;                                   \
  static auto Fields() {                                                                              \
    return std::tuple_cat(ENGINE_REFLECT_FOR_EACH(ENGINE_REFLECT_ENTRY, __VA_ARGS__) std::tuple<>{}); \
  }

// For a class deriving from a reflected base: the base's fields come first.
#define REFLECT_DERIVED(Class, Base, ...)                                                                             \
 public:                                                                                                              \
  using ReflectSelf = Class;                                                                                          \
  [[maybe_unused]] static constexpr const char* kTypeName = #Class;                                                   \
  static auto Fields() {                                                                                              \
    return std::tuple_cat(Base::Fields(), ENGINE_REFLECT_FOR_EACH(ENGINE_REFLECT_ENTRY, __VA_ARGS__) std::tuple<>{}); \
  }
