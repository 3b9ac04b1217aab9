#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/platform/fetching.h"
#include "tests/e2e/platform/scripted_server.h"
#include "tests/e2e/platform/sign_on.h"
#include "tests/support/measurement.h"

namespace {

using testing::ElementsAre;
using vtdirect_test::Asking;
using vtdirect_test::Fetch;
using vtdirect_test::FetchFrom;
using vtdirect_test::Named;
using vtdirect_test::Peer;
using vtdirect_test::ScriptedServer;
using vtdirect_test::SignOnOfADomain;
using vtdirect_test::WireRequest;

/// What the connections of one origin share: cookies, and how the server takes a password.
class Session : public testing::Test {
 protected:
  Session() { vtdirect_test::UseShortLimits(); }
};

/// What goes to `target` of the cookie with which `home` redirects there.
std::string CookieAfterRedirect(const std::string& home, const std::string& target) {
  ScriptedServer proxy([&target](Peer& peer, WireRequest& request) {
    const bool isThere =
        request.target.find(":81/") != std::string::npos || request.target.ends_with("/other");
    if (isThere) return peer.Answer(200, "there");
    peer.Answer(302, "", "Set-Cookie: session=1; Path=/\r\nLocation: " + target + "\r\n");
  });
  du::http::TransportSettings settings = du::http::GetTransportSettings();
  settings.proxy = proxy.Url();
  du::http::SetTransportSettings(settings);
  EXPECT_EQ(FetchFrom(home).body, "there");
  return proxy.requests().size() == 2 ? proxy.requests()[1].Header("Cookie") : "no such request";
}

/// Gives a session to whoever comes without one: "session=1" to the first, "session=2" to the next.
ScriptedServer::Script GivingSessions(std::atomic<int>& given) {
  return [&given](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    if (request.Header("Cookie") != "(none)") return peer.Answer(200, "");
    peer.Answer(200, "", "Set-Cookie: session=" + std::to_string(++given) + "; Path=/\r\n");
  };
}

std::vector<std::string> Cookies(const ScriptedServer& server) {
  std::vector<std::string> cookies;
  for (const WireRequest& request : server.requests()) cookies.push_back(request.Header("Cookie"));
  return cookies;
}

TEST_F(Session, IsSharedByAllConnectionObjectsOfAnOrigin) {
  std::atomic<int> given{0};
  ScriptedServer server(GivingSessions(given));
  const auto connection = vtdirect_test::Connect(server.Url());
  Fetch(*connection);
  Fetch(*connection);
  FetchFrom(server.Url() + "/another/path");
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "session=1", "session=1"));
}

TEST_F(Session, IsNotSharedWithAnotherPortOfTheHost) {
  std::atomic<int> given{0};
  ScriptedServer server(GivingSessions(given));
  ScriptedServer other(GivingSessions(given));
  FetchFrom(server.Url());
  FetchFrom(other.Url());
  FetchFrom(server.Url());
  FetchFrom(other.Url());
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "session=1"));
  EXPECT_THAT(Cookies(other), ElementsAre("(none)", "session=2"));
}

TEST_F(Session, EndsWithTheCredentialsOfItsOrigin) {
  std::atomic<int> given{0};
  ScriptedServer server(GivingSessions(given));
  const auto connection = vtdirect_test::Connect(server.Url());
  Fetch(*connection);
  du::http::SetBearerToken(server.Url(), "token");
  Fetch(*connection);
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  Fetch(*connection);
  du::http::ClearCredentials(server.Url());
  Fetch(*connection);
  du::http::ClearAllCredentials();
  Fetch(*connection);
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "(none)", "(none)", "(none)", "(none)"));
  // The login could have been the connection's: each session has its own.
  EXPECT_EQ(server.connections(), 5);
}

TEST_F(Session, OutlivesTheCredentialsOfAnotherOrigin) {
  std::atomic<int> given{0};
  ScriptedServer server(GivingSessions(given));
  ScriptedServer other(GivingSessions(given));
  FetchFrom(server.Url());
  du::http::SetBearerToken(other.Url(), "token");
  FetchFrom(server.Url());
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "session=1"));
}

TEST_F(Session, IsNotLentToARedirectFromElsewhere) {
  // Whoever can answer us could otherwise have us ask anything of a server where the user has a login.
  std::atomic<int> given{0};
  ScriptedServer server(GivingSessions(given));
  ScriptedServer sly([&server](Peer& peer, WireRequest&) {
    peer.Answer(302, "", "Location: " + server.Url() + "/delete\r\n");
  });
  FetchFrom(server.Url());
  FetchFrom(sly.Url());
  FetchFrom(server.Url());
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "(none)", "session=1"));
}

