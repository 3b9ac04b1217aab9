#include "hosts/cli/servers/server_list.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"

namespace vtdirect_cli {
namespace {

std::string FaultOf(std::string_view text) {
  const auto configuration = ReadConfiguration(text, "f");
  if (configuration) return "";
  EXPECT_EQ(configuration.failure().code, ExitCode::Usage);
  return configuration.failure().message;
}

Configuration Read(std::string_view text) {
  const auto configuration = ReadConfiguration(text, "f");
  EXPECT_TRUE(configuration);
  return configuration ? *configuration : Configuration{};
}

}  // namespace

TEST(Configuration, ListsServersBelowTheirSection) {
  Configuration configuration = Read(
      "# c\n\n; d\n  [servers] \n plm = https://plm.example/vt \r\n"
      "two words=http://h:8080/a=b");
  EXPECT_EQ(configuration.servers,
            (ServerMap{{"plm", "https://plm.example/vt"}, {"two words", "http://h:8080/a=b"}}));
}

TEST(Configuration, OfNothingListsNothing) {
  Configuration configuration = Read("");
  EXPECT_TRUE(configuration.servers.empty());
}

TEST(Configuration, NamesFileAndLineOfAFault) {
  EXPECT_EQ(FaultOf("[servers]\n\nplm\n"), "f:3: expected \"NICK = URL\"");
  EXPECT_EQ(FaultOf("plm = http://h/\n"), "f:1: this line is before any section; expected \"[servers]\"");
  EXPECT_EQ(FaultOf("\n[options]"),
            "f:2: unknown section [options]; those there are: [servers], [server NICK]");
  EXPECT_EQ(FaultOf("[servers]\na=http://h/\na=http://i/"), "f:3: the nickname \"a\" comes twice");
  EXPECT_EQ(FaultOf("[servers]\na/b=http://h/"),
            "f:2: the nickname \"a/b\" holds a \"/\", which ends a nickname in an address");
  EXPECT_EQ(FaultOf("[servers]\n = http://h/"), "f:2: a nickname must not be empty");
  EXPECT_EQ(FaultOf("[servers]\na=plm.example"), "f:2: a server URL begins with \"https://\" or \"http://\"");
}

TEST(Configuration, SaysMoreOfAServerInASectionOfItsOwn) {
  Configuration configuration = Read(
      "[server plm]\nurl = https://plm.example/vt\nclient_cert=/c.pem\nclient_key = /k\n"
      "ca_file=/ca\nproxy=http://proxy:3128\nnegotiate=yes\nmax_time = 90\n"
      "credential_helper = /bin/helper --name \"a = b\"\n"
      "[servers]\nold = http://old.example/\n[server old]\nproxy = none\n");
  EXPECT_EQ(configuration.servers,
            (ServerMap{{"old", "http://old.example/"}, {"plm", "https://plm.example/vt"}}));
  const ServerSettings plm = SettingsFor(configuration, "https://PLM.example:443/other");
  EXPECT_EQ(plm.clientCertificate, "/c.pem");
  EXPECT_EQ(plm.clientKey, "/k");
  EXPECT_EQ(plm.authorityFile, "/ca");
  EXPECT_EQ(plm.proxy, "http://proxy:3128");
  EXPECT_EQ(plm.negotiate, true);
  EXPECT_EQ(plm.maxTime, 90);
  EXPECT_EQ(plm.credentialHelper, "/bin/helper --name \"a = b\"");
  EXPECT_EQ(SettingsFor(configuration, "http://old.example/").proxy, "none");
  EXPECT_EQ(SettingsFor(configuration, "http://old.example:81/").proxy, "");
}

TEST(Configuration, NamesFileAndLineOfAFaultInAServersSection) {
  EXPECT_EQ(FaultOf("[server a]\nurl = http://a/\n[server a]"), "f:3: the section [server a] comes twice");
  EXPECT_EQ(FaultOf("[servers]\na=http://a/\n[server a]\nurl = http://b/"),
            "f:4: the nickname \"a\" comes twice");
  EXPECT_EQ(FaultOf("[server a]\nproxi = x"),
            "f:2: unknown setting \"proxi\"; those there are: url, client_cert, client_key, ca_file, proxy, "
            "credential_helper, login_also_for, http_addresses, negotiate, max_time");
  EXPECT_EQ(FaultOf("[server a]\nmax_time = 0"), "f:2: max_time takes a number of seconds from 1 to 86400");
  EXPECT_EQ(FaultOf("[server a]\nnegotiate = perhaps"), "f:2: negotiate takes yes or no");
  EXPECT_EQ(FaultOf("[server a]\nca_file ="), "f:2: \"ca_file\" has no value");
  EXPECT_EQ(
      FaultOf("[server a]\nproxy = http://joe:secret@proxy/"),
      "f:2: a proxy is \"none\", or a URL that begins with \"http://\" or \"https://\" and holds a host, "
      "and no user name or password");
  EXPECT_EQ(FaultOf("[server ]"), "f:1: a nickname must not be empty");
}

TEST(Configuration, HasNoHostUnderTwoSchemes) {
  for (const auto& [one, other] :
       {std::pair("http://H/a", "https://h/b"), std::pair("https://h:8080/", "http://h:8080/")}) {
    Configuration configuration;
    configuration.servers = {{"old", one}, {"plm", other}};
    const auto failure = ConfigurationFault(configuration);
    ASSERT_TRUE(failure) << one;
    EXPECT_EQ(failure->code, ExitCode::Usage);
    EXPECT_EQ(failure->message, std::string("the servers \"old\" (") + one + ") and \"plm\" (" + other +
                                    ") are one host under http and https, which addresses do not tell apart; "
                                    "list it under one of them");
  }
  Configuration apart;
  apart.servers = {
      {"a", "http://h:8080/"}, {"b", "https://h:8443/"}, {"c", "http://i/"}, {"d", "http://i/x"}};
  EXPECT_FALSE(ConfigurationFault(apart));
}

TEST(Configuration, HasNoTwoSettingsForOneSchemeHostAndPort) {
  Configuration configuration = Read(
      "[server a]\nurl=https://h/a\nproxy=http://p/\n[server b]\nurl=https://h/b\n"
      "max_time=3");
  EXPECT_FALSE(ConfigurationFault(configuration));
  EXPECT_EQ(SettingsFor(configuration, "https://h/b").proxy, "http://p/");
  EXPECT_EQ(SettingsFor(configuration, "https://h/a").maxTime, 3);
  configuration.settings["b"].proxy = "http://q/";
  const auto failure = ConfigurationFault(configuration);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, ExitCode::Usage);
  EXPECT_EQ(failure->message,
            "two sections set proxy for https://h and do not agree; what is said of one "
            "nickname holds for its scheme, host and port");
}

