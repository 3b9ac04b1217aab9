#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/e2e/platform/fetching.h"
#include "tests/e2e/platform/scripted_server.h"
#include "tests/e2e/platform/tls_front.h"
#include "tests/e2e/platform/tls_server.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/unused_port.h"

namespace {

using du::http::ErrorCode;
using vtdirect_test::FetchFrom;
using vtdirect_test::Peer;
using vtdirect_test::ScriptedServer;
using vtdirect_test::WireRequest;

class Proxy : public testing::Test {
 protected:
  Proxy() { vtdirect_test::UseShortLimits(); }
  static void Set(const std::optional<std::string>& proxy, const std::string& exceptions = "") {
    du::http::TransportSettings settings = du::http::GetTransportSettings();
    settings.proxy = proxy;
    settings.proxyExceptions = exceptions;
    du::http::SetTransportSettings(settings);
  }
  static std::string ClosedPort() {
    return "http://127.0.0.1:" + std::to_string(vtdirect_test::UnusedPort());
  }
};

void AnswerByProxy(Peer& peer, WireRequest& request) {
  peer.ReadBody(&request);
  peer.Answer(200, "by proxy");
}

void AnswerDirectly(Peer& peer, WireRequest&) {
  peer.Answer(200, "direct");
}

TEST_F(Proxy, ComesFromTheEnvironment) {
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(200, "direct"); });
  const std::string closed = "http://127.0.0.1:" + std::to_string(vtdirect_test::UnusedPort());
  setenv("http_proxy", closed.c_str(), 1);
  EXPECT_EQ(FetchFrom(server.Url()).code, ErrorCode::NoConnection);
  setenv("no_proxy", "127.0.0.1", 1);
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
}

TEST_F(Proxy, OfTheEnvironmentCountsFromTheNextRequestOn) {
  ScriptedServer server(AnswerDirectly);
  ScriptedServer proxy(AnswerByProxy);
  const auto connection = vtdirect_test::Connect(server.Url());
  for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
    EXPECT_EQ(vtdirect_test::Fetch(*connection).body, "direct") << name;
    setenv(name, proxy.Url().c_str(), 1);
    EXPECT_EQ(vtdirect_test::Fetch(*connection).body, "by proxy") << name;
    setenv("no_proxy", "127.0.0.1", 1);
    EXPECT_EQ(vtdirect_test::Fetch(*connection).body, "direct") << name;
    unsetenv("no_proxy");
    unsetenv(name);
  }
}

TEST_F(Proxy, OfTheEnvironmentIsAskedForATunnelByEachOfItsNames) {
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.Answer(403, "no tunnel"); });
  int asked = 0;
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    setenv(name, proxy.Url().c_str(), 1);
    EXPECT_EQ(FetchFrom("https://vantry.invalid/").code, ErrorCode::NoConnection);
    unsetenv(name);
    EXPECT_EQ(proxy.requests().size(), static_cast<std::size_t>(++asked)) << name;
  }
}

TEST_F(Proxy, IsAskedForTheWholeUrl) {
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.Answer(200, "by proxy"); });
  setenv("http_proxy", proxy.Url().c_str(), 1);
  vtdirect_test::Asking asking;
  asking.uri = "a b";
  EXPECT_EQ(FetchFrom("http://vantry.invalid:8080/", asking).body, "by proxy");
  EXPECT_EQ(proxy.requests().at(0).target, "http://vantry.invalid:8080/a%20b");
}

TEST_F(Proxy, ThatRefusesATunnelEndsTheExchange) {
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.Answer(403, "no tunnel"); });
  setenv("https_proxy", proxy.Url().c_str(), 1);
  const auto fetched = FetchFrom("https://vantry.invalid/");
  EXPECT_EQ(fetched.code, ErrorCode::NoConnection);
  EXPECT_EQ(fetched.status, -77);
  EXPECT_EQ(fetched.body, "");
  EXPECT_EQ(proxy.requests().at(0).method, "CONNECT");
}

