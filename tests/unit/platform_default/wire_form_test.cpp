#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/http_settings.h"
#include "platform_default/header_lines.h"
#include "platform_default/origin.h"
#include "platform_default/redirection.h"
#include "platform_default/request_target.h"
#include "platform_default/routing_sink.h"
#include "tests/support/temporary_directory.h"

namespace {

using du::http::ErrorCode;
using testing::ElementsAre;
using vtdirect::platform::Origin;
using vtdirect::platform::OriginOf;
using vtdirect::platform::RequestTarget;

// Nothing when a line is refused.
std::optional<std::vector<std::string_view>> SplitHeaderLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (!vtdirect::platform::AppendHeaderLines(text, &lines)) return std::nullopt;
  return lines;
}

TEST(RequestTarget, EscapesWhatCannotStandOnTheRequestLine) {
  const struct {
    const char *uri, *target;
  } examples[] = {
      {"/servlet/rest/v1/dkm/documents/D1", "/servlet/rest/v1/dkm/documents/D1"},
      {"servlet/odata", "/servlet/odata"},
      {"", "/"},
      {"?q=1", "/?q=1"},
      {"/a b", "/a%20b"},
      {"/a%20b", "/a%20b"},
      {"/a%2fb%2Fc", "/a%2fb%2Fc"},
      {"/100%", "/100%25"},
      {"/%4", "/%254"},
      {"/%zz", "/%25zz"},
      {"/Docs('1')?$filter=Name eq 'x'&$top=1,2;3", "/Docs('1')?$filter=Name%20eq%20'x'&$top=1,2;3"},
      {"/-._~:/?[]@!$&'()*+,;=", "/-._~:/?[]@!$&'()*+,;="},
      {"/\"<>\\^`{|}#", "/%22%3C%3E%5C%5E%60%7B%7C%7D%23"},
      {"/\xC3\xA4\x01\x7F\r\n\t", "/%C3%A4%01%7F%0D%0A%09"},
      {"//host/x", "//host/x"},
      {"/a/../b/./c", "/a/../b/./c"},
      {"http://else/x", "/http://else/x"},
  };
  for (const auto& example : examples) EXPECT_EQ(RequestTarget(example.uri), example.target) << example.uri;
  EXPECT_EQ(RequestTarget(std::string_view("/a\0b", 4)), "/a%00b");
}

TEST(RequestTarget, ChangesNothingTwice) {
  const std::string once = RequestTarget("a b|%\xFF#");
  EXPECT_EQ(RequestTarget(once), once);
}

TEST(Origin, IsSchemeHostAndPort) {
  const struct {
    const char *url, *text;
  } examples[] = {
      {"http://host", "http://host"},
      {"HTTP://Host.Example:80/path?q", "http://host.example"},
      {"https://host:443", "https://host"},
      {"https://host:80", "https://host:80"},
      {"http://host:443/", "http://host:443"},
      {"http://user:pass@host:8080/x", "http://host:8080"},
      {"http://host:/x", "http://host"},
      {"http://host:00080", "http://host"},
      {"http://[::1]:8080/x", "http://[::1]:8080"},
      {"http://u@evil@host/", "http://host"},
  };
  for (const auto& example : examples) {
    const auto origin = OriginOf(example.url);
    ASSERT_TRUE(origin) << example.url;
    EXPECT_EQ(origin->Text(), example.text);
  }
}

TEST(Origin, IsMissingInAnUnusableUrl) {
  for (const char* url : {"",
                          "host",
                          "/path",
                          "ftp://host",
                          "http:",
                          "http://",
                          "http://:80",
                          "http://h:0",
                          "http://h:65536",
                          "http://h:99999999999999999999",
                          "http://h:8o",
                          "http://h:-1",
                          "http://h h",
                          "http://h\\x",
                          "http://[::1",
                          "http://[]",
                          "http://h]",
                          "http://h,x",
                          "http://h\"x",
                          "korvufenloom-vt://host/"}) {
    EXPECT_FALSE(OriginOf(url)) << url;
  }
}

