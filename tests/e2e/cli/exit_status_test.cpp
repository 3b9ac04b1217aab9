#include <gmock/gmock.h>

#include "tests/e2e/cli/meddler.h"
#include "tests/e2e/cli/vtdirect_fixture.h"

using testing::HasSubstr;
using testing::IsEmpty;

namespace vtdirect_test {

TEST_F(VtDirect, Gives2ForAWrongCommandLineWithoutAnyRequest) {
  Serve();
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{},
                                             {"bogus"},
                                             {"get"},
                                             {"get", "fork.lxz"},
                                             {"get", server().url()},
                                             {"get", "korvufenloom-vt://" + server().authority() + "/"},
                                             {"get", "//sim/Products/"},
                                             {"get", "//sim/?id=D1001", "-o", ""},
                                             {"get", "//sim/?id=D1001", "-o", "-", "--json"},
                                             {"check", "sim.example"},
                                             {"check", "http://joe:secret@127.0.0.1/"},
                                             {"--server", "x", "servers"},
                                             {"--trace", "9", "servers"},
                                             {"--stall-timeout", "0", "servers"},
                                             {"--connect-timeout", "1x", "servers"}}) {
    const ProcessResult result = Run(words);
    EXPECT_EQ(result.status, 2) << testing::PrintToString(words);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
  }
  EXPECT_EQ(server().Log(), "");
  EXPECT_THAT(HereNames(), IsEmpty());
}

TEST_F(VtDirect, Gives2ForAMalformedConfigurationFileWithFileAndLine) {
  WriteHome(".config/vtdirect/config", "[servers]\nplm = https://plm.example/\nnonsense\n", 0644);
  const ProcessResult result = Run({"servers"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "vtdirect: " + Home(".config/vtdirect/config") + ":3: expected \"NICK = URL\"\n");
}

TEST_F(VtDirect, Gives3WhenNobodyListens) {
  const std::string port = std::to_string(UnusedPort());
  const std::string server = "http://127.0.0.1:" + port + "/";
  const ProcessResult check = Run({"check", server});
  EXPECT_EQ(check.status, 3);
  EXPECT_EQ(check.out, "url: " + server + "\nsupported: no\nreason: cannot-connect\n");
  for (const char* command : {"get", "info", "uid"}) {
    const ProcessResult result = Run({"-s", "dead=" + server, command, "//dead/?id=D1"});
    EXPECT_EQ(result.status, 3) << command;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vtdirect: cannot connect to " + server +
                              ": the machine 127.0.0.1 refuses connections on port " + port +
                              "; look whether the server runs, and whether its address has the right port\n");
  }
}

// A question without an answer is no "not found", and the server is not asked what is known already.
TEST_F(VtDirect, Gives3ForADocumentThatTheServerDoesNotAnswerFor) {
  for (const char* action : {"503", "drop", "cut:10"}) {
    Serve({"--fault", std::string("GET *dkm/documents/D1001=") + action});
    for (const char* command : {"get", "info", "uid", "url", "path", "links"}) {
      const std::size_t before = server().Log().size();
      const ProcessResult result = Run({command, "//sim/?id=D1001"});
      EXPECT_EQ(result.status, 3) << command << " " << action << result.err;
      EXPECT_THAT(result.err,
                  HasSubstr("no usable answer from " + server().url() + " for //sim/?id=D1001: "));
      EXPECT_EQ(server().Log().substr(before).find("OrvetGW"), std::string::npos) << command << " " << action;
    }
  }
}

TEST_F(VtDirect, TellsAServerThatCanNotAnswerNowInJson) {
  Serve({"--fault", "GET *dkm/documents/D1001=503"});
  const ProcessResult result = Run({"--json", "uid", "//sim/?id=D1001"});
  EXPECT_EQ(result.status, 3);
  for (const char* member :
       {"\"error\":\"unavailable\"", "\"exit\":3", "\"retryable\":true", "\"kind\":\"refused\"",
        "\"step\":\"read the document\"", "\"http_status\":503", "\"may_have_happened\":false"}) {
    EXPECT_THAT(result.err, HasSubstr(member));
  }
}

TEST_F(VtDirect, Gives5ForAServerThatIsTooOld) {
  Serve({"--version", "11.0.29.0"});
  const ProcessResult check = Run({"check", server().url()});
  EXPECT_EQ(check.status, 5);
  EXPECT_THAT(check.out, HasSubstr("supported: no\nreason: server-unsupported\n"));
  EXPECT_THAT(check.err, HasSubstr(" is not supported: it has to be of release 11.0 M030 or later"));
}