TEST_F(Proxy, OfTheSettingsReplacesTheOneOfTheEnvironment) {
  ScriptedServer proxy(AnswerByProxy);
  setenv("http_proxy", ClosedPort().c_str(), 1);
  setenv("no_proxy", "*", 1);
  Set(proxy.Url());
  EXPECT_EQ(FetchFrom("http://vantry.invalid/").body, "by proxy");
  Set(std::nullopt);
  setenv("http_proxy", proxy.Url().c_str(), 1);
  setenv("no_proxy", "", 1);
  EXPECT_EQ(FetchFrom("http://vantry.invalid/").body, "by proxy");
}

TEST_F(Proxy, OfTheSettingsMayBeNone) {
  ScriptedServer server(AnswerDirectly);
  setenv("http_proxy", ClosedPort().c_str(), 1);
  Set("");
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
}

TEST_F(Proxy, OfTheSettingsHasExceptions) {
  ScriptedServer server(AnswerDirectly);
  ScriptedServer proxy(AnswerByProxy);
  Set(proxy.Url(), "plm.example, 127.0.0.1");
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
  EXPECT_EQ(FetchFrom("http://vantry.invalid/").body, "by proxy");
  Set(proxy.Url(), "*");
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
}

TEST_F(Proxy, ThatChangesEndsKeptConnections) {
  ScriptedServer proxy(AnswerByProxy);
  ScriptedServer server(AnswerDirectly);
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
  Set(proxy.Url());
  EXPECT_EQ(FetchFrom(server.Url()).body, "by proxy");
  Set("");
  EXPECT_EQ(FetchFrom(server.Url()).body, "direct");
  EXPECT_EQ(server.connections(), 2);
}

TEST_F(Proxy, WhoseTextNamesNoneConnectsToNobody) {
  ScriptedServer server(AnswerDirectly);
  for (const char* text : {"gopher://127.0.0.1:1", "http://127.0.0.1:port", "http://[::1"}) {
    Set(text);
    EXPECT_EQ(FetchFrom(server.Url()).code, ErrorCode::NoConnection) << text;
  }
  EXPECT_EQ(server.connections(), 0);
}

// By hand: base64 of "paula:s3cret" and of "url:user".
constexpr const char* basicPaula = "Basic cGF1bGE6czNjcmV0";
constexpr const char* basicOfUrl = "Basic dXJsOnVzZXI=";

TEST_F(Proxy, GetsItsOwnLoginAndTheServerGetsNone) {
  ScriptedServer proxy(AnswerByProxy);
  ScriptedServer server(AnswerDirectly);
  Set(proxy.Url(), "127.0.0.1");
  du::http::SetProxyCredentials("paula", "s3cret");
  FetchFrom("http://vantry.invalid/");
  FetchFrom(server.Url());
  du::http::ClearProxyCredentials();
  FetchFrom("http://vantry.invalid/");
  ASSERT_EQ(proxy.requests().size(), 2u);
  EXPECT_EQ(proxy.requests().at(0).Header("Proxy-Authorization"), basicPaula);
  EXPECT_EQ(proxy.requests().at(1).Header("Proxy-Authorization"), "(none)");
  EXPECT_EQ(proxy.requests().at(0).Header("Authorization"), "(none)");
  EXPECT_EQ(server.requests().at(0).Header("Proxy-Authorization"), "(none)");
}

TEST_F(Proxy, GetsTheLoginOfItsOwnUrlFirst) {
  ScriptedServer proxy(AnswerByProxy);
  Set("http://url:user@127.0.0.1:" + std::to_string(proxy.port()));
  du::http::SetProxyCredentials("paula", "s3cret");
  FetchFrom("http://vantry.invalid/");
  EXPECT_EQ(proxy.requests().at(0).Header("Proxy-Authorization"), basicOfUrl);
}

