#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>

#include "platform/trace.h"
#include "tests/e2e/platform/fetching.h"
#include "tests/e2e/platform/scripted_server.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/unused_port.h"

namespace {

using du::http::ErrorCode;
using du::http::Method;
using testing::HasSubstr;
using testing::IsEmpty;
using vtdirect_test::Asking;
using vtdirect_test::Connect;
using vtdirect_test::Fetch;
using vtdirect_test::Fetched;
using vtdirect_test::FetchFrom;
using vtdirect_test::Peer;
using vtdirect_test::ScriptedServer;
using vtdirect_test::WireRequest;

// By hand: base64 of "paula:s3cret", and MD5 of "MD5(paula:vault:s3cret):nonce-1:MD5(method:/doc)".
constexpr const char* basicPaula = "Basic cGF1bGE6czNjcmV0";
constexpr const char* digestOfGet = "response=\"d50a22b829946a5114f26afb4fa8ca2e\"";
constexpr const char* digestOfPost = "response=\"e5c6289b1b1407789a17be9a6dc6c431\"";

constexpr const char* askBasic = "WWW-Authenticate: Basic realm=\"vault\"\r\n";
constexpr const char* askDigest = "WWW-Authenticate: Digest realm=\"vault\", nonce=\"nonce-1\"\r\n";

class Authentication : public testing::Test {
 protected:
  Authentication() { vtdirect_test::UseShortLimits(); }
  void TearDown() override { EXPECT_THAT(directory_.Entries(), IsEmpty()); }
  static Asking Doc() {
    Asking asking;
    asking.uri = "/doc";
    return asking;
  }
  vtdirect_test::TemporaryDirectory directory_;
};

/// Answers "vaulted" to whoever brings `wanted` in his Authorization line, and else 401 with a long page.
ScriptedServer::Script Guarded(const std::string& wanted, const std::string& challenge) {
  return [wanted, challenge](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    if (request.Header("Authorization").find(wanted) != std::string::npos) return peer.Answer(200, "vaulted");
    peer.Answer(401, std::string(200'000, 'u'), challenge);
  };
}

std::vector<std::string> Authorizations(const ScriptedServer& server) {
  std::vector<std::string> lines;
  for (const WireRequest& request : server.requests()) lines.push_back(request.Header("Authorization"));
  return lines;
}

TEST_F(Authentication, ReportsTheDemandWhenTheHostHasNothing) {
  ScriptedServer server(Guarded(basicPaula, askBasic));
  int asked = 0;
  Asking asking = Doc();
  asking.reauthenticate = [&asked] { return ++asked < 0; };
  const Fetched fetched = FetchFrom(server.Url(), asking);
  EXPECT_EQ(fetched.code, ErrorCode::Done);
  EXPECT_EQ(fetched.status, 401);
  EXPECT_TRUE(fetched.body == std::string(64 * 1024, 'u'));
  EXPECT_EQ(fetched.begun, 1);
  EXPECT_EQ(fetched.finished, 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Authentication, ReportsTheDemandWhenThereIsNobodyToAsk) {
  ScriptedServer server(Guarded(basicPaula, askBasic));
  Asking asking = Doc();
  asking.reauthenticate = nullptr;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 401);
}

TEST_F(Authentication, TriesAgainWithWhatTheHostHasSet) {
  ScriptedServer server(Guarded(basicPaula, askBasic));
  Asking asking = Doc();
  asking.reauthenticate = [&server] {
    du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
    return true;
  };
  const Fetched fetched = FetchFrom(server.Url(), asking);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.body, "vaulted");
  EXPECT_EQ(fetched.begun, 1);
  EXPECT_THAT(Authorizations(server), testing::ElementsAre("(none)", basicPaula));
}

TEST_F(Authentication, SendsTheBodyAgainFromItsStart) {
  ScriptedServer server(Guarded(basicPaula, askBasic));
  const std::string body(300'000, 'p');
  Asking asking = Doc();
  asking.method = Method::Post;
  asking.headers = "Content-Type: text/plain";
  asking.body = &body;
  asking.reauthenticate = [&server] {
    du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
    return true;
  };
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(server.requests().at(0).body == body);
  EXPECT_TRUE(server.requests().at(1).body == body);
  EXPECT_EQ(server.requests().at(1).Header("Content-Type"), "text/plain");
}

TEST_F(Authentication, EndsWhenABodyCannotBeSentAgain) {
  class Stream final : public du::http::FileSource {
   public:
    std::optional<std::uint64_t> Size() override { return 1; }
    ErrorCode Read(std::uint8_t* buffer, std::size_t, std::size_t* count) override {
      *count = 1;
      *buffer = 'x';
      return ErrorCode::Done;
    }
    bool Rewind() override { return false; }
  } body;
  ScriptedServer server(Guarded(basicPaula, askBasic));
  du::http::BufferFileSource headers(nullptr, 0);
  const du::http::Request request{Method::Post, "/doc", &headers, &body, nullptr, nullptr};
  int status = -77;
  EXPECT_EQ(du::http::DoRequestWithCommonAuth(*Connect(server.Url()), {nullptr, [] { return true; }}, request,
                                              &status),
            ErrorCode::LocalFileFailure);
  EXPECT_EQ(status, -77);
}

TEST_F(Authentication, IsTriedABoundedNumberOfTimes) {
  ScriptedServer server(Guarded("never", askBasic));
  du::http::SetPasswordCredentials(server.Url(), "paula", "wrong");
  int asked = 0;
  Asking asking = Doc();
  asking.reauthenticate = [&asked] { return ++asked > 0; };
  const Fetched fetched = FetchFrom(server.Url(), asking);
  EXPECT_EQ(fetched.status, 401);
  EXPECT_TRUE(fetched.body == std::string(64 * 1024, 'u'));
  EXPECT_EQ(fetched.begun, 1);
  EXPECT_EQ(asked, 3);
}

TEST_F(Authentication, AsksNobodyWithALimitOfZero) {
  du::http::TransportSettings settings = du::http::GetTransportSettings();
  settings.authenticationTries = 0;
  du::http::SetTransportSettings(settings);
  ScriptedServer server(Guarded("never", askBasic));
  int asked = 0;
  Asking asking = Doc();
  asking.reauthenticate = [&asked] { return ++asked > 0; };
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 401);
  EXPECT_EQ(asked, 0);
}

TEST_F(Authentication, AnswersADemandForDigest) {
  ScriptedServer server(Guarded(digestOfGet, askDigest));
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  const auto connection = Connect(server.Url());
  EXPECT_EQ(Fetch(*connection, Doc()).body, "vaulted");
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests().at(0).Header("Authorization"), "(none)");
  // From then on no round trip is spent on asking.
  EXPECT_EQ(Fetch(*connection, Doc()).body, "vaulted");
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(Authentication, PrefersDigestWhereBothAreOffered) {
  ScriptedServer server(Guarded(digestOfGet, std::string(askBasic) + askDigest));
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  EXPECT_EQ(FetchFrom(server.Url(), Doc()).body, "vaulted");
  for (const std::string& line : Authorizations(server)) EXPECT_THAT(line, testing::Not(HasSubstr("Basic")));
}

TEST_F(Authentication, SendsTheBodyOfADigestPostOnceTheServerIsKnown) {
  ScriptedServer server([](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    const std::string authorization = request.Header("Authorization");
    const bool known = authorization.find(digestOfGet) != std::string::npos ||
                       authorization.find(digestOfPost) != std::string::npos;
    known ? peer.Answer(200, "vaulted") : peer.Answer(401, "", askDigest);
  });
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  EXPECT_EQ(FetchFrom(server.Url(), Doc()).status, 200);
  const std::string body(100'000, 'p');
  Asking asking = Doc();
  asking.method = Method::Post;
  asking.body = &body;
  // A connection of its own, as an upload has one: what the first has learned counts for it.
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  int bodies = 0;
  for (const WireRequest& request : server.requests()) bodies += request.body.empty() ? 0 : 1;
  EXPECT_EQ(bodies, 1);
  EXPECT_TRUE(server.requests().back().body == body);
}

/// Wants a login by Digest, but lets in whoever brings the cookie that its answers set.
class DigestWithSession : public Authentication {
 protected:
  DigestWithSession() {
    du::http::SetPasswordCredentials(server_.Url(), "paula", "s3cret");
    // Each request takes a handle of its own, as one that comes while others are under way does.
    du::http::TransportSettings settings = du::http::GetTransportSettings();
    settings.idleConnections = 0;
    du::http::SetTransportSettings(settings);
  }
  static Asking Writing(Method method, const std::string* body) {
    Asking asking = Doc();
    asking.method = method;
    asking.body = body;
    return asking;
  }
  std::atomic<bool> wantsEachLogin_{false};
  ScriptedServer server_{[this](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    const std::string authorization = request.Header("Authorization");
    const bool knowsCookie = !wantsEachLogin_ && request.Header("Cookie") == "session=open";
    const bool knowsLogin = authorization.find(digestOfGet) != std::string::npos ||
                            authorization.find(digestOfPost) != std::string::npos;
    if (!knowsCookie && !knowsLogin) return peer.Answer(401, "", askDigest);
    peer.Answer(200, "vaulted", "Set-Cookie: session=open\r\n");
  }};
};

TEST_F(DigestWithSession, GetsEachWriteOnceAndWithItsBody) {
  const std::string body = "create me";
  for (const Method method : {Method::Post, Method::Patch}) {
    for (const std::string* sent : {&body, static_cast<const std::string*>(nullptr)}) {
      EXPECT_EQ(FetchFrom(server_.Url(), Doc()).body, "vaulted");
      const std::size_t before = server_.requests().size();
      EXPECT_EQ(FetchFrom(server_.Url(), Writing(method, sent)).body, "vaulted");
      ASSERT_EQ(server_.requests().size(), before + 1);
      EXPECT_EQ(server_.requests().back().body, sent == nullptr ? "" : body);
    }
  }
}

TEST_F(DigestWithSession, GetsTheBodyAgainWhenItWantsALoginAllTheSame) {
  // The demand only tells how to log in, so it counts as no try.
  du::http::TransportSettings settings = du::http::GetTransportSettings();
  settings.authenticationTries = 0;
  du::http::SetTransportSettings(settings);
  wantsEachLogin_ = true;
  EXPECT_EQ(FetchFrom(server_.Url(), Doc()).body, "vaulted");
  const std::string body(100'000, 'p');
  EXPECT_EQ(FetchFrom(server_.Url(), Writing(Method::Post, &body)).body, "vaulted");
  const std::vector<WireRequest> requests = server_.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests.at(2).Header("Authorization"), "(none)");
  EXPECT_TRUE(requests.at(2).body == body);
  EXPECT_THAT(requests.at(3).Header("Authorization"), HasSubstr(digestOfPost));
  EXPECT_TRUE(requests.at(3).body == body);
  EXPECT_EQ(requests.at(3).connection, requests.at(2).connection);
}

TEST_F(DigestWithSession, LeavesTheHostItsTriesWhenThePasswordIsWrong) {
  wantsEachLogin_ = true;
  const std::string body = "create me";
  int asked = 0;
  Asking asking = Writing(Method::Post, &body);
  asking.reauthenticate = [this, &asked] {
    du::http::SetPasswordCredentials(server_.Url(), "paula", ++asked < 3 ? "wrong" : "s3cret");
    return true;
  };
  du::http::SetPasswordCredentials(server_.Url(), "paula", "wrong");
  EXPECT_EQ(FetchFrom(server_.Url(), Doc()).status, 401);
  EXPECT_EQ(FetchFrom(server_.Url(), asking).body, "vaulted");
  EXPECT_EQ(asked, 3);
}

TEST_F(Authentication, ByDigestWithoutANonceEndsAsTheDemand) {
  ScriptedServer server(Guarded(digestOfPost, "WWW-Authenticate: Digest realm=\"vault\"\r\n"));
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  const std::string body = "create me";
  Asking asking = Doc();
  asking.method = Method::Post;
  asking.body = &body;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(FetchFrom(server.Url(), asking).status, 401);
  for (const WireRequest& request : server.requests()) EXPECT_EQ(request.body, body);
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(Authentication, AsksTheHostWhenADigestPasswordIsWrong) {
  ScriptedServer server(Guarded(digestOfGet, askDigest));
  du::http::SetPasswordCredentials(server.Url(), "paula", "wrong");
  int asked = 0;
  Asking asking = Doc();
  asking.reauthenticate = [&server, &asked] {
    ++asked;
    du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
    return true;
  };
  const Fetched fetched = FetchFrom(server.Url(), asking);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.body, "vaulted");
  EXPECT_EQ(asked, 1);
}

TEST_F(Authentication, ShowsNoPasswordToAServerThatAsksForNone) {
  ScriptedServer server([](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    peer.Answer(200, "open");
  });
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  const auto connection = Connect(server.Url());
  const std::string body = "b";
  Asking post = Doc();
  post.method = Method::Post;
  post.body = &body;
  EXPECT_EQ(Fetch(*connection, Doc()).body, "open");
  EXPECT_EQ(Fetch(*connection, post).body, "open");
  EXPECT_THAT(Authorizations(server), testing::ElementsAre("(none)", "(none)"));
}

TEST_F(Authentication, TriesAStandingPasswordBeforeTheHostIsAsked) {
  ScriptedServer server(Guarded(basicPaula, askBasic));
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  const std::string body = "b";
  Asking post = Doc();
  post.method = Method::Post;
  post.body = &body;
  int asked = 0;
  post.reauthenticate = [&asked] { return ++asked < 0; };
  const auto connection = Connect(server.Url());
  EXPECT_EQ(Fetch(*connection, post).status, 200);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Fetch(*connection, post).status, 200);
  EXPECT_THAT(Authorizations(server), testing::ElementsAre("(none)", basicPaula, basicPaula));
}

TEST_F(Authentication, SendsATokenAtOnce) {
  ScriptedServer server(Guarded("Bearer t0ken", "WWW-Authenticate: Bearer\r\n"));
  du::http::SetBearerToken(server.Url() + "/Vantry/path", "t0ken");
  EXPECT_EQ(FetchFrom(server.Url(), Doc()).body, "vaulted");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Authentication, RenewsAToken) {
  ScriptedServer server(Guarded("Bearer fresh", "WWW-Authenticate: Bearer\r\n"));
  du::http::SetBearerToken(server.Url(), "stale");
  Asking asking = Doc();
  asking.reauthenticate = [&server] {
    du::http::SetBearerToken(server.Url(), "fresh");
    return true;
  };
  EXPECT_EQ(FetchFrom(server.Url(), asking).body, "vaulted");
  EXPECT_THAT(Authorizations(server), testing::ElementsAre("Bearer stale", "Bearer fresh"));
}

TEST_F(Authentication, StaysWithTheOriginItWasSetFor) {
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(200, ""); });
  const std::string port = std::to_string(server.port());
  du::http::SetBearerToken("https://127.0.0.1:" + port, "t1");
  du::http::SetBearerToken("http://localhost:" + port, "t2");
  du::http::SetBearerToken("http://127.0.0.1:" + std::to_string(server.port() ^ 1), "t3");
  du::http::SetBearerToken("no origin", "t4");
  FetchFrom(server.Url());
  du::http::SetBearerToken("HTTP://user@127.0.0.1:" + port + "/any?thing", "t5");
  FetchFrom(server.Url());
  du::http::ClearCredentials(server.Url() + "/other/path");
  FetchFrom(server.Url());
  EXPECT_THAT(Authorizations(server), testing::ElementsAre("(none)", "Bearer t5", "(none)"));
}

