/*
 * Turns XML text into JSON whose types follow a sample value, so that the JSON record reader can
 * fill the record. ToJson parses the text and hands the root element to Shaped, which walks the
 * XML and the sample together. Leaf converts the text at the ends, and Guess takes over where the
 * sample offers only null.
 */
#include "game/content/XmlUtils.h"

#include <charconv>
#include <pugixml.hpp>

namespace Vantora {
namespace {

engine::Json Guess(const pugi::xml_node& node);

std::optional<double> ParseNumber(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: "12px" is refused although 12 was read from it.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

engine::Json Leaf(const std::string& text, const engine::Json& shape) {
  if (shape.is_string()) return text;
  if (shape.is_boolean()) return text == "true" || text == "True" || text == "1";
  if (shape.is_number_integer() || shape.is_number_unsigned()) {
    if (auto n = ParseNumber(text)) return static_cast<int64_t>(*n);
    return text;  // a type error the record reader reports with its path
  }
  if (shape.is_number()) {
    if (auto n = ParseNumber(text)) return *n;
    return text;
  }
  // No usable shape: text that reads as a number becomes one, and the rest stays text, so "true"
  // is not turned into a flag here.
  if (auto n = ParseNumber(text)) return *n;
  return text;
}

engine::Json Shaped(const pugi::xml_node& node, const engine::Json& shape) {
  if (shape.is_object()) {
    engine::Json o = engine::Json::object();
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      auto it = shape.find(child.name());
      if (it == shape.end()) continue;
      // Assignment by name: when an element is repeated, the last one wins.
      o[child.name()] = Shaped(child, *it);
    }
    return o;
  }
  if (shape.is_array()) {
    // The first sample item sets the shape for the whole list. An empty sample list leaves it
    // null, and each item is then guessed separately. The names of the item elements play no part.
    const engine::Json itemShape = shape.empty() ? engine::Json() : shape.front();
    engine::Json a = engine::Json::array();
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      a.push_back(itemShape.is_null() ? Guess(child) : Shaped(child, itemShape));
    }
    return a;
  }
  if (shape.is_null()) return Guess(node);
  return Leaf(node.text().as_string(), shape);
}

// Without a shape (an absent nested record, an empty list): elements with children become objects.
engine::Json Guess(const pugi::xml_node& node) {
  bool hasElements = false;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) hasElements = true;
  if (!hasElements) return Leaf(node.text().as_string(), engine::Json());
  engine::Json o = engine::Json::object();
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) o[child.name()] = Guess(child);
  return o;
}

}  // namespace

std::optional<engine::Json> XmlUtils::ToJson(const std::string& text, const engine::Json& shape) {
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_string(text.c_str());
  if (!result) {
    engine::Log::Error(std::string("XML could not be read: ") + result.description() + " at offset " +
                       std::to_string(result.offset));
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    engine::Log::Error("XML has no root element");
    return std::nullopt;
  }
  // The root's own name is not compared with anything; only its content counts.
  return Shaped(root, shape);
}

}  // namespace Vantora
