#pragma once
// Records as bytes: CBOR of {"type": <record type name>, "value": <the record's fields>}, so reading checks that
// the bytes hold the type asked for.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/SharedRecordField.h"

namespace Vantora {

class BinarySerializer {
 public:
  template <class T>
  static std::vector<uint8_t> ToByteArray(const T& value) {
    engine::Json j = engine::Json::object();
    j["type"] = T::kTypeName;
    j["value"] = engine::ToJsonValue(value);
    return engine::Json::to_cbor(j);
  }

  // Null for no bytes, or bytes that hold another type. Throws (std::exception) on bytes that do not decode.
  template <class T>
  static std::shared_ptr<T> FromByteArray(const std::vector<uint8_t>* bytes) {
    if (!bytes || bytes->empty()) return nullptr;
    const engine::Json j = engine::Json::from_cbor(*bytes);
    if (!j.is_object() || !j.contains("type") || !j.contains("value") || j["type"] != T::kTypeName) return nullptr;
    auto out = std::make_shared<T>();
    std::vector<std::string> errors;
    if (!engine::FromJsonValue(j["value"], *out, &errors))
      throw std::runtime_error(errors.empty() ? "unreadable record" : errors.front());
    return out;
  }
};

}  // namespace Vantora
