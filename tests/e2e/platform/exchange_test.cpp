#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/e2e/platform/fetching.h"
#include "tests/e2e/platform/scripted_server.h"

namespace {

using du::http::ErrorCode;
using du::http::Method;
using testing::ElementsAre;
using vtdirect_test::Asking;
using vtdirect_test::Connect;
using vtdirect_test::Fetch;
using vtdirect_test::Fetched;
using vtdirect_test::FetchFrom;
using vtdirect_test::Peer;
using vtdirect_test::ScriptedServer;
using vtdirect_test::WireRequest;

class Exchange : public testing::Test {
 protected:
  Exchange() { vtdirect_test::UseShortLimits(); }
};

void AnswerOk(Peer& peer, WireRequest& request) {
  peer.ReadBody(&request);
  peer.Answer(200, "fine");
}

TEST_F(Exchange, DeliversBodyAndStatus) {
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(200, "eight by"); });
  const Fetched fetched = FetchFrom(server.Url());
  EXPECT_EQ(fetched.code, ErrorCode::Done);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.body, "eight by");
  EXPECT_EQ(fetched.begun, 1);
  EXPECT_EQ(fetched.finished, 1);
}

TEST_F(Exchange, DeliversAnErrorPageAsAnAnswer) {
  for (const int status : {400, 403, 404, 500, 503}) {
    ScriptedServer server([status](Peer& peer, WireRequest&) { peer.Answer(status, "page"); });
    const Fetched fetched = FetchFrom(server.Url());
    EXPECT_EQ(fetched.code, ErrorCode::Done);
    EXPECT_EQ(fetched.status, status);
    EXPECT_EQ(fetched.body, "page");
  }
}

TEST_F(Exchange, SendsExactlyTheLinesThatWereGiven) {
  ScriptedServer server(AnswerOk);
  Asking asking;
  asking.headers = "OData-Version: 4.0\r\nAccept: application/json";
  FetchFrom(server.Url(), asking);
  const WireRequest request = server.requests().at(0);
  EXPECT_THAT(request.HeaderNames(), ElementsAre("Host", "User-Agent", "X-Zvk-Connected", "OData-Version",
                                                 "Accept", "Accept-Encoding"));
  EXPECT_EQ(request.Header("X-Zvk-Connected"), "1");
  EXPECT_EQ(request.Header("Accept"), "application/json");
  EXPECT_EQ(request.Header("User-Agent").substr(0, 9), "VtDirect/");
  EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(Exchange, AddsNoLinesToAGetOfAContentButThatItIsWantedAsItIs) {
  ScriptedServer server(AnswerOk);
  FetchFrom(server.Url());
  EXPECT_THAT(server.requests().at(0).HeaderNames(),
              ElementsAre("Host", "User-Agent", "X-Zvk-Connected", "Accept-Encoding"));
  EXPECT_EQ(server.requests().at(0).Header("Accept-Encoding"), "identity");
}

TEST_F(Exchange, PostsWithALengthAndTheGivenLinesOnly) {
  ScriptedServer server(AnswerOk);
  const std::string body = "{\"a\":1}";
  Asking asking;
  asking.method = Method::Post;
  asking.headers = "Content-Type: application/json\r\nAccept: application/json\r\nX-Nonce: n1";
  asking.body = &body;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  const WireRequest request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, body);
  EXPECT_THAT(request.HeaderNames(), ElementsAre("Host", "User-Agent", "X-Zvk-Connected", "Content-Type",
                                                 "Accept", "X-Nonce", "Accept-Encoding", "Content-Length"));
  EXPECT_EQ(request.Header("Content-Length"), "7");
}

TEST_F(Exchange, PostsWithoutATypeWhenNoneIsGiven) {
  ScriptedServer server(AnswerOk);
  const std::string body = "x";
  Asking asking;
  asking.method = Method::Post;
  asking.body = &body;
  FetchFrom(server.Url(), asking);
  EXPECT_THAT(server.requests().at(0).HeaderNames(),
              ElementsAre("Host", "User-Agent", "X-Zvk-Connected", "Content-Length"));
}