TEST_F(Authentication, RefusesCredentialsThatWouldBreakAHeaderLine) {
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(200, ""); });
  du::http::SetBearerToken(server.Url(), "t\r\nX-Evil: 1");
  FetchFrom(server.Url());
  EXPECT_EQ(server.requests().at(0).Header("Authorization"), "(none)");
  EXPECT_EQ(server.requests().at(0).Header("X-Evil"), "(none)");
}

TEST_F(Authentication, LeavesACallersOwnAuthorizationAlone) {
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(200, ""); });
  du::http::SetBearerToken(server.Url(), "token");
  Asking asking;
  asking.headers = "Authorization: Custom own";
  FetchFrom(server.Url(), asking);
  EXPECT_EQ(server.requests().at(0).Header("Authorization"), "Custom own");
}

TEST_F(Authentication, AsksTheHostOutsideOfTheExchange) {
  // The callback may itself speak to the same server, over the same connection.
  ScriptedServer server([](Peer& peer, WireRequest& request) {
    if (request.target == "/login") return peer.Answer(200, "t0ken");
    if (request.Header("Authorization") == "Bearer t0ken") return peer.Answer(200, "vaulted");
    peer.Answer(401, "", askBasic);
  });
  const auto connection = Connect(server.Url());
  Asking asking = Doc();
  asking.reauthenticate = [&] {
    Asking login;
    login.uri = "/login";
    du::http::SetBearerToken(server.Url(), Fetch(*connection, login).body);
    return true;
  };
  EXPECT_EQ(Fetch(*connection, asking).body, "vaulted");
}