TEST_F(VtDirect, Gives5WhenAnOldServerDoesNotDeliver) {
  Serve({"--version", "10.2.0.0"});
  EXPECT_EQ(Run({"get", server().Uid("D9999"), "-o", "copy"}).status, 5);
  EXPECT_THAT(HereNames(), IsEmpty());
}

TEST_F(VtDirect, Gives6ForAnObjectThatIsNotThere) {
  Serve();
  for (const char* command : {"get", "info", "uid"}) {
    const ProcessResult result = Run({command, server().Uid("D9999")});
    EXPECT_EQ(result.status, 6) << command;
    EXPECT_THAT(result.err, HasSubstr("not found"));
  }
  EXPECT_THAT(HereNames(), IsEmpty());
}

TEST_F(VtDirect, Gives7ForADocumentWithoutContent) {
  Serve();
  const ProcessResult result = Run({"get", server().Uid("D1011")});
  EXPECT_EQ(result.status, 7);
  EXPECT_EQ(result.err, "vtdirect: " + server().Uid("D1011") + " has no content\n");
  EXPECT_THAT(HereNames(), IsEmpty());
}

TEST_F(VtDirect, Gives7WhenTheServerRefusesTheContent) {
  Serve({"--fault", "GET *streams*=500"});
  EXPECT_EQ(Run({"get", server().Uid("D1001")}).status, 7);
  const std::string log = server().Log();
  EXPECT_EQ(log.find("\"path\"", log.find("streams")), std::string::npos) << "nothing is asked afterwards";
  EXPECT_THAT(HereNames(), IsEmpty());
}

TEST_F(VtDirect, Gives8ForALocalFileThatCannotBeWrittenOrRead) {
  Serve();
  EXPECT_EQ(Run({"get", server().Uid("D1001"), "-o", "none/fork.lxz"}).status, 8);
  EXPECT_EQ(Run({"get", server().Uid("D1001"), "-o", "/dev/full"}).status, 8);
  EXPECT_EQ(Run({"--config", "none", "servers"}).status, 8);
  EXPECT_EQ(Run({"--ca-file", "none", "servers"}).status, 8);
  EXPECT_EQ(Run({"--netrc", "none", "servers"}).status, 8);
  environment_["TMPDIR"] = "/nowhere/at/all";
  EXPECT_EQ(Run({"check", "sim"}).status, 8);
}

TEST_F(VtDirect, Gives8WhenTheDiskTakesNoMore) {
  Serve();
  WriteFile(Here("copy"), "old");
  fileSizeLimit_ = 100'000;
  const ProcessResult result = Run({"get", "--force", server().Uid("D1009"), "-o", "copy"});
  EXPECT_EQ(result.status, 8);
  EXPECT_THAT(result.err, HasSubstr("File too large"));
  EXPECT_EQ(ReadFile(Here("copy")), "old");
  EXPECT_THAT(HereNames(), testing::ElementsAre("copy"));
}

TEST_F(VtDirect, Gives8AndNotNotFoundWhenAnAnswerCannotBeKept) {
  Serve();
  // As long as an answer that takes a temporary file is.
  const std::string padding(2 * 1024 * 1024, ' ');
  Meddler meddler([&padding](Peer& peer, const WireRequest& request, const Meddler::Forward& forward) {
    const std::string answer = forward();
    if (request.target.find("/documents/") == std::string::npos) return peer.Send(answer);
    peer.Send("HTTP/1.1 200 OK\r\n\r\n" + padding + answer.substr(answer.find("\r\n\r\n") + 4));
  });
  environment_["http_proxy"] = meddler.Url();
  EXPECT_EQ(Run({"versions", server().Uid("D1001")}).status, 0) << "with room enough";
  fileSizeLimit_ = 1024 * 1024;
  for (const char* command : {"info", "versions"}) {
    const ProcessResult result = Run({command, server().Uid("D1001")});
    EXPECT_EQ(result.status, 8) << command;
    EXPECT_EQ(result.out, "") << command;
    EXPECT_THAT(result.err, HasSubstr("the server's answer about " + server().Uid("D1001") +
                                      " could not be kept among the temporary files in "));
    EXPECT_THAT(result.err, HasSubstr("; make room there, or set TMPDIR to another directory\n"));
  }
  environment_.erase("http_proxy");
}

