#include "connection/exchange_failure.h"

#include <gtest/gtest.h>

#include "connection/exchange_watch.h"
#include "connection/printable_text.h"

namespace {

using namespace lxservices::cms_interface;
using namespace lxservices::cms_interface::vantry;
using du::http::ErrorCode;
using du::http::Method;

EndedExchange Write() {
  EndedExchange exchange;
  exchange.method = Method::Post;
  exchange.server = "https://plm.example/vt/";
  exchange.uri = "/vt/servlet/rest/v1/dkm/documents";
  exchange.status = 500;
  return exchange;
}

EndedExchange Read(std::string_view server, std::string_view uri) {
  EndedExchange exchange;
  exchange.server = server;
  exchange.uri = uri;
  exchange.status = 404;
  return exchange;
}

TEST(KindOfAnAnswer, GoesByItsStatus) {
  EXPECT_EQ(KindOfStatus(401), FailureKind::CredentialsWanted);
  EXPECT_EQ(KindOfStatus(404), FailureKind::NotFound);
  EXPECT_EQ(KindOfStatus(410), FailureKind::NotFound);
  for (const int status : {409, 412, 423}) EXPECT_EQ(KindOfStatus(status), FailureKind::Conflict);
  EXPECT_EQ(KindOfStatus(413), FailureKind::TooLarge);
  for (const int status : {302, 400, 403, 407, 500, 503, 999}) {
    EXPECT_EQ(KindOfStatus(status), FailureKind::Refused) << status;
  }
}

TEST(KindOfAnExchange, GoesByThePlatformsCode) {
  EXPECT_EQ(KindOfError(ErrorCode::NoConnection), FailureKind::Unreachable);
  EXPECT_EQ(KindOfError(ErrorCode::TlsFailure), FailureKind::Unreachable);
  EXPECT_EQ(KindOfError(ErrorCode::TimedOut), FailureKind::TimedOut);
  EXPECT_EQ(KindOfError(ErrorCode::Cancelled), FailureKind::Cancelled);
  EXPECT_EQ(KindOfError(ErrorCode::TooLarge), FailureKind::TooLarge);
  EXPECT_EQ(KindOfError(ErrorCode::LocalFileFailure), FailureKind::LocalFile);
  EXPECT_EQ(KindOfError(ErrorCode::ProtocolFailure), FailureKind::AnswerBroken);
  // A host's own platform may have codes of its own.
  EXPECT_EQ(KindOfError(static_cast<ErrorCode>(99)), FailureKind::AnswerBroken);
}

bool MayHaveHappenedAfter(ErrorCode error, int status, bool wasSentWhole = true) {
  EndedExchange exchange = Write();
  exchange.error = error;
  exchange.status = status;
  exchange.wasSentWhole = wasSentWhole;
  return MayHaveHappened(exchange);
}

TEST(AWrite, MayHaveHappenedWhenItsAnswerIsLostOrTheServersOwnTrouble) {
  for (const ErrorCode lost :
       {ErrorCode::TimedOut, ErrorCode::ProtocolFailure, ErrorCode::Cancelled, ErrorCode::LocalFileFailure}) {
    EXPECT_TRUE(MayHaveHappenedAfter(lost, 0));
    EXPECT_FALSE(MayHaveHappenedAfter(lost, 0, false)) << "half a body is carried out by nobody";
  }
  EXPECT_TRUE(MayHaveHappenedAfter(ErrorCode::Done, 200));
  EXPECT_TRUE(MayHaveHappenedAfter(ErrorCode::Done, 500));
  EXPECT_TRUE(MayHaveHappenedAfter(ErrorCode::Done, 503));
}

TEST(AWrite, HasNotHappenedWhenItWasRefusedOrNeverSent) {
  for (const int status : {302, 400, 401, 403, 404, 409, 413, 499}) {
    EXPECT_FALSE(MayHaveHappenedAfter(ErrorCode::Done, status)) << status;
  }
  EXPECT_FALSE(MayHaveHappenedAfter(ErrorCode::NoConnection, 0));
  EXPECT_FALSE(MayHaveHappenedAfter(ErrorCode::TlsFailure, 0));
  EXPECT_FALSE(MayHaveHappenedAfter(ErrorCode::TooLarge, 413));
}

TEST(ARead, ChangesNothing) {
  EndedExchange exchange = Read("https://plm.example/", "/x");
  exchange.error = ErrorCode::TimedOut;
  EXPECT_FALSE(MayHaveHappened(exchange));
}

TEST(ShownUrls, HaveNoLoginNoFragmentAndNoUnknownValue) {
  EXPECT_EQ(
      ShownUrl(Read("https://ann:c4n4ry@plm.example:8443/vt/",
                    "/vt/servlet/rest/objects?typeId=a.B&$filter=CADName eq 'x'&t=c4n4ry&c4n4ry#c4n4ry")),
      "https://plm.example:8443/vt/servlet/rest/objects?typeId=a.B&$filter=CADName eq 'x'&t=***&***");
  EXPECT_EQ(ShownUrl(Read("http://plm.example", "servlet/OrvetGW")), "http://plm.example/servlet/OrvetGW");
  EXPECT_EQ(ShownUrl(Read("http://[::1]:8080/", "/servlet/OrvetGW")), "http://[::1]:8080/servlet/OrvetGW");
}

TEST(ShownUrls, OfAServersOwnAddressesAreTheirOriginAlone) {
  EndedExchange exchange = Read("https://ann:c4n4ry@files.example:8443", "/store/c4n4ry?number=c4n4ry");
  exchange.isOwnAddress = false;
  EXPECT_EQ(ShownUrl(exchange), "https://files.example:8443/***");
}

TEST(ShownTexts, HideWhatTheRequestHeldInConfidence) {
  EndedExchange exchange = Write();
  exchange.server = "https://ann-long:c4n4ry-pw@plm.example/vt/";
  exchange.headers =
      "Content-Type: application/json\r\nAccept: application/json\r\nX-Nonce: c4n4ry-nonce\r\nA: b";
  exchange.text = "no c4n4ry-nonce of ann-long with c4n4ry-pw takes application/json; b; c4n4ry-no";
  EXPECT_EQ(ShownText(exchange), "no *** of *** with *** takes application/json; b; ***");
}

TEST(ShownTexts, HideTheTicketsOfAServersOwnAddress) {
  EndedExchange exchange = Read("https://files.example", "/store/c4n4ry-path?t=c4n4ry-query&u=1");
  exchange.isOwnAddress = false;
  exchange.text = "no /store/c4n4ry-path with c4n4ry-query";
  EXPECT_EQ(ShownText(exchange), "no /***/*** with ***");
}

TEST(ShownTexts, AreBounded) {
  EndedExchange exchange = Write();
  const std::string text(5000, 'x');
  exchange.text = text;
  EXPECT_EQ(ShownText(exchange).size(), 1024u);
}

TEST(DescribedFailures, OfASuccessThatCannotBeReadHaveNoText) {
  EndedExchange exchange = Write();
  exchange.status = 201;
  exchange.text = "secret content";
  const Failure failure = DescribeFailure(exchange);
  EXPECT_EQ(failure.kind, FailureKind::AnswerBroken);
  EXPECT_EQ(failure.httpStatus, 201);
  EXPECT_EQ(failure.serverText, "");
  EXPECT_TRUE(failure.mayHaveHappened);
}

TEST(PrintableTexts, AreUtf8WithoutControlsAndDirections) {
  EXPECT_EQ(PrintableText("a\r\nb\tc\x7F", 100), "a  b c ");
  EXPECT_EQ(PrintableText("gr\xC3\xB6\xC3\x9F\xE2\x82\xAC\xF0\x9F\x9A\xB2", 100),
            "gr\xC3\xB6\xC3\x9F\xE2\x82\xAC\xF0\x9F\x9A\xB2");
  EXPECT_EQ(PrintableText("a\xC2\x85"
                          "b\xE2\x80\xAE"
                          "c\xE2\x81\xA6"
                          "d\xEF\xBB\xBF",
                          100),
            "a b c d ");
  EXPECT_EQ(PrintableText(std::string_view("a\0b", 3), 100), "a b");
}

TEST(PrintableTexts, ReplaceWhatIsNoUtf8) {
  EXPECT_EQ(PrintableText("a\xFF"
                          "b",
                          100),
            "a?b");
  EXPECT_EQ(PrintableText("\xC0\x80", 100), "??");
  EXPECT_EQ(PrintableText("\xED\xA0\x80!", 100),
            "??"
            "?!");
  EXPECT_EQ(PrintableText("\xE2\x82", 100), "");
  EXPECT_EQ(PrintableText("ab\xE2\x82\xAC", 4), "ab");
}

TEST(AWatchedBody, IsWholeWhenItsLastByteWasReadInTheLastTry) {
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  du::http::BufferFileSource source(bytes, sizeof bytes);
  WatchedSource watched(source);
  std::uint8_t buffer[2];
  std::size_t count = 0;
  EXPECT_FALSE(watched.wasReadWhole());
  EXPECT_EQ(watched.Read(buffer, 2, &count), ErrorCode::Done);
  EXPECT_FALSE(watched.wasReadWhole());
  EXPECT_EQ(watched.Read(buffer, 2, &count), ErrorCode::Done);
  EXPECT_TRUE(watched.wasReadWhole());
  EXPECT_TRUE(watched.Rewind());
  EXPECT_FALSE(watched.wasReadWhole());
  EXPECT_EQ(watched.Size(), 3u);
}

}  // namespace
