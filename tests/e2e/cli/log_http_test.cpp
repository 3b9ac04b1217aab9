#include <gmock/gmock.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/e2e/cli/checkout_fixture.h"
#include "tests/support/unused_port.h"

using testing::HasSubstr;
using testing::Not;

namespace vtdirect_test {
namespace {

constexpr const char* password = "CanaryPassword";
constexpr const char* token = "CanaryToken";

}  // namespace

/// The log of a run's exchanges, and the archive for whoever helps. Both are shown to others, so both are searched
/// for every secret that a run knows of.
class LogHttp : public CheckoutTest {
 protected:
  void SetUp() override {
    const std::string port = std::to_string(UnusedPort());
    Serve({"--user", std::string("anna:") + password, "--token", std::string("anna:") + token, "--sessions",
           "--upload-port", port});
    uploads_ = "http://127.0.0.1:" + port + "/";
    environment_["VTDIRECT_USER"] = "anna";
    environment_["VTDIRECT_PASSWORD"] = password;
    WriteFile(Here("f"), "new content");
  }

  [[nodiscard]] rapidjson::Document Har(const std::string& name) const {
    rapidjson::Document har;
    har.Parse(ReadFile(Here(name)).c_str());
    EXPECT_FALSE(har.HasParseError());
    return har;
  }

  static void ExpectNoSecret(const std::string& text) {
    EXPECT_THAT(text, Not(HasSubstr("Canary")));
    EXPECT_THAT(text, Not(HasSubstr("YW5uYTp")));  // the start of a Basic login of anna's
    EXPECT_THAT(text, Not(HasSubstr("new content")));
    EXPECT_THAT(text, Not(HasSubstr("/servlet/content/upload/")));
  }

