#pragma once
// Names that come from content, scripts or the command line and end up in a file path. They never leave their
// folder: a name is one path component, or it is refused.
#include <string>
#include <string_view>

namespace engine {

// Not empty, not "." or "..", no '/', '\\' or NUL, no control characters, at most 255 bytes.
bool IsSinglePathComponent(std::string_view name);

// A relative path whose every component passes IsSinglePathComponent: stays inside the folder it is joined to.
bool IsPathInsideFolder(std::string_view path);

}  // namespace engine