TEST(HeaderLines, AreSplitAtTheirEnds) {
  EXPECT_THAT(SplitHeaderLines("A: 1\r\nB:2\r\nC: x:y").value(), ElementsAre("A: 1", "B:2", "C: x:y"));
  EXPECT_THAT(SplitHeaderLines("A: 1\r\n").value(), ElementsAre("A: 1"));
  EXPECT_THAT(SplitHeaderLines("\r\n\r\nA: 1\r\n\r\nB: \t\xC3\xA4").value(),
              ElementsAre("A: 1", "B: \t\xC3\xA4"));
  EXPECT_THAT(SplitHeaderLines("").value(), testing::IsEmpty());
}

TEST(HeaderLines, GoToTheEndOfOthers) {
  std::vector<std::string_view> lines{"A: 1"};
  EXPECT_TRUE(vtdirect::platform::AppendHeaderLines("B: 2\r\nC: 3\r\n", &lines));
  EXPECT_THAT(lines, ElementsAre("A: 1", "B: 2", "C: 3"));
}

TEST(HeaderLines, AreRefusedWhenOneIsUnfit) {
  for (const std::string& text : {std::string("A"),
                                  std::string("A: 1\r\nno line"),
                                  std::string(": 1"),
                                  std::string(" A: 1"),
                                  std::string("A : 1"),
                                  std::string("A B: 1"),
                                  std::string("A: 1\nB: 2"),
                                  std::string("A: 1\rB: 2"),
                                  std::string("A: 1\r"),
                                  std::string("A: 1\n"),
                                  std::string("A: 1\0", 5),
                                  std::string("A: \x1B"),
                                  std::string("A: \x7F"),
                                  std::string("A\xC3\xA4: 1"),
                                  std::string("A(: 1"),
                                  std::string("Host: x"),
                                  std::string("CONTENT-LENGTH: 1"),
                                  std::string("Transfer-Encoding: chunked"),
                                  std::string("connection: close"),
                                  std::string("Expect: 100-continue"),
                                  std::string("TE: x"),
                                  std::string("Upgrade: h2c")}) {
    EXPECT_FALSE(SplitHeaderLines(text)) << text;
  }
}

TEST(HeaderLines, TellWhetherJsonOrXmlIsWelcome) {
  const auto accepts = [](std::string_view line) {
    return vtdirect::platform::AcceptsJsonOrXml(std::vector<std::string_view>{"X-Json: json", line});
  };
  for (const char* line :
       {"Accept: application/json", "accept: application/JSON;q=0.5", "ACCEPT: text/Xml, */*",
        "Accept: application/hal+json", "Accept: x, jso, jsjson"}) {
    EXPECT_TRUE(accepts(line)) << line;
  }
  for (const char* line : {"Accept: */*", "Accept:", "Accept: jso", "Accept: xm", "Accepted: json"}) {
    EXPECT_FALSE(accepts(line)) << line;
  }
}

TEST(HeaderLines, AreFoundByNameInAnyCase) {
  using vtdirect::platform::ContainsHeader;
  using vtdirect::platform::HasHeaderName;
  EXPECT_TRUE(HasHeaderName("Content-Type: x", "content-type"));
  EXPECT_FALSE(HasHeaderName("Content-Types: x", "content-type"));
  EXPECT_FALSE(HasHeaderName("Content", "Content-Type"));
  EXPECT_TRUE(ContainsHeader(std::vector<std::string_view>{"A: 1", "accept:"}, "Accept"));
  EXPECT_FALSE(ContainsHeader(std::vector<std::string_view>{"A: Accept:"}, "Accept"));
}

