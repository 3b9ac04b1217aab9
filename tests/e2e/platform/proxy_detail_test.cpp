#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/platform/fetching.h"
#include "tests/e2e/platform/scripted_server.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/unused_port.h"

namespace {

using du::http::ErrorCode;
using du::http::FailureDetail;
using testing::HasSubstr;
using testing::Not;
using vtdirect_test::Fetched;
using vtdirect_test::FetchFrom;
using vtdirect_test::Peer;
using vtdirect_test::ScriptedServer;
using vtdirect_test::WireRequest;

/// What the platform explains a proxy by that does not lead to the server.
class ProxyDetails : public testing::Test {
 protected:
  ProxyDetails() {
    vtdirect_test::UseShortLimits();
    du::http::SetProxyCredentials("paula", "canary-password");
  }
  static void Use(const std::string& proxy) {
    du::http::TransportSettings settings = du::http::GetTransportSettings();
    settings.proxy = proxy;
    du::http::SetTransportSettings(settings);
  }
  void Expect(const std::string& url, ErrorCode code, FailureDetail detail, const std::string& sentence) {
    const Fetched fetched = FetchFrom(url);
    EXPECT_EQ(fetched.code, code);
    EXPECT_EQ(fetched.found.detail, detail) << fetched.found.text;
    EXPECT_EQ(fetched.found.text, sentence);
    EXPECT_EQ(fetched.explanations, 1);
    ASSERT_EQ(traces_.lines().size(), 1u);
    EXPECT_EQ(traces_.lines()[0].text, url + ": " + sentence + ".\n");
    EXPECT_THAT(traces_.lines()[0].text, Not(HasSubstr("canary")));
    traces_.Clear();
  }
  /// Of a proxy that answers everything with this status.
  void ExpectOfStatus(int status, FailureDetail detail, const std::string& sentence) {
    ScriptedServer proxy([status](Peer& peer, WireRequest&) { peer.Answer(status, "no"); });
    Use(proxy.Url());
    Expect("https://vantry.invalid", ErrorCode::NoConnection, detail, sentence);
  }

  vtdirect_test::TraceRecorder traces_;
};

TEST_F(ProxyDetails, TellThatItsNameIsNotKnown) {
  const std::string name(70, 'p');
  Use("http://url:canary@" + name + ":3128");
  Expect("http://vantry.invalid", ErrorCode::NoConnection, FailureDetail::ProxyNameUnknown,
         "The name of the proxy is not known: " + name);
}

TEST_F(ProxyDetails, TellThatItCanNotBeReached) {
  const std::string port = std::to_string(vtdirect_test::UnusedPort());
  Use("http://url:canary@127.0.0.1:" + port);
  for (const char* url : {"http://vantry.invalid", "https://vantry.invalid"}) {
    Expect(url, ErrorCode::NoConnection, FailureDetail::ProxyUnreachable,
           "The proxy can't be reached: 127.0.0.1 port " + port + ": Connection refused");
  }
}

TEST_F(ProxyDetails, TellThatItDemandsALogin) {
  const std::string sentence = "The proxy demands a login, or another one than it was given (HTTP 407)";
  ExpectOfStatus(407, FailureDetail::ProxyWantsLogin, sentence);
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.Answer(407, "who?"); });
  Use(proxy.Url());
  // Over http it is an answer, and nobody else's than the proxy's.
  Expect("http://vantry.invalid", ErrorCode::Done, FailureDetail::ProxyWantsLogin, sentence);
}

TEST_F(ProxyDetails, TellThatItRefusesToLeadThere) {
  ExpectOfStatus(403, FailureDetail::ProxyRefuses, "The proxy refuses to lead to the server (HTTP 403)");
}

TEST_F(ProxyDetails, TellThatItCanNotReachTheServer) {
  ExpectOfStatus(502, FailureDetail::GatewayFailed,
                 "The proxy or gateway in front of the server can't reach it (HTTP 502)");
}

TEST_F(ProxyDetails, TellThatItIsSilent) {
  ScriptedServer proxy([](Peer& peer, WireRequest&) { peer.StaySilent(); });
  Use(proxy.Url());
  du::http::TransportSettings settings = du::http::GetTransportSettings();
  settings.connectTimeoutMilliseconds = 300;
  du::http::SetTransportSettings(settings);
  Expect("https://vantry.invalid", ErrorCode::TimedOut, FailureDetail::ProxyUnanswered,
         "The proxy took the connection and did not lead to the server within 300 ms");
}

}  // namespace