TEST_F(Exchange, PostsNothingWithLengthZero) {
  ScriptedServer server(AnswerOk);
  Asking asking;
  asking.method = Method::Post;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  const std::string empty;
  asking.body = &empty;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  EXPECT_EQ(server.requests().at(0).Header("Content-Length"), "0");
  EXPECT_EQ(server.requests().at(1).Header("Content-Length"), "0");
}

TEST_F(Exchange, Patches) {
  ScriptedServer server(AnswerOk);
  const std::string body = "{}";
  Asking asking;
  asking.method = Method::Patch;
  asking.body = &body;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  EXPECT_EQ(server.requests().at(0).method, "PATCH");
  EXPECT_EQ(server.requests().at(0).body, "{}");
}

TEST_F(Exchange, ChangesMethodsOnOneConnection) {
  ScriptedServer server(AnswerOk);
  const auto connection = Connect(server.Url());
  const std::string body = "body";
  Asking patch;
  patch.method = Method::Patch;
  patch.body = &body;
  Asking post = patch;
  post.method = Method::Post;
  for (const Asking& asking : {Asking{}, patch, post, Asking{}})
    EXPECT_EQ(Fetch(*connection, asking).status, 200);
  const auto requests = server.requests();
  EXPECT_EQ(requests.at(0).method + requests.at(1).method + requests.at(2).method + requests.at(3).method,
            "GETPATCHPOSTGET");
  EXPECT_EQ(requests.at(3).Header("Content-Length"), "(none)");
  EXPECT_EQ(server.connections(), 1);
}