TEST(HeaderLines, AreBounded) {
  const std::string text(300 * 1024, 'x');
  du::http::BufferFileSource source(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::string read;
  EXPECT_EQ(vtdirect::platform::ReadHeaderText(&source, &read), ErrorCode::ProtocolFailure);
  EXPECT_EQ(vtdirect::platform::ReadHeaderText(nullptr, &read), ErrorCode::Done);
}

std::string Followed(const char* from, const char* to) {
  const auto next = vtdirect::platform::FollowableRedirection(OriginOf(from).value(), to);
  return next ? next->origin.Text() + next->target : "(not followed)";
}

TEST(Redirection, IsFollowedOverHttpOnlyAndNeverOutOfHttps) {
  EXPECT_EQ(Followed("http://a", "http://b/x?y#z"), "http://b/x?y");
  EXPECT_EQ(Followed("http://a", "https://a/x"), "https://a/x");
  EXPECT_EQ(Followed("https://a", "https://b:8443"), "https://b:8443/");
  EXPECT_EQ(Followed("https://a", "HTTPS://u:p@b?q"), "https://b/?q");
  EXPECT_EQ(Followed("http://a", "http://b/x y|z"), "http://b/x%20y%7Cz");
  for (const char* url :
       {"", "ftp://b/", "file:///etc/passwd", "javascript:1", "http://", "http://b:0/", "/relative"}) {
    EXPECT_EQ(Followed("http://a", url), "(not followed)") << url;
  }
  EXPECT_EQ(Followed("https://a", "http://a/x"), "(not followed)");
}

TEST(TransportSettings, FallBackOnTheDefaults) {
  du::http::TransportSettings settings;
  settings.connectTimeoutMilliseconds = 0;
  settings.stallTimeoutSeconds = -5;
  settings.firstByteTimeoutSeconds = 0;
  settings.firstByteAfterBodyTimeoutSeconds = -1;
  settings.authenticationTries = -1;
  settings.redirects = -1;
  du::http::SetTransportSettings(settings);
  const du::http::TransportSettings now = du::http::GetTransportSettings();
  EXPECT_EQ(now.connectTimeoutMilliseconds, 30'000);
  EXPECT_EQ(now.stallTimeoutSeconds, 60);
  EXPECT_EQ(now.firstByteTimeoutSeconds, 300);
  EXPECT_EQ(now.firstByteAfterBodyTimeoutSeconds, 900);
  EXPECT_EQ(now.authenticationTries, 0);
  EXPECT_EQ(now.redirects, 0);
}

TEST(RoutingSink, HoldsBackALongAnswerAndDeliversItWhole) {
  const vtdirect_test::TemporaryDirectory directory;
  std::string page;
  for (int i = 0; i < 200'000; ++i) page += static_cast<char>('a' + i % 26);
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, page.size()}) {
    std::string target;
    du::http::StringFileSink inner(target, page.size());
    vtdirect::platform::RoutingSink sink(&inner, [](int status) { return status == 401; });
    EXPECT_EQ(sink.Begin(401, size), ErrorCode::Done);
    EXPECT_EQ(sink.Write(reinterpret_cast<const std::uint8_t*>(page.data()), size), ErrorCode::Done);
    EXPECT_EQ(sink.Finish(), ErrorCode::Done);
    EXPECT_EQ(target, "");
    EXPECT_EQ(sink.Deliver(), ErrorCode::Done);
    EXPECT_TRUE(target == page.substr(0, size));
  }
  EXPECT_THAT(directory.Entries(), testing::IsEmpty());
}

TEST(RoutingSink, LetsAFinalAnswerThrough) {
  std::string target;
  du::http::StringFileSink inner(target, 100);
  vtdirect::platform::RoutingSink sink(&inner, [](int status) { return status == 401; });
  EXPECT_EQ(sink.Begin(200, 4), ErrorCode::Done);
  EXPECT_EQ(sink.Write(reinterpret_cast<const std::uint8_t*>("text"), 4), ErrorCode::Done);
  EXPECT_EQ(target, "text");
  EXPECT_EQ(sink.Finish(), ErrorCode::Done);
  EXPECT_EQ(sink.Deliver(), ErrorCode::Done);
  EXPECT_EQ(target, "text");
}

}  // namespace