TEST_F(Session, ComesBackFromASingleSignOn) {
  // The server sends whoever has no session to the login, which knows its own, and which sends them back.
  std::atomic<int> logins{0};
  ScriptedServer* login = nullptr;
  ScriptedServer server([&login](Peer& peer, WireRequest& request) {
    if (request.Header("Cookie") == "user=paula") return peer.Answer(200, "in");
    if (request.target == "/ticket")
      return peer.Answer(302, "", "Set-Cookie: user=paula; Path=/\r\nLocation: /\r\n");
    peer.Answer(302, "", "Location: " + Named("login", *login) + "/\r\n");
  });
  ScriptedServer signOn([&logins, &server](Peer& peer, WireRequest& request) {
    if (request.Header("Cookie") != "known=yes") ++logins;
    peer.Answer(302, "",
                "Set-Cookie: known=yes; Path=/\r\nLocation: " + Named("plm", server) + "/ticket\r\n");
  });
  login = &signOn;
  EXPECT_EQ(FetchFrom(Named("plm", server)).body, "in");
  EXPECT_EQ(FetchFrom(Named("plm", server)).body, "in");
  EXPECT_EQ(signOn.requests().size(), 1u);
  EXPECT_EQ(logins, 1);
}

TEST_F(Session, ComesBackFromASingleSignOnByACookieOfTheirDomain) {
  const SignOnOfADomain domain;
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  EXPECT_EQ(domain.logins(), 1);
}

TEST_F(Session, ForgetsTheSingleSignOnWithTheCredentialsOfItsOrigin) {
  const SignOnOfADomain domain;
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  du::http::SetBearerToken(domain.Url(), "token");
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  EXPECT_EQ(domain.logins(), 2);
  du::http::ClearCredentials(domain.Url());
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  EXPECT_EQ(domain.logins(), 3);
  // What is set for the login itself is for those who go there directly.
  du::http::SetBearerToken(domain.LoginUrl(), "token");
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  EXPECT_EQ(domain.logins(), 3);
}

TEST_F(Session, IsNotSharedWithAnotherServerOfItsDomain) {
  const SignOnOfADomain domain;
  std::atomic<int> given{0};
  ScriptedServer other(GivingSessions(given));
  EXPECT_EQ(FetchFrom(domain.Url()).body, "in");
  FetchFrom(Named("other", other));
  EXPECT_THAT(Cookies(other), ElementsAre("(none)"));
}

TEST_F(Session, NeverGoesToAnotherPortOfTheHost) {
  ScriptedServer other([](Peer& peer, WireRequest&) { peer.Answer(200, ""); });
  ScriptedServer server([&other](Peer& peer, WireRequest&) {
    peer.Answer(302, "", "Set-Cookie: session=1; Path=/\r\nLocation: " + other.Url() + "/\r\n");
  });
  FetchFrom(server.Url());
  FetchFrom(server.Url());
  FetchFrom(other.Url());
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "session=1"));
  EXPECT_THAT(Cookies(other), ElementsAre("(none)", "(none)", "(none)"));
}

TEST_F(Session, NeverGoesToAnotherPortOfAHostThatIsWrittenOtherwise) {
  // A proxy leads to every name, so that none of them has to be known.
  for (const std::string target : {"http://plm.example.:81/", "http://%70lm.example:81/",
                                   "http://PLM.example:81/", "http://user:word@plm.example:81/"}) {
    EXPECT_EQ(CookieAfterRedirect("http://plm.example/", target), "(none)") << target;
  }
  for (const std::string target : {"http://[::1%25lo]:81/", "http://[0:0:0:0:0:0:0:1]:81/"}) {
    EXPECT_EQ(CookieAfterRedirect("http://[::1]/", target), "(none)") << target;
  }
  EXPECT_EQ(CookieAfterRedirect("http://127.0.0.1/", "http://127.1:81/"), "(none)");
  EXPECT_EQ(CookieAfterRedirect("http://%50lm.example/", "http://plm.example:81/"), "(none)");
  EXPECT_EQ(CookieAfterRedirect("http://plm.example/", "http://plm.example/other"), "session=1");
}

