#pragma once
// What the game asks of the operating system: open a web page, and who and where it is.
#include <string>
#include <string_view>

namespace Vantora {

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;
  // Hands `url` to the system's opener. Returns false (and logs) when the address is refused or the opener
  // could not be started.
  virtual bool OpenURL(const std::string& url) = 0;
  virtual std::string Platform() const = 0;
  virtual std::string ApplicationIdentifier() const = 0;
  // English name of the system language, such as "English" or "Russian".
  virtual std::string SystemLanguage() const = 0;
};

}  // namespace Vantora
