#include "hosts/cli/http_log/redaction.h"

#include <gtest/gtest.h>

namespace vtdirect_cli {

TEST(Redaction, ShowsHeaderValuesThatAreKnownToBeHarmlessAlone) {
  EXPECT_EQ(RedactedHeader("Content-Type", "application/json"), "application/json");
  EXPECT_EQ(RedactedHeader("ACCEPT", "*/*"), "*/*");
  EXPECT_EQ(RedactedHeader("X-Zvk-Nonce", "abc"), "***");
  EXPECT_EQ(RedactedHeader("Cookie", "SESSION=abc"), "***");
  EXPECT_EQ(RedactedHeader("Set-Cookie", "SESSION=abc; Path=/"), "***");
  EXPECT_EQ(RedactedHeader("X-Anything", "abc"), "***");
  EXPECT_EQ(RedactedHeader("Authorization", "Bearer abc"), "Bearer ***");
  EXPECT_EQ(RedactedHeader("Authorization", "abc"), "***");
  EXPECT_EQ(RedactedHeader("WWW-Authenticate", "Digest realm=\"r\", nonce=\"n\""), "Digest ***");
  EXPECT_EQ(RedactedHeader("Location", "https://h/servlet/odata/x?ticket=ST-1"),
            "https://h/servlet/odata/x?ticket=***");
}

TEST(Redaction, ShowsPathsThatClientsMakeAndHidesThoseThatAServerMade) {
  EXPECT_EQ(RedactedUrl("http://h:8080/vt/servlet/rest/v1/dkm/documents/D1"),
            "http://h:8080/vt/servlet/rest/v1/dkm/documents/D1");
  EXPECT_EQ(RedactedUrl("http://h/servlet/content/upload/0123abcd"), "http://h/***");
  EXPECT_EQ(RedactedUrl("https://contents.example/s3cret/fork.lxz?x=y"),
            "https://contents.example/***?x=***");
  EXPECT_EQ(RedactedUrl("http://joe:pw@h/"), "http://h/");
  EXPECT_EQ(RedactedUrl("http://h"), "http://h");
  EXPECT_EQ(RedactedUrl("/servlet/odata/v1/DataAdmin/Containers?$top=5&$skiptoken=abc&ST-123#part"),
            "/servlet/odata/v1/DataAdmin/Containers?$top=5&$skiptoken=***&***");
  EXPECT_EQ(RedactedUrl(""), "");
}

TEST(Redaction, HidesWhatAJsonBodyCallsASecret) {
  EXPECT_EQ(RedactedJson(R"({"id":"csrf","attributes":{"nonce":"n0nc3","name":"fork"}})"),
            R"({"id":"csrf","attributes":{"nonce":"***","name":"fork"}})");
  EXPECT_EQ(RedactedJson(R"({"NonceValue" : "a\"b", "a":[1,"two"]})"),
            R"({"NonceValue" : "***", "a":[1,"two"]})");
  EXPECT_EQ(RedactedJson(R"({"accessToken":12345,"n":12})"), R"({"accessToken":"***","n":12})");
  EXPECT_EQ(RedactedJson(R"({"tokens":["a","b"],"c":"d"})"), R"({"tokens":["***","***"],"c":"d"})");
  EXPECT_EQ(RedactedJson(R"({"name":"password","value":"abc"})"), R"({"name":"password","value":"***"})");
  EXPECT_EQ(RedactedJson(R"({"uploadUrl":"http:\/\/h\/up\/ticket1?a=b"})"),
            R"({"uploadUrl":"http://h/***?a=***"})");
}

// A body that is cut off ends in the middle of a text, of which nobody knows what it becomes.
TEST(Redaction, HidesTheLastTextOfABodyThatIsCutOff) {
  EXPECT_EQ(RedactedJson(R"({"a":"b","c":"htt)"), R"({"a":"b","c":"***")");
  EXPECT_EQ(RedactedJson(R"({"nonce":"abc\)"), R"({"nonce":"***")");
  EXPECT_EQ(RedactedJson(""), "");
}

TEST(KnownSecrets, AreHiddenWhereverTheyTurnUp) {
  KnownSecrets secrets;
  secrets.AddFromHeader("Authorization", "Basic am9lOkNhbmFyeVB3MQ==");  // joe:CanaryPw1
  secrets.AddFromHeader("Cookie", "SESSION=CanaryCookie; other=CanaryOther");
  secrets.AddFromHeader("Set-Cookie", "NEXT=CanaryNext; Path=/longpath");
  secrets.AddFromHeader("Content-Type", "application/json");
  secrets.AddFromJson(R"({"nonce":"CanaryNonce","plain":"PlainText"})");
  secrets.Add("short");
  EXPECT_EQ(secrets.Hide("am9lOkNhbmFyeVB3MQ== CanaryPw1 CanaryCookie CanaryOther CanaryNext CanaryNonce"),
            "*** *** *** *** *** ***");
  EXPECT_EQ(secrets.Hide("application/json PlainText short /longpath"),
            "application/json PlainText short /longpath");
}

}  // namespace vtdirect_cli
