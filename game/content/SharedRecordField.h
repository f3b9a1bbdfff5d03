#pragma once
// Nullable, shared record fields. Content records refer to each other by shared_ptr: a nested record may be
// absent (written as null, left null when its key is missing), and the catalogue hands out the very objects it
// holds. Template copies get their own deep copy, so a play never changes the template it came from.
#include <memory>

#include "engine/core/Reflect.h"

namespace engine {

template <Reflected U>
requires(!std::is_base_of_v<Asset, U>) struct FieldTraits<std::shared_ptr<U>> {
  static Json Write(const std::shared_ptr<U>& v, WriteContext& ctx) {
    return v ? FieldTraits<U>::Write(*v, ctx) : Json(nullptr);
  }
  static bool Read(const Json& j, std::shared_ptr<U>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto fresh = std::make_shared<U>();
    if (!FieldTraits<U>::Read(j, *fresh, ctx)) return false;
    v = std::move(fresh);
    return true;
  }
  static void Copy(std::shared_ptr<U>& d, const std::shared_ptr<U>& s, const CopyMap& map) {
    if (!s) {
      d.reset();
      return;
    }
    d = std::make_shared<U>();
    FieldTraits<U>::Copy(*d, *s, map);
  }
};

}  // namespace engine
