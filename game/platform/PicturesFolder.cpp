/*
 * Finds the user's pictures folder from the environment and the desktop's user-dirs file. Resolve
 * needs an absolute HOME, picks the config folder, reads user-dirs.dirs with a size limit and
 * passes the text to ParseUserDirs. When that yields nothing, the answer is Pictures under home,
 * without a check that the folder exists. The overload without arguments supplies the process
 * environment as the lookup.
 */
#include "game/platform/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace Vantora {

namespace {

// The carriage return is stripped so that files with CRLF line ends parse too; otherwise the
// closing quote would not be the last character of a line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// An absent file gives nullopt without a log line; an unknown or excessive size gives nullopt with
// a warning.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > PicturesFolder::MAX_USER_DIRS_BYTES) {
    engine::Log::Warning("Pictures folder: " + path.string() + " is unreadable or too large, ignored");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open sets failbit without eofbit and is caught here.
  if (!in && !in.eof()) return std::nullopt;
  return text.str();
}

}  // namespace

std::optional<std::filesystem::path> PicturesFolder::ParseUserDirs(std::string_view text,
                                                                   const std::filesystem::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a newline, end is npos and substr takes the rest, so a last line with no line end
    // still counts.
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.substr(0, kKey.size()) != kKey) continue;
    std::string_view value = line.substr(kKey.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // Shell quoting: a backslash takes the next character as it is.
    std::string unquoted;
    bool bad = false;
    for (size_t i = 0; i < value.size(); ++i) {
      char c = value[i];
      if (c == '\\' && i + 1 < value.size()) c = value[++i];
      // Tested after unquoting, so an escaped control character rejects the line as well.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) bad = true;
      unquoted.push_back(c);
    }
    if (bad) continue;
    std::filesystem::path path;
    // $HOME must be a whole path part: with home /home/u, "$HOME/Pics" gives /home/u/Pics, while
    // "$HOMEX/Pics" is ignored.
    if (unquoted.rfind("$HOME", 0) == 0 && (unquoted.size() == 5 || unquoted[5] == '/'))
      path = home / std::filesystem::path(unquoted.substr(unquoted.size() > 5 ? 6 : 5));
    else if (!unquoted.empty() && unquoted.front() == '/')
      path = unquoted;
    else
      continue;
    // Normalising first lets "$HOME/." be recognised as the home folder below. Two forms are
    // compared there because path equality distinguishes a trailing slash.
    path = path.lexically_normal();
    // "$HOME/" marks the folder as switched off.
    if (path == home.lexically_normal() || path == (home / "").lexically_normal()) continue;
    found = path;  // the last assignment wins, as in a shell
  }
  return found;
}

std::filesystem::path PicturesFolder::Resolve(const EnvLookup& env) {
  const auto homeValue = env("HOME");
  if (!homeValue || homeValue->empty() || homeValue->front() != '/') return {};
  const std::filesystem::path home(*homeValue);
  std::filesystem::path config = home / ".config";
  // A relative XDG_CONFIG_HOME is ignored and ~/.config stays in use.
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') config = *xdg;
  try {
    if (auto text = ReadSmallFile(config / "user-dirs.dirs")) {
      if (auto pictures = ParseUserDirs(*text, home)) return *pictures;
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Pictures folder: the user-dirs file could not be read: ") + e.what());
  }
  return home / "Pictures";
}

std::filesystem::path PicturesFolder::Resolve() {
  return Resolve([](std::string_view name) -> std::optional<std::string> {
    // getenv needs a null-terminated name, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace Vantora