TEST_F(VtDirect, Gives8WhenStandardOutputIsFull) {
  Serve();
  outFile_ = "/dev/full";
  EXPECT_EQ(Run({"get", server().Uid("D1001"), "-o", "-"}).status, 8);
  EXPECT_EQ(Run({"servers"}).status, 8);
}

// As after "| head": who has read what they wanted needs no complaint. The program begins when its reader has
// gone.
TEST_F(VtDirect, EndsInSilenceWhenNobodyReads) {
  Serve();
  for (const char* command : {"ls", "tree", "info"}) {
    std::vector<std::string> words = {
        "/bin/bash",
        "-c",
        "exec 3>&2; { read -r; \"$0\" \"$@\"; echo \"status $?\" >&3; } < <(sleep 0.2; echo go) | true",
        VTDIRECT_PROGRAM,
        "--server",
        "sim=" + server().url(),
        command,
        "//sim/Products/"};
    Process process(words, ProcessOptions{environment_, Here(""), {}, 0});
    EXPECT_EQ(process.Wait().err, "status 141\n") << command;
  }
}

// Nothing else that the program opens may take its place and get what is printed.
TEST_F(VtDirect, Gives8WhenStandardOutputIsClosed) {
  Serve();
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"info", server().Uid("D1001")}, {"get", server().Uid("D1001"), "-o", "-"}}) {
    std::vector<std::string> words = {"/bin/sh",        "-c",       "exec \"$0\" \"$@\" >&-",
                                      VTDIRECT_PROGRAM, "--server", "sim=" + server().url()};
    words.insert(words.end(), command.begin(), command.end());
    const ProcessResult result = Process(words, {environment_, Here("."), {}, 0}).Wait();
    EXPECT_EQ(result.status, 8) << command.front();
    EXPECT_EQ(result.err, "vtdirect: cannot write standard output: Bad file descriptor\n");
  }
}

TEST_F(VtDirect, Gives9ForAServerThatIsNotListedWithoutAnyRequest) {
  Serve();
  for (const char* command : {"get", "info", "uid"}) {
    const ProcessResult path = Run({command, "//other/x"});
    EXPECT_EQ(path.status, 9);
    EXPECT_EQ(path.err, "vtdirect: no server \"other\" is listed; list it with --server other=URL or in " +
                            Home(".config/vtdirect/config") + ", under [servers]: other = URL\n");
    const ProcessResult uid = Run({command, "korvufenloom-vt://plm.example/vt/?id=D1"});
    EXPECT_EQ(uid.status, 9);
    EXPECT_THAT(uid.err, HasSubstr("--server NICK=https://plm.example/vt/"));
  }
  EXPECT_EQ(server().Log(), "");
}

TEST_F(VtDirect, NamesTheConfigurationFileInWhichAServerIsListed) {
  WriteHome("mine", "[servers]\n", 0600);
  const ProcessResult named = Run({"--config", Home("mine"), "uid", "//other/x"});
  EXPECT_THAT(named.err, HasSubstr("or in " + Home("mine") + ", under [servers]: other = URL"));
  const ProcessResult usual = Run({"servers"});
  EXPECT_THAT(usual.err, HasSubstr("list one with --server NICK=URL or in " +
                                   Home(".config/vtdirect/config") + ", under [servers]: NICK = URL"));
}

TEST_F(VtDirect, ReportsAFailureAsJsonOnStandardError) {
  Serve();
  const ProcessResult result = Run({"--json", "uid", "//other/x"});
  EXPECT_EQ(result.out, "");
  const std::string advice = "list it with --server other=URL or in " + Home(".config/vtdirect/config") +
                             ", under [servers]: other = URL";
  EXPECT_EQ(
      result.err,
      "{\"schema\":2,\"command\":\"uid\",\"error\":\"server-not-listed\",\"exit\":9,\"message\":\"no server "
      "\\\"other\\\" is listed; " +
          advice + "\",\"retryable\":false,\"advice\":\"" + advice + "\"}\n");
}

TEST_F(VtDirect, EndsInBoundedTimeWhenTheServerStalls) {
  Serve({"--fault", "GET *OrvetGW*=stall"});
  const ProcessResult result = Run({"--stall-timeout", "1", "check", "sim"});
  EXPECT_EQ(result.status, 3);
}

}  // namespace vtdirect_test
