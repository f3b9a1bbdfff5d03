/*
 * Runs the HTTP client against a real content server in a child process, which serves files from a
 * temporary directory and misbehaves for chosen files when given fault rules. A typical test
 * starts the server, sends a request, polls the returned operation until it is done and only then
 * reads its result. Failures come in two separate kinds: a network error, where no usable answer
 * arrived, and an HTTP error, where the server answered with an error status. Redirects, time
 * limits, size limits, aborting and the lifetime of the client are covered as well.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace {

using engine::HttpClient;
using engine::HttpOperation;
using engine::HttpRequest;
using namespace std::chrono_literals;

// Waits in real time, as a frame loop would poll.
bool WaitDone(const HttpOperation& op, std::chrono::seconds limit = 20s) {
  // The steady clock keeps the limit right even if the system time is changed during a run.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  // Asked once more after the loop, so an operation that finishes just as the time runs out still
  // counts as done.
  return op.IsDone();
}

// Compressible, but not trivially: the answer to a whole GET shrinks in transport.
std::string FileBody() {
  // The number changes from line to line (0, 919, 838, ...) and repeats only after 1000 lines,
  // while the text around it stays the same. The whole comes to 123,560 bytes, and the largest
  // product, 3999 * 7919, still fits an int.
  std::string s;
  for (int i = 0; i < 4000; ++i) s += "{\"piece\": " + std::to_string(i * 7919 % 1000) + ", \"depth\": 0.25},\n";
  return s;
}

// Gives each test its own directory, files and client. Members are destroyed in reverse order, so
// the client goes before the directory; a server is a local of the test body and is gone before
// either.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body = FileBody();
    storage_test::WriteFile(root.path() / "AssetBundles" / "iOS" / "pack_a", body);
    storage_test::WriteFile(root.path() / "AssetBundles" / "iOS" / "pack_a.manifest", "line\n");
  }
  // Each fault is a rule of the form "kind:file", as in "stall:pack_a"; with no rules the files
  // are served normally. The caller must keep the returned pointer for as long as it needs the
  // server.
  std::unique_ptr<net_test::ContentServerProcess> Serve(std::vector<std::string> faults = {}, int trickle = 0) {
    auto server = std::make_unique<net_test::ContentServerProcess>(
        net_test::ContentServerProcess::Options{root.path(), std::move(faults), trickle, false});
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and can't be used in a
    // function that returns one. A test whose server failed to start therefore goes on and fails
    // again later.
    EXPECT_TRUE(server->Running()) << "the content server did not start";
    return server;
  }
  std::string Url(const net_test::ContentServerProcess& s, const std::string& name = "pack_a") const {
    return s.Url() + "/AssetBundles/iOS/" + name;
  }

  storage_test::TempDir root;
  std::string body;
  HttpClient client;
};

TEST_F(HttpClientTest, GetBringsTheBodyHeadersAndByteCount) {
  auto server = Serve();
  HttpRequest plain = HttpRequest::Get(Url(*server));
  // Without this the answer may come gzipped, and the announced length and the byte count would be
  // those of the compressed form, not body.size().
  plain.acceptCompressed = false;
  auto op = client.Send(plain);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_FALSE(op->IsNetworkError()) << op->Error();
  EXPECT_FALSE(op->IsHttpError());
  EXPECT_EQ(op->StatusCode(), 200);
  EXPECT_EQ(op->Text(), body);
  EXPECT_EQ(op->ContentLength(), body.size());
  EXPECT_EQ(op->GetResponseHeader("content-length"), std::to_string(body.size())) << "lookup ignores case";
  EXPECT_EQ(op->DownloadedBytes(), body.size());
  EXPECT_EQ(op->Progress(), 1.f);
  EXPECT_TRUE(op->Error().empty());
}

TEST_F(HttpClientTest, CompressedTransferIsDecodedAndSmallerOnTheWire) {
  auto server = Serve();
  auto op = client.Send(HttpRequest::Get(Url(*server)));
  ASSERT_TRUE(WaitDone(*op));
  ASSERT_FALSE(op->IsNetworkError()) << op->Error();
  EXPECT_EQ(op->GetResponseHeader("Content-Encoding"), "gzip");
  EXPECT_EQ(op->Text(), body);
  // DownloadedBytes counts what came over the network, before decoding, while Text gives the
  // decoded body. A third of the body is 41,186 bytes, which the repetitive lines stay well under.
  EXPECT_LT(op->DownloadedBytes(), body.size() / 3);
  EXPECT_EQ(op->ContentLength(), op->DownloadedBytes()) << "the announced length is the length on the wire";
}

TEST_F(HttpClientTest, HeadGivesTheLengthAndNoBody) {
  auto server = Serve();
  HttpRequest head = HttpRequest::Head(Url(*server));
  // Keeps the announced length that of the plain file, so it can be compared with body.size().
  head.acceptCompressed = false;
  auto op = client.Send(head);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_FALSE(op->IsNetworkError()) << op->Error();
  EXPECT_EQ(op->ContentLength(), body.size());
  EXPECT_TRUE(op->Bytes().empty());
}

TEST_F(HttpClientTest, HeadWithoutContentLengthHasNone) {
  auto server = Serve({"nolength:pack_a"});
  auto op = client.Send(HttpRequest::Head(Url(*server)));
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_FALSE(op->IsNetworkError()) << op->Error();
  // The length is optional, so a server that announces none can be told from one that announces
  // zero.
  EXPECT_FALSE(op->ContentLength().has_value());
  EXPECT_FALSE(op->GetResponseHeader("Content-Length").has_value());
}

TEST_F(HttpClientTest, GetWithoutContentLengthReadsToTheEnd) {
  auto server = Serve({"nolength:pack_a"});
  auto op = client.Send(HttpRequest::Get(Url(*server)));
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_FALSE(op->IsNetworkError()) << op->Error();
  EXPECT_EQ(op->Text(), body);
}

TEST_F(HttpClientTest, RangeRequestGetsThePart) {
  auto server = Serve();
  HttpRequest r = HttpRequest::Get(Url(*server));
  // Both ends of a byte range are included, so 10-19 is ten bytes, the same as substr(10, 10). The
  // total after the slash is the size of the whole file, not of the part.
  r.headers = {{"Range", "bytes=10-19"}};
  auto op = client.Send(r);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_EQ(op->StatusCode(), 206);
  EXPECT_EQ(op->Text(), body.substr(10, 10));
  EXPECT_EQ(op->GetResponseHeader("Content-Range"), "bytes 10-19/" + std::to_string(body.size()));
}

struct StatusCase {
  const char* name;
  std::string fault;
  std::string file;
  long status;
};

// HttpClientTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, ErrorStatusIsAnHttpErrorWithItsLine) {
  const StatusCase& c = GetParam();
  // An empty fault has to become an empty list, or the server would be handed an empty string as a
  // rule.
  auto server = Serve(c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault});
  auto op = client.Send(HttpRequest::Get(Url(*server, c.file)));
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_FALSE(op->IsNetworkError()) << op->Error();
  EXPECT_TRUE(op->IsHttpError());
  EXPECT_EQ(op->StatusCode(), c.status);
  EXPECT_NE(op->Error().find(std::to_string(c.status)), std::string::npos) << op->Error();
}

// The injected cases name files that exist, so their status can only come from the fault. The
// pattern "*.manifest" also shows that a rule may match by wildcard.
INSTANTIATE_TEST_SUITE_P(Cases, HttpStatusTest,
                         ::testing::Values(StatusCase{"Missing", "", "nothing_here", 404},
                                           StatusCase{"Escape", "", "../../../../etc/passwd", 404},
                                           StatusCase{"Injected404", "404:pack_a", "pack_a", 404},
                                           StatusCase{"Injected500", "500:*.manifest", "pack_a.manifest", 500}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::string url;
  std::string errorPart;
};

class HttpRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Needs no server or files, so it makes its own client and doesn't use the HttpClientTest fixture.
// The refusal is still reported through the operation, just like a failed transfer.
TEST_P(HttpRefusedTest, IsANetworkErrorWithAReason) {
  HttpClient client;
  auto op = client.Send(HttpRequest::Get(GetParam().url));
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_TRUE(op->IsNetworkError());
  EXPECT_FALSE(op->IsHttpError());
  EXPECT_NE(op->Error().find(GetParam().errorPart), std::string::npos) << op->Error();
}

// The error part is matched as a substring, so "onnect" fits both "connect" and "Connect".
INSTANTIATE_TEST_SUITE_P(Cases, HttpRefusedTest,
                         ::testing::Values(RefusedCase{"ClosedPort", "http://127.0.0.1:1/x", "connect"},
                                           RefusedCase{"File", "file:///etc/passwd", "only http:// and https://"},
                                           RefusedCase{"Ftp", "ftp://127.0.0.1/x", "only http:// and https://"},
                                           RefusedCase{"Empty", "", "only http:// and https://"},
                                           // TLS is verified: a plain-text listener never passes a handshake.
                                           RefusedCase{"TlsToPlainPort", "https://127.0.0.1:1/x", "onnect"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RedirectCase {
  const char* name;
  std::string location;
  bool followed;
};

class HttpRedirectTest : public HttpClientTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpRedirectTest, OnlyWebAddressesAreFollowed) {
  // The text differs from body, so a client that handed over the old file without following the
  // redirect would fail the comparison below.
  storage_test::WriteFile(root.path() / "AssetBundles" / "iOS" / "moved", "the old place");
  // A relative location stays on the same server, whose port is only known once it runs.
  net_test::ContentServerProcess server({root.path(), {"redirect:moved"}, 0, false, GetParam().location});
  // The server is built here and not by Serve, which has no parameter for the redirect's location.
  ASSERT_TRUE(server.Running());
  auto op = client.Send(HttpRequest::Get(Url(server, "moved")));
  ASSERT_TRUE(WaitDone(*op));
  if (GetParam().followed) {
    EXPECT_FALSE(op->IsNetworkError()) << op->Error();
    EXPECT_EQ(op->StatusCode(), 200);
    EXPECT_EQ(op->Text(), body);
  } else {
    EXPECT_TRUE(op->IsNetworkError()) << op->Error();
    EXPECT_TRUE(op->Bytes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpRedirectTest,
                         ::testing::Values(RedirectCase{"SameServer", "/AssetBundles/iOS/pack_a", true},
                                           RedirectCase{"LocalFile", "file:///etc/hostname", false},
                                           RedirectCase{"Ftp", "ftp://127.0.0.1/pack_a", false},
                                           RedirectCase{"Gopher", "gopher://127.0.0.1/pack_a", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A redirect stays on the request's host (another port is the same host) unless the next host is listed. The
// target is a second server; "localhost" names it by another host name than the request's "127.0.0.1".
struct CrossHostCase {
  const char* name;
  std::string target;  // "{port}" stands for the second server's port
  std::vector<std::string> listed;
  bool followed;
};

class HttpCrossHostRedirectTest : public HttpClientTest, public ::testing::WithParamInterface<CrossHostCase> {};

TEST_P(HttpCrossHostRedirectTest, FollowsOnlyToTheSameOrAListedHost) {
  const CrossHostCase& c = GetParam();
  // The target has to run first, because its port becomes part of the location the redirecting
  // server is started with.
  auto target = Serve();
  std::string location = c.target;
  // The 6 is the length of "{port}". Each case's target must contain it: otherwise find gives npos
  // and replace throws.
  location.replace(location.find("{port}"), 6, std::to_string(target->Port()));
  storage_test::WriteFile(root.path() / "AssetBundles" / "iOS" / "moved", "the old place");
  net_test::ContentServerProcess server({root.path(), {"redirect:moved"}, 0, false, location});
  ASSERT_TRUE(server.Running());
  HttpRequest r = HttpRequest::Get(Url(server, "moved"));
  r.redirectHosts = c.listed;
  auto op = client.Send(r);
  ASSERT_TRUE(WaitDone(*op));
  if (c.followed) {
    EXPECT_FALSE(op->IsNetworkError()) << op->Error();
    EXPECT_EQ(op->Text(), body);
    // Exactly one request shows that the body really came from the second server, and that it was
    // asked only once.
    EXPECT_EQ(target->CountRequests("GET", "/pack_a"), 1u);
  } else {
    EXPECT_TRUE(op->IsNetworkError());
    EXPECT_NE(op->Error().find("redirected to another host (localhost)"), std::string::npos) << op->Error();
    EXPECT_EQ(target->RequestLog().size(), 0u) << "the other host is never asked";
  }
}

// A listed host is compared without regard to case, so "LocalHost" permits "localhost". Listing
// some other host permits nothing more than an empty list does.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpCrossHostRedirectTest,
    ::testing::Values(
        CrossHostCase{"SameHostOtherPort", "http://127.0.0.1:{port}/AssetBundles/iOS/pack_a", {}, true},
        CrossHostCase{"OtherHost", "http://localhost:{port}/AssetBundles/iOS/pack_a", {}, false},
        CrossHostCase{"OtherHostNotListed", "http://localhost:{port}/AssetBundles/iOS/pack_a", {"cdn.example"}, false},
        CrossHostCase{"OtherHostListed", "http://localhost:{port}/AssetBundles/iOS/pack_a", {"LocalHost"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, StalledTransferHitsTheLowSpeedLimit) {
  auto server = Serve({"stall:pack_a"});
  HttpRequest r = HttpRequest::Get(Url(*server));
  r.acceptCompressed = false;
  // One second of stalling ends the transfer long before WaitDone gives up at 20 seconds, so a
  // limit that didn't work would fail the wait.
  r.lowSpeedTime = 1s;
  auto op = client.Send(r);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_TRUE(op->IsNetworkError());
  EXPECT_TRUE(op->TimedOut());
  EXPECT_TRUE(op->Bytes().empty()) << "nothing half-received is handed over";
}

TEST_F(HttpClientTest, TotalTimeoutEndsASlowTransfer) {
  auto server = Serve({"trickle:pack_a"}, 2000);
  HttpRequest r = HttpRequest::Get(Url(*server));
  // Bounds the transfer as a whole, so it ends even one that is still receiving bytes.
  r.totalTimeout = 500ms;
  auto op = client.Send(r);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_TRUE(op->IsNetworkError());
  EXPECT_TRUE(op->TimedOut());
}

TEST_F(HttpClientTest, TruncatedBodyIsANetworkError) {
  auto server = Serve({"truncate:pack_a"});
  auto op = client.Send(HttpRequest::Get(Url(*server)));
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_TRUE(op->IsNetworkError());
  // The part that did arrive is dropped, so a caller can't mistake a cut-off file for a complete
  // one.
  EXPECT_TRUE(op->Bytes().empty());
}

TEST_F(HttpClientTest, BodyOverTheLimitFails) {
  // With no length announced, the client can't refuse the body up front and has to notice the
  // limit while receiving.
  auto server = Serve({"nolength:pack_a"});
  HttpRequest r = HttpRequest::Get(Url(*server));
  r.maxBodyBytes = 1000;
  auto op = client.Send(r);
  ASSERT_TRUE(WaitDone(*op));
  EXPECT_TRUE(op->IsNetworkError());
  EXPECT_NE(op->Error().find("limit of 1000 bytes"), std::string::npos) << op->Error();
}

TEST_F(HttpClientTest, AbortEndsARunningTransferSoon) {
  auto server = Serve({"stall:pack_a"});
  auto op = client.Send(HttpRequest::Get(Url(*server)));
  // Waiting for the first bytes makes sure the abort meets a transfer that is really under way,
  // not one that hasn't started. The stalled server sends a little and then goes quiet, so the
  // operation can't finish by itself meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (op->DownloadedBytes() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  EXPECT_GT(op->DownloadedBytes(), 0u);
  EXPECT_FALSE(op->IsDone());
  op->Abort();
  ASSERT_TRUE(WaitDone(*op, 5s));
  EXPECT_TRUE(op->WasAborted());
  EXPECT_TRUE(op->IsNetworkError());
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientEndsWhatIsInFlight) {
  auto server = Serve({"stall:pack_a"});
  std::shared_ptr<HttpOperation> op;
  {
    HttpClient shortLived;
    op = shortLived.Send(HttpRequest::Get(Url(*server)));
  }
  // Checked without waiting: the client's destructor must have ended the operation by the time it
  // returns. The shared pointer keeps the operation readable after its client is gone.
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->WasAborted());
}

TEST_F(HttpClientTest, ASenderOutlivingItsClientFailsAtOnce) {
  auto server = Serve();
  // Optional, so that the sender can be declared outside the block, filled from the client inside
  // it and used after that client is destroyed.
  std::optional<HttpClient::Sender> sender;
  {
    HttpClient shortLived;
    sender = shortLived.GetSender();
    auto op = sender->Send(HttpRequest::Get(Url(*server)));
    ASSERT_TRUE(WaitDone(*op));
    EXPECT_EQ(op->Text(), body);
  }
  // No client is left to run this request, so the operation must come back already failed; one
  // that stayed pending would leave its caller polling forever.
  auto late = sender->Send(HttpRequest::Get(Url(*server)));
  EXPECT_TRUE(late->IsDone());
  EXPECT_TRUE(late->IsNetworkError());
}

TEST_F(HttpClientTest, ManyRequestsRunTogether) {
  auto server = Serve();
  std::vector<std::shared_ptr<HttpOperation>> ops;
  // All eight are sent before the first is waited for, so they are in flight together, and each
  // must end up with its own complete body.
  for (int i = 0; i < 8; ++i) ops.push_back(client.Send(HttpRequest::Get(Url(*server))));
  for (auto& op : ops) {
    ASSERT_TRUE(WaitDone(*op));
    EXPECT_EQ(op->Text(), body);
  }
}

}  // namespace
