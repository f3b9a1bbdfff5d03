/*
 * Checks that OpenURL accepts or refuses an address at once and leaves the opening to another
 * thread. Accepted addresses reach the opener callback in call order, and the destructor finishes
 * the queue, so the tests look at the results after the service's scope ends.
 */
#include "game/platform/DesktopApplicationServices.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace Vantora {
namespace {

// Filled by the opener on its own thread, hence the mutex.
struct Opened {
  std::mutex mutex;
  std::vector<std::string> urls;
  std::vector<std::thread::id> threads;
};

TEST(DesktopApplicationServices, OpensAllowedAddressesOffTheCallingThreadInOrder) {
  Opened opened;
  {
    DesktopApplicationServices services("id", [&](const std::string& url) {
      std::lock_guard lock(opened.mutex);
      opened.urls.push_back(url);
      opened.threads.push_back(std::this_thread::get_id());
      return true;
    });
    EXPECT_TRUE(services.OpenURL("https://example.org/a"));
    // A refused address returns false and must not reach the opener.
    EXPECT_FALSE(services.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(services.OpenURL("--help"));
    EXPECT_TRUE(services.OpenURL("market://details?id=x"));
  }  // the destructor opens what is still queued
  ASSERT_EQ(opened.urls, (std::vector<std::string>{"https://example.org/a", "market://details?id=x"}));
  for (const auto& id : opened.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(DesktopApplicationServices, AFailingOpenerStillAcceptsTheNextAddress) {
  std::vector<std::string> tried;
  {
    DesktopApplicationServices services("id", [&](const std::string& url) {
      tried.push_back(url);
      return false;
    });
    // True means the address was queued, not that it opened.
    EXPECT_TRUE(services.OpenURL("http://a.example"));
    EXPECT_TRUE(services.OpenURL("http://b.example"));
  }
  EXPECT_EQ(tried, (std::vector<std::string>{"http://a.example", "http://b.example"}));
}

}  // namespace
}  // namespace Vantora