  std::string uploads_;
};

TEST_F(LogHttp, HasEveryExchangeOfAStoreWithoutASecret) {
  environment_["VTDIRECT_SERVER_uploads"] = uploads_;
  environment_["VTDIRECT_SERVER_here"] = server().url();
  environment_["VTDIRECT_SERVER_here__LOGIN_ALSO_FOR"] = "uploads";
  const ProcessResult result = Run({"--log-http", "log.har", "put", "f", forkPath});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = ReadFile(Here("log.har"));
  ExpectNoSecret(text);
  rapidjson::Document har = Har("log.har");
  const auto& entries = har["log"]["entries"];
  std::set<std::string> methods;
  bool hasLogin = false;
  bool hasNonce = false;
  for (const auto& entry : entries.GetArray()) {
    methods.insert(entry["request"]["method"].GetString());
    for (const auto& line : entry["request"]["headers"].GetArray()) {
      const std::string name = line["name"].GetString();
      const std::string value = line["value"].GetString();
      if (name == "Authorization") {
        hasLogin = true;
        EXPECT_EQ(value, "Basic ***");
      }
      if (name == "X-Zvk-Nonce" || name == "***") {
        hasNonce = true;
        EXPECT_EQ(value, "***");
      }
    }
  }
  EXPECT_EQ(methods.count("POST"), 1U);
  EXPECT_TRUE(hasLogin);
  EXPECT_TRUE(hasNonce);
  EXPECT_THAT(text, HasSubstr("\"url\":\"" + uploads_ + "***\""));
  EXPECT_THAT(text, HasSubstr("/servlet/rest/v1/dkm/documents/"));
  struct stat facts = {};
  ASSERT_EQ(stat(Here("log.har").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777U, 0600U);
}

TEST_F(LogHttp, HidesATokenToo) {
  environment_.erase("VTDIRECT_USER");
  environment_.erase("VTDIRECT_PASSWORD");
  environment_["VTDIRECT_TOKEN"] = token;
  ASSERT_EQ(Run({"--log-http", "log.har", "info", forkPath}).status, 0);
  ExpectNoSecret(ReadFile(Here("log.har")));
  EXPECT_THAT(ReadFile(Here("log.har")), HasSubstr("Bearer ***"));
}

TEST_F(LogHttp, IsWrittenWhenTheCommandFails) {
  environment_["VTDIRECT_PASSWORD"] = "CanaryWrong";
  EXPECT_EQ(Run({"--log-http", "log.har", "info", forkPath}).status, 4);
  ExpectNoSecret(ReadFile(Here("log.har")));
  EXPECT_THAT(ReadFile(Here("log.har")), HasSubstr("\"status\":401"));
}

TEST_F(LogHttp, IsWrittenWhenASignalEndsTheCommand) {
  // A request is in the server's log once it is answered, and this one's content never comes.
  Serve({"--fault", "GET *streams*=stall"});
  const auto running = Start({"--log-http", "log.har", "get", "//sim/?id=D1001"});
  ASSERT_TRUE(WaitUntil([this] { return server().Log().find("dkm/documents") != std::string::npos; }));
  running->Signal(SIGTERM);
  EXPECT_EQ(running->Wait().status, 143);
  EXPECT_FALSE(Har("log.har").HasParseError());
}

TEST_F(LogHttp, ReplacesAnOlderLogAndNoOtherFile) {
  ASSERT_EQ(Run({"--log-http", "log.har", "check", "sim"}).status, 0);
  ASSERT_EQ(Run({"--log-http", "log.har", "check", "sim"}).status, 0);
  const ProcessResult refused = Run({"--log-http", "f", "check", "sim"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("f is there and is no log of vtdirect"));
  EXPECT_EQ(ReadFile(Here("f")), "new content");
  EXPECT_EQ(Run({"--log-http", "/dev/null", "check", "sim"}).status, 2);
}

// Reading that file fails for every user, and so does opening one of another user.
TEST_F(LogHttp, TakesNoFileThatCantBeRead) {
  const ProcessResult refused = Run({"--log-http", "/proc/self/mem", "check", "sim"});
  EXPECT_EQ(refused.status, 8);
  EXPECT_THAT(refused.err, HasSubstr("cannot read /proc/self/mem"));
  EXPECT_EQ(server().Log().find("GET"), std::string::npos);
}

TEST_F(LogHttp, LeavesAFileThatHasComeToBeMeanwhile) {
  const ProcessResult result = Run({"--log-http", "x", "get", forkPath, "-o", "x"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("a file has come to be there meanwhile"));
  EXPECT_THAT(ReadFile(Here("x")), Not(HasSubstr("\"log\"")));
}

TEST_F(LogHttp, LeavesAnEmptyFileThatIsWrittenToMeanwhile) {
  WriteFile(Here("x"), "");
  const ProcessResult result = Run({"--log-http", "x", "get", forkPath, "-o", "x", "--force"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("it was changed meanwhile"));
  EXPECT_THAT(ReadFile(Here("x")), Not(HasSubstr("\"log\"")));
}

class SupportBundle : public LogHttp {
 protected:
  // Everything in the archive, unpacked by tar.
  [[nodiscard]] std::string Unpacked(const std::string& archive) const {
    const std::string command = "tar -xzOf '" + Here(archive) + "' > '" + Home("unpacked") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile(Home("unpacked"));
  }
};

TEST_F(SupportBundle, HasWhatAHelperNeedsAndNoSecret) {
  environment_["https_proxy"] = "http://joe:CanaryProxy@proxy.example:3128/";
  environment_["VTDIRECT_PROXY_PASSWORD"] = "CanaryProxyPassword";
  environment_["VTDIRECT_KEY_PASSPHRASE"] = "CanaryPassphrase";
  WriteHome(".config/vtdirect/config",
            "[server sim]\nurl = " + server().url() +
                "\nmax_time = 90\ncredential_helper = printf 'password=CanaryHelper' #\n",
            0600);
  const ProcessResult result = Run({"support-bundle", "s.tar.gz"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = Unpacked("s.tar.gz");
  ExpectNoSecret(text);
  EXPECT_THAT(text, HasSubstr("vtdirect 0."));
  EXPECT_THAT(text, HasSubstr("sim = " + server().url() + "\n"));
  EXPECT_THAT(text, HasSubstr("max_time = 90\n"));
  EXPECT_THAT(text, HasSubstr("credential_helper = (set)\n"));
  EXPECT_THAT(text, HasSubstr("VTDIRECT_PASSWORD is set\n"));
  EXPECT_THAT(text, HasSubstr("https_proxy is set\n"));
  EXPECT_THAT(text, HasSubstr("sim\tnonce\tok\t"));
  EXPECT_THAT(text, HasSubstr("{\"log\":{\"version\":\"1.2\""));
}

// The login is known from no variable here.
TEST_F(SupportBundle, HidesALoginThatAServerRepeatsInAnErrorText) {
  environment_.erase("VTDIRECT_USER");
  environment_.erase("VTDIRECT_PASSWORD");
  WriteHome(".netrc", std::string("machine 127.0.0.1 login anna password ") + password + "\n", 0600);
  Serve({"--user", std::string("anna:") + password, "--fault",
         "GET *dkm/documents/*=status:403:{\"error\":{\"message\":\"not for Basic "
         "YW5uYTpDYW5hcnlQYXNzd29yZA== of CanaryPassword\"}}"});
  const ProcessResult result = Run({"support-bundle", "s.tar.gz"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = Unpacked("s.tar.gz");
  ExpectNoSecret(text);
  EXPECT_THAT(text, HasSubstr("HTTP 403: {\"error\":{\"message\":\"not for *** of ***\"}})"))
      << "as doctor says it";
}

TEST_F(SupportBundle, IsWrittenWhenNothingWorks) {
  StopServer();
  const std::string url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/";
  const ProcessResult result = Run({"--server", "dead=" + url, "support-bundle", "s.tar.gz"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(Unpacked("s.tar.gz"), HasSubstr("dead\tconnection\tfailed\t"));
}

TEST_F(SupportBundle, ReplacesNothing) {
  const ProcessResult result = Run({"support-bundle", "f"});
  EXPECT_EQ(result.status, 8);
  EXPECT_EQ(ReadFile(Here("f")), "new content");
}

// The credential helper is asked while the servers are examined, after the look at FILE.
TEST_F(SupportBundle, ReplacesNothingThatHasComeToBeMeanwhile) {
  environment_.erase("VTDIRECT_USER");
  environment_.erase("VTDIRECT_PASSWORD");
  WriteHome(".config/vtdirect/config",
            "[server sim]\nurl = " + server().url() + "\ncredential_helper = printf other > s.tar.gz #\n",
            0600);
  const ProcessResult result = Run({"support-bundle", "s.tar.gz"});
  EXPECT_EQ(result.status, 8) << result.err;
  EXPECT_EQ(ReadFile(Here("s.tar.gz")), "other");
}

}  // namespace vtdirect_test