class UnsizedSource final : public du::http::FileSource {
 public:
  explicit UnsizedSource(std::string text) : text_(std::move(text)) {}
  std::optional<std::uint64_t> Size() override { return std::nullopt; }
  ErrorCode Read(std::uint8_t* buffer, std::size_t capacity, std::size_t* count) override {
    *count = std::min<std::size_t>({capacity, text_.size() - position_, 3});
    std::copy_n(text_.data() + position_, *count, buffer);
    position_ += *count;
    return ErrorCode::Done;
  }
  bool Rewind() override {
    position_ = 0;
    return true;
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

// The handle of a connection keeps the lines that it was given last, for as long as they are the same.
TEST_F(Exchange, GivesEachRequestOfAConnectionItsOwnLines) {
  ScriptedServer server(AnswerOk);
  const auto connection = Connect(server.Url());
  const auto send = [&](Method method, const std::string& headers) {
    Asking asking;
    asking.method = method;
    asking.headers = headers;
    EXPECT_EQ(Fetch(*connection, asking).status, 200);
    return server.requests().back();
  };
  EXPECT_EQ(send(Method::Get, "A: 1").Header("A"), "1");
  EXPECT_EQ(send(Method::Get, "A: 1").Header("A"), "1");
  EXPECT_EQ(send(Method::Get, "A: 2").Header("A"), "2");
  EXPECT_EQ(send(Method::Get, "A: 2\r\nB: 3").Header("B"), "3");
  EXPECT_EQ(send(Method::Get, "A: 2").Header("B"), "(none)");
  EXPECT_EQ(send(Method::Get, "").Header("A"), "(none)");
  EXPECT_EQ(send(Method::Get, "Accept: application/json").Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(send(Method::Get, "Accept: text/plain").Header("Accept-Encoding"), "identity");
  EXPECT_EQ(send(Method::Post, "A: 2").Header("Content-Length"), "0");
  EXPECT_EQ(send(Method::Get, "A: 2").Header("Content-Length"), "(none)");
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(Exchange, PostsABodyOfUnknownSizeInChunks) {
  ScriptedServer server(AnswerOk);
  UnsizedSource body("of a length that nobody knows");
  du::http::BufferFileSource headers(nullptr, 0);
  const du::http::Request request{Method::Post, "/", &headers, &body, nullptr, nullptr};
  int status = 0;
  EXPECT_EQ(
      du::http::DoRequestWithCommonAuth(*Connect(server.Url()), {"X-Zvk-Connected: 1", {}}, request, &status),
      ErrorCode::Done);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server.requests().at(0).Header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(server.requests().at(0).Header("Content-Length"), "(none)");
  EXPECT_EQ(server.requests().at(0).body, "of a length that nobody knows");
}

TEST_F(Exchange, PostsALargeBodyWithoutWaitingForLeave) {
  ScriptedServer server(AnswerOk);
  std::string body(5'000'000, 'b');
  body[4'999'999] = 'e';
  Asking asking;
  asking.method = Method::Post;
  asking.body = &body;
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  EXPECT_EQ(server.requests().at(0).Header("Expect"), "(none)");
  EXPECT_TRUE(server.requests().at(0).body == body);
}

TEST_F(Exchange, MakesTheTargetFitForTheRequestLine) {
  ScriptedServer server(AnswerOk);
  Asking asking;
  asking.uri = "servlet/odata/v4/Docs?$filter=Name eq 'A|B \xC3\xA4'&x=%20#y/../z";
  FetchFrom(server.Url(), asking);
  asking.uri = "/a/./b/../c?q=%41%zz";
  FetchFrom(server.Url(), asking);
  asking.uri = "";
  FetchFrom(server.Url(), asking);
  EXPECT_EQ(server.requests().at(0).target,
            "/servlet/odata/v4/Docs?$filter=Name%20eq%20'A%7CB%20%C3%A4'&x=%20%23y/../z");
  EXPECT_EQ(server.requests().at(1).target, "/a/./b/../c?q=%41%25zz");
  EXPECT_EQ(server.requests().at(2).target, "/");
}

TEST_F(Exchange, SendsNothingWhenAHeaderLineIsUnfit) {
  ScriptedServer server(AnswerOk);
  for (const std::string& headers :
       {std::string("X-A: 1\nX-Evil: 2"), std::string("X-A: 1\rX-Evil: 2"), std::string("X-A: 1\0b", 8),
        std::string("no colon here"), std::string(" X-Folded: 1"), std::string("Content-Length: 5"),
        std::string("transfer-encoding: chunked"), std::string("Host: elsewhere")}) {
    Asking asking;
    asking.headers = headers;
    const Fetched fetched = FetchFrom(server.Url(), asking);
    EXPECT_EQ(fetched.code, ErrorCode::ProtocolFailure) << headers;
    EXPECT_EQ(fetched.status, -77);
  }
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(Exchange, PassesOverAnEmptyHeaderLineAtTheEnd) {
  // A header text ends in CR LF when the nonce that was to follow could not be fetched.
  ScriptedServer server(AnswerOk);
  Asking asking;
  asking.headers = "X-A: 1\r\n";
  EXPECT_EQ(FetchFrom(server.Url(), asking).status, 200);
  EXPECT_EQ(server.requests().at(0).Header("X-A"), "1");
}

TEST_F(Exchange, SendsAHeaderLineWithoutAValue) {
  ScriptedServer server(AnswerOk);
  Asking asking;
  asking.headers = "X-Empty:\r\nX-A: 1";
  FetchFrom(server.Url(), asking);
  EXPECT_EQ(server.requests().at(0).Header("X-Empty"), "");
}

TEST_F(Exchange, FinishesAnAnswerWithoutABody) {
  for (const int status : {204, 304}) {
    ScriptedServer server([status](Peer& peer, WireRequest&) {
      peer.Send("HTTP/1.1 " + std::to_string(status) + " Nothing\r\n\r\n");
    });
    const Fetched fetched = FetchFrom(server.Url());
    EXPECT_EQ(fetched.code, ErrorCode::Done);
    EXPECT_EQ(fetched.status, status);
    EXPECT_EQ(fetched.begun, 1);
    EXPECT_EQ(fetched.finished, 1);
    EXPECT_EQ(fetched.body, "");
  }
}

TEST_F(Exchange, PassesOverInterimAnswers) {
  ScriptedServer server([](Peer& peer, WireRequest&) {
    peer.Send("HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: <x>\r\n\r\n");
    peer.Answer(200, "late");
  });
  const Fetched fetched = FetchFrom(server.Url());
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.body, "late");
}

TEST_F(Exchange, ReadsChunksAndTrailers) {
  ScriptedServer server([](Peer& peer, WireRequest&) {
    peer.Send(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nfour\r\n3;note=x\r\n!!!\r\n0\r\nX-End: "
        "1\r\n\r\n");
  });
  const auto connection = Connect(server.Url());
  EXPECT_EQ(Fetch(*connection).body, "four!!!");
  EXPECT_EQ(Fetch(*connection).body, "four!!!");
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(Exchange, ReadsABodyThatTheEndOfTheConnectionCloses) {
  ScriptedServer server([](Peer& peer, WireRequest&) {
    peer.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end");
    peer.Close();
  });
  EXPECT_EQ(FetchFrom(server.Url()).body, "to the end");
}

TEST_F(Exchange, LeavesACodedBodyAsItIsForACallerThatAskedForIt) {
  ScriptedServer server([](Peer& peer, WireRequest&) {
    peer.Answer(200, "\x1F\x8B not unpacked", "Content-Encoding: gzip\r\n");
  });
  Asking asking;
  asking.headers = "Accept-Encoding: gzip";
  EXPECT_EQ(FetchFrom(server.Url(), asking).body, "\x1F\x8B not unpacked");
  EXPECT_EQ(server.requests().at(0).Header("Accept-Encoding"), "gzip");
}

TEST_F(Exchange, ThrowsABodyAwayThatNobodyWants) {
  ScriptedServer server(AnswerOk);
  du::http::BufferFileSource headers(nullptr, 0);
  const du::http::Request request{Method::Get, "/", &headers, nullptr, nullptr, nullptr};
  EXPECT_EQ(du::http::DoRequestWithCommonAuth(*Connect(server.Url()), {nullptr, {}}, request, nullptr),
            ErrorCode::Done);
}

TEST_F(Exchange, TellsTheSinkStatusAndLengthBeforeTheFirstByte) {
  class Listener final : public du::http::FileSink {
   public:
    ErrorCode Begin(int httpStatus, std::optional<std::uint64_t> length) override {
      status = httpStatus;
      expected = length;
      return ErrorCode::Done;
    }
    ErrorCode Write(const std::uint8_t*, std::size_t) override { return ErrorCode::Done; }
    ErrorCode Finish() override { return ErrorCode::Done; }
    int status = 0;
    std::optional<std::uint64_t> expected;
  } sink;
  ScriptedServer server([](Peer& peer, WireRequest&) { peer.Answer(404, "five!"); });
  du::http::BufferFileSource headers(nullptr, 0);
  const du::http::Request request{Method::Get, "/", &headers, nullptr, nullptr, &sink};
  int status = 0;
  EXPECT_EQ(du::http::DoRequestWithCommonAuth(*Connect(server.Url()), {nullptr, {}}, request, &status),
            ErrorCode::Done);
  EXPECT_EQ(sink.status, 404);
  EXPECT_EQ(sink.expected, 5u);
}

TEST_F(Exchange, TakesNoCredentialsFromTheUrl) {
  ScriptedServer server(AnswerOk);
  EXPECT_EQ(FetchFrom("http://paula:canary@127.0.0.1:" + std::to_string(server.port()) + "/base").status,
            200);
  EXPECT_EQ(server.requests().at(0).Header("Authorization"), "(none)");
}

TEST_F(Exchange, ServesConnectionsOnSeveralThreads) {
  ScriptedServer server(AnswerOk);
  std::atomic<int> fine{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&server, &fine] {
      const auto connection = Connect(server.Url());
      for (int j = 0; j < 50; ++j) fine += Fetch(*connection).body == "fine" ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(fine, 200);
  EXPECT_LE(server.connections(), 4);
}

}  // namespace