TEST_F(Authentication, LetsAnExceptionOfTheHostThrough) {
  ScriptedServer server(Guarded("never", askBasic));
  const auto connection = Connect(server.Url());
  Asking asking = Doc();
  asking.reauthenticate = []() -> bool { throw std::bad_function_call(); };
  EXPECT_THROW(Fetch(*connection, asking), std::bad_function_call);
  EXPECT_EQ(Fetch(*connection, Doc()).status, 401);
}

TEST_F(Authentication, ShowsNoSecretInAnyTrace) {
  vtdirect_test::TraceRecorder traces;
  setenv("FENLOOM_TRACE", "0123", 1);
  ScriptedServer guarded(Guarded("never", askBasic));
  du::http::SetPasswordCredentials(guarded.Url(), "paula", "canary-password");
  FetchFrom(guarded.Url(), Doc());
  du::http::SetBearerToken(guarded.Url(), "canary-token");
  FetchFrom(guarded.Url(), Doc());
  const std::string closed =
      "http://paula:canary-url@127.0.0.1:" + std::to_string(vtdirect_test::UnusedPort());
  du::http::SetBearerToken(closed, "canary-token");
  testing::internal::CaptureStderr();
  EXPECT_EQ(FetchFrom(closed, Doc()).code, ErrorCode::NoConnection);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const auto& line : traces.lines()) EXPECT_THAT(line.text, testing::Not(HasSubstr("canary")));
}