TEST_F(Session, OfAnotherPortOfTheHostNeverComesBack) {
  ScriptedServer* home = nullptr;
  ScriptedServer other([&home](Peer& peer, WireRequest&) {
    peer.Answer(302, "", "Set-Cookie: theirs=1; Path=/\r\nLocation: " + home->Url() + "/back\r\n");
  });
  ScriptedServer server([&other](Peer& peer, WireRequest& request) {
    if (request.target == "/back") return peer.Answer(200, "back");
    peer.Answer(302, "", "Location: " + other.Url() + "/\r\n");
  });
  home = &server;
  EXPECT_EQ(FetchFrom(server.Url()).body, "back");
  EXPECT_EQ(FetchFrom(server.Url()).body, "back");
  EXPECT_THAT(Cookies(server), ElementsAre("(none)", "(none)", "(none)", "(none)"));
  EXPECT_THAT(Cookies(other), ElementsAre("(none)", "theirs=1"));
}

TEST_F(Session, OfALoginNeverGoesToAnotherPortOfTheLoginsHost) {
  ScriptedServer second([](Peer& peer, WireRequest&) { peer.Answer(200, "in"); });
  ScriptedServer login([&second](Peer& peer, WireRequest&) {
    peer.Answer(302, "",
                "Set-Cookie: known=yes; Path=/\r\nSet-Cookie: user=paula; Domain=vantry.localhost; Path=/\r\n"
                "Location: " +
                    Named("login", second) + "/\r\n");
  });
  ScriptedServer server([&login](Peer& peer, WireRequest&) {
    peer.Answer(302, "", "Location: " + Named("login", login) + "/\r\n");
  });
  EXPECT_EQ(FetchFrom(Named("plm", server)).body, "in");
  EXPECT_THAT(Cookies(second), ElementsAre("(none)"));
}

TEST_F(Session, HasABoundForItsCookies) {
  // Forty new ones with each answer, which would be 32 MiB in the end.
  ScriptedServer server([](Peer& peer, WireRequest& request) {
    std::string lines;
    for (int count = 0; count < 40; ++count) {
      lines += "Set-Cookie: " + request.target.substr(1) + "." + std::to_string(count) + "=" +
               std::string(4000, 'c') + "; Path=/none\r\n";
    }
    peer.Answer(200, "", lines);
  });
  const auto connection = vtdirect_test::Connect(server.Url());
  const vtdirect_test::Measurement measurement;
  for (int count = 0; count < 200; ++count) {
    Asking asking;
    const std::string target = "/" + std::to_string(count);
    asking.uri = target.c_str();
    EXPECT_EQ(Fetch(*connection, asking).status, 200);
  }
  EXPECT_LT(measurement.Record(), 16 * vtdirect_test::mebibyte);
}

TEST_F(Session, KeepsItsCookieHoweverOftenTheServerSendsIt) {
  ScriptedServer server([](Peer& peer, WireRequest&) {
    peer.Answer(200, "", "Set-Cookie: session=" + std::string(4000, 'c') + "; Path=/\r\n");
  });
  const auto connection = vtdirect_test::Connect(server.Url());
  for (int count = 0; count < 600; ++count) Fetch(*connection);
  const std::vector<std::string> cookies = Cookies(server);
  EXPECT_EQ(std::count(cookies.begin(), cookies.end(), "session=" + std::string(4000, 'c')), 599);
}

TEST_F(Session, OfADigestLoginCostsOneDemandForEachHandle) {
  ScriptedServer server([](Peer& peer, WireRequest& request) {
    peer.ReadBody(&request);
    if (request.Header("Authorization") != "(none)") return peer.Answer(200, std::string(2'000'000, 'v'));
    peer.Answer(401, "", "WWW-Authenticate: Digest realm=\"vault\", nonce=\"nonce-1\"\r\n");
  });
  du::http::SetPasswordCredentials(server.Url(), "paula", "s3cret");
  FetchFrom(server.Url());
  EXPECT_EQ(server.requests().size(), 2u);
  FetchFrom(server.Url());
  EXPECT_EQ(server.requests().size(), 3u);
  // A second handle is needed while the first is busy. Its nonce has to be asked for, once.
  for (const std::size_t wanted : {6u, 8u}) {
    bool inside = false;
    du::http::BufferFileSource headers(nullptr, 0);
    du::http::ProgressSink sink(
        [&](std::size_t, std::size_t) {
          if (!std::exchange(inside, true)) FetchFrom(server.Url());
          return true;
        },
        nullptr);
    const du::http::Request request{du::http::Method::Get, "/", &headers, nullptr, nullptr, &sink};
    int status = 0;
    EXPECT_EQ(du::http::DoRequestWithCommonAuth(*vtdirect_test::Connect(server.Url()), {nullptr, {}}, request,
                                                &status),
              du::http::ErrorCode::Done);
    EXPECT_EQ(server.requests().size(), wanted);
  }
}

}  // namespace