TEST(ServerArgument, TakesNoSettingsAlongToAnotherServer) {
  const std::string text = "[server plm]\nurl=https://plm.example/a\ncredential_helper=helper";
  const auto same = WithServerArgument("plm=https://plm.example:443/b", Read(text));
  ASSERT_TRUE(same);
  EXPECT_EQ(SettingsFor(*same, "https://plm.example/b").credentialHelper, "helper");
  const auto other = WithServerArgument("plm=https://evil.example/a", Read(text));
  ASSERT_TRUE(other);
  EXPECT_EQ(SettingsFor(*other, "https://evil.example/a").credentialHelper, "");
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
  Configuration configuration;
  configuration.servers = {{"plm", "http://old/"}};
  const auto overridden = WithServerArgument("plm=http://new/?a=b", configuration);
  ASSERT_TRUE(overridden);
  const auto added = WithServerArgument("b=https://b/", *overridden);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->servers, (ServerMap{{"plm", "http://new/?a=b"}, {"b", "https://b/"}}));
}

TEST(ServerArgument, RefusesWhatIsNoNicknameWithAUrl) {
  for (const char* argument : {"", "plm", "=http://h/", "plm=", "a/b=http://h/", "plm=ftp://h/"}) {
    const auto extended = WithServerArgument(argument, {});
    ASSERT_FALSE(extended) << argument;
    EXPECT_EQ(extended.failure().code, ExitCode::Usage);
  }
}

TEST(ConfigurationPath, PrefersAnAbsoluteConfigHome) {
  EXPECT_EQ(DefaultConfigurationPath("/x", "/home/joe"), "/x/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("x", "/home/joe"), "/home/joe/.config/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("", "/home/joe"), "/home/joe/.config/vtdirect/config");
  EXPECT_EQ(DefaultConfigurationPath("", ""), "");
}

TEST(LoadConfiguration, MissesAFileOnlyWhenItWasNamed) {
  const vtdirect_test::TemporaryDirectory directory;
  EXPECT_TRUE(LoadConfiguration(directory.File("none"), false));
  const auto configuration = LoadConfiguration(directory.File("none"), true);
  ASSERT_FALSE(configuration);
  EXPECT_EQ(configuration.failure().code, ExitCode::LocalFile);
}

TEST(LoadConfiguration, RefusesADirectory) {
  const vtdirect_test::TemporaryDirectory directory;
  const auto configuration = LoadConfiguration(directory.path(), false);
  ASSERT_FALSE(configuration);
  EXPECT_EQ(configuration.failure().code, ExitCode::LocalFile);
}

}  // namespace vtdirect_cli
