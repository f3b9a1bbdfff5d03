// The request rules both HTTP clients share (the desktop's judges a redirect before following it, the browser's
// once its fetch has followed it): the addresses sent, and the redirects taken.
#include "engine/net/RequestPolicy.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct AddressCase {
  const char* url;
  bool sent;
};

class RequestPolicyAddressTest : public ::testing::TestWithParam<AddressCase> {};

// RefuseRequest returns an empty optional when the address may be sent and a sentence with the
// reason otherwise. The sentence must quote the address; for the empty address that check holds
// trivially, as an empty string is found in any text.
TEST_P(RequestPolicyAddressTest, SendsOnlyWebAddresses) {
  const AddressCase& c = GetParam();
  const auto refusal = RequestPolicy::RefuseRequest(HttpRequest::Get(c.url));
  EXPECT_EQ(!refusal, c.sent) << c.url;
  if (refusal) {
    EXPECT_NE(refusal->find(c.url), std::string::npos) << *refusal;
  }
}

// The scheme is compared without regard to case, and an address without one is refused, not
// completed.
INSTANTIATE_TEST_SUITE_P(Addresses, RequestPolicyAddressTest,
                         ::testing::Values(AddressCase{"http://example.org/a", true},
                                           AddressCase{"HTTPS://example.org/a", true},
                                           AddressCase{"https://", false},  // nothing after the scheme
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"ftp://example.org/a", false},
                                           AddressCase{"example.org/a", false}, AddressCase{"", false}));

struct RedirectCase {
  const char* name;
  const char* fromScheme;
  const char* toScheme;
  const char* toHost;
  const char* refusal;  // a part of the sentence, or null when followed
};

class RequestPolicyRedirectTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RequestPolicyRedirectTest, FollowsOnlyWithinTheRules) {
  const RedirectCase& c = GetParam();
  // The request starts at content.example, the same host that is passed below as the one
  // redirecting, and only cdn.example is listed besides.
  HttpRequest r = HttpRequest::Get(std::string(c.fromScheme) + "://content.example/pack");
  r.redirectHosts = {"cdn.example"};
  const auto refusal = RequestPolicy::RefuseRedirect(r, c.fromScheme, "content.example", c.toScheme, c.toHost);
  if (!c.refusal) {
    // Dereferencing is fine here, because gtest evaluates the message only when the expectation
    // fails, which is when there is a refusal.
    EXPECT_FALSE(refusal) << *refusal;
  } else {
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
  }
}

// The scheme is judged as well as the host: on the same host, http to https is followed, while
// https to http and a file address are refused. Hosts and schemes match in either case, so "HTTPS"
// on "CDN.example" passes as the listed cdn.example.
INSTANTIATE_TEST_SUITE_P(
    Redirects, RequestPolicyRedirectTest,
    ::testing::Values(RedirectCase{"SameHost", "https", "https", "content.example", nullptr},
                      RedirectCase{"SameHostOtherCase", "http", "http", "Content.Example", nullptr},
                      RedirectCase{"UpToHttps", "http", "https", "content.example", nullptr},
                      RedirectCase{"ListedHost", "https", "HTTPS", "CDN.example", nullptr},
                      RedirectCase{"DownToHttp", "https", "http", "content.example", "from https to http"},
                      RedirectCase{"OtherHost", "https", "https", "evil.example", "another host (evil.example)"},
                      RedirectCase{"NotWeb", "https", "file", "content.example", "a file address"}),
    [](const ::testing::TestParamInfo<RedirectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