TEST_F(Proxy, OfTheEnvironmentGetsTheLoginOfTheSettings) {
  ScriptedServer proxy(AnswerByProxy);
  setenv("http_proxy", proxy.Url().c_str(), 1);
  du::http::SetProxyCredentials("paula", "s3cret");
  FetchFrom("http://vantry.invalid/");
  EXPECT_EQ(proxy.requests().at(0).Header("Proxy-Authorization"), basicPaula);
}

TEST_F(Proxy, IsToldNothingOfTheRequestWhenATunnelIsAskedFor) {
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.Answer(407, "who?"); });
  Set(proxy.Url());
  du::http::SetProxyCredentials("paula", "s3cret");
  du::http::SetBearerToken("https://vantry.invalid/", "canary-token");
  vtdirect_test::Asking asking;
  asking.headers = "X-Nonce: canary-nonce";
  EXPECT_EQ(FetchFrom("https://vantry.invalid/", asking).code, ErrorCode::NoConnection);
  const WireRequest connect = proxy.requests().at(0);
  EXPECT_EQ(connect.target, "vantry.invalid:443");
  EXPECT_EQ(connect.Header("Proxy-Authorization"), basicPaula);
  EXPECT_EQ(connect.head.find("canary"), std::string::npos);
  EXPECT_EQ(connect.Header("X-Zvk-Connected"), "(none)");
}

TEST_F(Proxy, AnswersADemandOfTheServerWithTheServersLogin) {
  ScriptedServer proxy([](Peer& peer, WireRequest& request) {
    if (request.Header("Authorization") == basicPaula) return peer.Answer(200, "vaulted");
    peer.Answer(401, "", "WWW-Authenticate: Basic realm=\"vault\"\r\n");
  });
  Set(proxy.Url());
  du::http::SetProxyCredentials("proxy", "user");
  du::http::SetPasswordCredentials("http://vantry.invalid/", "paula", "s3cret");
  EXPECT_EQ(FetchFrom("http://vantry.invalid/").body, "vaulted");
  for (const WireRequest& request : proxy.requests()) {
    EXPECT_EQ(request.Header("Proxy-Authorization"), "Basic cHJveHk6dXNlcg==");  // "proxy:user"
  }
}

TEST_F(Proxy, KeepsOneConnectionThoughEachWriteHasItsOwn) {
  ScriptedServer proxy(AnswerByProxy);
  Set(proxy.Url());
  const auto connection = vtdirect_test::Connect("http://vantry.invalid/");
  const std::string body = "body";
  vtdirect_test::Asking post;
  post.method = du::http::Method::Post;
  post.body = &body;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(vtdirect_test::Fetch(*connection).body, "by proxy");
    EXPECT_EQ(vtdirect_test::Fetch(*connection, post).body, "by proxy");
  }
  EXPECT_EQ(proxy.connections(), 4);
  EXPECT_TRUE(vtdirect_test::ComesTrue([&proxy] { return proxy.openConnections() == 1; }));
}

TEST_F(Proxy, MayItselfBeReachedOverTls) {
  if (!vtdirect_test::HaveOpenSsl())
    GTEST_SKIP() << "the openssl program, which makes certificates, is missing";
  const vtdirect_test::TemporaryDirectory directory;
  const std::string certificate = vtdirect_test::MakeCertificate(directory.path(), "proxy", "IP:127.0.0.1");
  ScriptedServer proxy(AnswerByProxy);
  const vtdirect_test::TlsFront front(directory.path(), "proxy", proxy.port());
  Set(front.Url());
  EXPECT_NE(FetchFrom("http://vantry.invalid/").code, ErrorCode::Done);
  EXPECT_EQ(front.handshakes(), 0);
  vtdirect_test::Trust(certificate);
  EXPECT_EQ(FetchFrom("http://vantry.invalid/").body, "by proxy");
}

}  // namespace
