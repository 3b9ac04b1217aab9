#include "hosts/cli/servers/server_list.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"

namespace vtdirect_cli {
namespace {

std::string FaultOf(std::string_view text) {
  ServerMap servers;
  const auto failure = ReadConfiguration(text, "f", servers);
  if (!failure) return "";
  EXPECT_EQ(failure->code, ExitCode::Usage);
  return failure->message;
}

}  // namespace

TEST(Configuration, ListsServersBelowTheirSection) {
  ServerMap servers;
  EXPECT_FALSE(
      ReadConfiguration("# c\n\n; d\n  [servers] \n plm = https://plm.example/vt \r\n"
                        "two words=http://h:8080/a=b",
                        "f", servers));
  EXPECT_EQ(servers, (ServerMap{{"plm", "https://plm.example/vt"}, {"two words", "http://h:8080/a=b"}}));
}

TEST(Configuration, OfNothingListsNothing) {
  ServerMap servers;
  EXPECT_FALSE(ReadConfiguration("", "f", servers));
  EXPECT_TRUE(servers.empty());
}

TEST(Configuration, NamesFileAndLineOfAFault) {
  EXPECT_EQ(FaultOf("[servers]\n\nplm\n"), "f:3: expected \"NICK = URL\"");
  EXPECT_EQ(FaultOf("plm = http://h/\n"), "f:1: this line stands before any section; expected \"[servers]\"");
  EXPECT_EQ(FaultOf("\n[options]"), "f:2: unknown section [options]; the one there is: [servers]");
  EXPECT_EQ(FaultOf("[servers]\na=http://h/\na=http://i/"), "f:3: the nickname \"a\" comes twice");
  EXPECT_EQ(FaultOf("[servers]\na/b=http://h/"),
            "f:2: the nickname \"a/b\" holds a \"/\", which ends a nickname in an address");
  EXPECT_EQ(FaultOf("[servers]\n = http://h/"), "f:2: a nickname must not be empty");
  EXPECT_EQ(FaultOf("[servers]\na=plm.example"), "f:2: a server URL begins with \"https://\" or \"http://\"");
}

TEST(ServerUrl, HoldsNoUserAndNoPassword) {
  EXPECT_EQ(ServerUrlFault("https://joe:secret@plm.example/vt"),
            "a server URL must not hold a user name or a password");
  EXPECT_EQ(ServerUrlFault("https://plm.example/a@b"), std::nullopt);
}

TEST(ServerUrl, HoldsNoBlanksAndNamesAHost) {
  EXPECT_TRUE(ServerUrlFault("https://plm.example/a b"));
  EXPECT_TRUE(ServerUrlFault("https://plm.example/\n"));
  EXPECT_TRUE(ServerUrlFault("https:///vt"));
  EXPECT_TRUE(ServerUrlFault("https://plm.example:99999/"));
  EXPECT_TRUE(ServerUrlFault("HTTPS://plm.example/"));
}

TEST(ServerArgument, AddsAndOverrides) {
  ServerMap servers{{"plm", "http://old/"}};
  EXPECT_FALSE(AddServerArgument("plm=http://new/?a=b", servers));
  EXPECT_FALSE(AddServerArgument("b=https://b/", servers));
  EXPECT_EQ(servers, (ServerMap{{"plm", "http://new/?a=b"}, {"b", "https://b/"}}));
}

TEST(ServerArgument, RefusesWhatIsNoNicknameWithAUrl) {
  ServerMap servers;
  for (const char* argument : {"", "plm", "=http://h/", "plm=", "a/b=http://h/", "plm=ftp://h/"}) {
    const auto failure = AddServerArgument(argument, servers);
    ASSERT_TRUE(failure) << argument;
    EXPECT_EQ(failure->code, ExitCode::Usage);
  }
  EXPECT_TRUE(servers.empty());
}

TEST(ConfigurationPath, PrefersAnAbsoluteConfigHome) {
  EXPECT_EQ(DefaultConfigurationPath("/x", "/home/joe"), "/x/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("x", "/home/joe"), "/home/joe/.config/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("", "/home/joe"), "/home/joe/.config/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("", ""), "");
}

TEST(LoadConfiguration, MissesAFileOnlyWhenItWasNamed) {
  const vtdirect_test::TemporaryDirectory directory;
  ServerMap servers;
  EXPECT_FALSE(LoadConfiguration(directory.File("none"), false, servers));
  const auto failure = LoadConfiguration(directory.File("none"), true, servers);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, ExitCode::LocalFile);
}

TEST(LoadConfiguration, RefusesADirectory) {
  const vtdirect_test::TemporaryDirectory directory;
  ServerMap servers;
  const auto failure = LoadConfiguration(directory.path(), false, servers);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, ExitCode::LocalFile);
}

}  // namespace vtdirect_cli
