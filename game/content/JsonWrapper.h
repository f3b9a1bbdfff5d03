#pragma once
// Bare JSON arrays through an {"Items":[...]} object, for readers that only take objects.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"
#include "engine/log/Log.h"
#include "game/content/SharedRecordField.h"

namespace Vantora {

class JsonWrapper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
    REFLECT(Wrapper, Items)
  };

  // nullopt (logged) when the text is not such an object.
  template <class T>
  static std::optional<std::vector<T>> FromJson(const std::string& json) {
    std::string error;
    const auto j = engine::ParseJsonText(json, error);
    Wrapper<T> wrapper;
    std::vector<std::string> errors;
    if (!j || !engine::FromJsonValue(*j, wrapper, &errors)) {
      if (!j) errors.insert(errors.begin(), error);
      engine::Log::Error("JsonWrapper: unreadable array" +
                         (errors.empty() ? std::string() : ": " + engine::EscapeForLog(errors.front())));
      return std::nullopt;
    }
    return std::move(wrapper.Items);
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    Wrapper<T> wrapper;
    wrapper.Items = array;
    return engine::ToJsonText(wrapper);
  }
};

}  // namespace Vantora
