#pragma once
// Records from XML text. Elements are named after the record's fields; a field's default value decides how
// its text is read (number, flag, text, nested record, list of items). Unknown elements are ignored, as
// with the JSON records. No shipped content uses XML; this serves configuration files that a designer may
// prefer to write by hand.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/log/Log.h"
#include "engine/storage/PackagedResources.h"
#include "game/content/SharedRecordField.h"

namespace Vantora {

class XmlUtils {
 public:
  // Null when the text is not XML or does not read as a T (logged).
  template <class T>
  static std::shared_ptr<T> Deserialize(const std::string& text) {
    const T defaults{};
    std::optional<engine::Json> json = ToJson(text, engine::ToJsonValue(defaults));
    if (!json) return nullptr;
    auto out = std::make_shared<T>();
    std::vector<std::string> errors;
    if (!engine::FromJsonValue(*json, *out, &errors)) {
      engine::Log::Error("XML does not read as " + std::string(T::kTypeName) + ": " +
                         (errors.empty() ? std::string("unknown error") : errors.front()));
      return nullptr;
    }
    return out;
  }

  // Null for a missing resource.
  template <class T>
  static std::shared_ptr<T> DeserializeTextAssetFileFromResources(const engine::PackagedResources& resources,
                                                                 const std::string& path) {
    std::optional<std::string> text = resources.LoadText(path);
    if (!text) return nullptr;
    return Deserialize<T>(*text);
  }

  // The document's root element as JSON shaped like `shape` (a record written with its defaults).
  static std::optional<engine::Json> ToJson(const std::string& text, const engine::Json& shape);
};

}  // namespace Vantora