/// Kerberos without a ticket, and without a question to the network.
class WithoutTicket {
 public:
  WithoutTicket() {
    vtdirect_test::WriteFile(directory_.File("krb5.conf"),
                             "[libdefaults]\n  default_realm = VTDIRECT.TEST\n  rdns = false\n"
                             "  dns_lookup_kdc = false\n  dns_canonicalize_hostname = false\n");
    setenv("KRB5_CONFIG", directory_.File("krb5.conf").c_str(), 1);
    setenv("KRB5CCNAME", ("FILE:" + directory_.File("tickets")).c_str(), 1);
  }
  ~WithoutTicket() {
    unsetenv("KRB5_CONFIG");
    unsetenv("KRB5CCNAME");
  }
  WithoutTicket(const WithoutTicket&) = delete;
  WithoutTicket& operator=(const WithoutTicket&) = delete;

 private:
  vtdirect_test::TemporaryDirectory directory_;
};

TEST_F(Authentication, ThatFollowsOneByNegotiateTakesAConnectionOfItsOwn) {
  // A server may keep a login by Negotiate for the connection, and this is somebody else's.
  const WithoutTicket withoutTicket;
  for (const bool negotiates : {true, false}) {
    ScriptedServer server(Guarded(basicPaula, askBasic));
    if (negotiates) du::http::SetNegotiateCredentials(server.Url());
    if (!negotiates) du::http::SetBearerToken(server.Url(), "old");
    Asking asking = Doc();
    asking.reauthenticate = [&server] {
      du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
      return true;
    };
    EXPECT_EQ(FetchFrom(server.Url(), asking).body, "vaulted");
    EXPECT_EQ(server.connections(), negotiates ? 2 : 1);
  }
}

}  // namespace
