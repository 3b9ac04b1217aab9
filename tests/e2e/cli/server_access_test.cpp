#include <gmock/gmock.h>

#include "tests/e2e/cli/vtdirect_fixture.h"
#include "tests/e2e/platform/tls_front.h"
#include "tests/e2e/platform/tls_server.h"
#include "tests/support/unused_port.h"

using testing::HasSubstr;
using testing::Not;

namespace vtdirect_test {

/// A server that lets nobody in without the certificate "client", whose key is locked.
class CertifiedServer : public VtDirect {
 protected:
  void SetUp() override {
    if (!HaveOpenSsl()) GTEST_SKIP() << "the openssl program, which makes certificates, is missing";
    Serve();
    authority_ = MakeCertificate(Home(""), "server", "IP:127.0.0.1");
    certificate_ = MakeCertificate(Home(""), "client", "DNS:anna.example");
    locked_ = MakeLockedKey(Home(""), "client", "open sesame");
    const std::string port = server().authority().substr(server().authority().find(':') + 1);
    front_ = std::make_unique<TlsFront>(Home(""), "server", std::stoi(port), TlsDemand{certificate_, 0});
  }

  ProcessResult Check(std::vector<std::string> options) {
    options.insert(options.end(), {"--no-prompt", "--connect-timeout", "2", "--ca-file", authority_, "check",
                                   front_->Url()});
    return Run(options);
  }

  std::string authority_;
  std::string certificate_;
  std::string locked_;
  std::unique_ptr<TlsFront> front_;
};

TEST_F(CertifiedServer, LetsInWhoShowsTheCertificateOfTheCommandLine) {
  EXPECT_EQ(Check({}).status, 3);
  const ProcessResult result = Check({"--client-cert", certificate_, "--client-key", Home("client.key")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Check({"--client-cert", Home("none")}).status, 8);
  EXPECT_EQ(Check({"--client-key", Home("client.key")}).status, 2);
}

TEST_F(CertifiedServer, LetsInWhoShowsTheCertificateOfTheServersSection) {
  WriteHome(".config/vtdirect/config",
            "[server closed]\nurl = " + front_->Url() + "\nclient_cert = " + certificate_ +
                "\nclient_key = " + locked_ + "\nca_file = " + authority_ + "\n",
            0600);
  environment_["VTDIRECT_KEY_PASSPHRASE"] = "open sesame";
  EXPECT_EQ(Run({"check", "closed"}).status, 0);
  environment_["VTDIRECT_KEY_PASSPHRASE"] = "open barley";
  const ProcessResult wrong = Run({"--connect-timeout", "2", "--no-prompt", "check", "closed"});
  EXPECT_EQ(wrong.status, 3);
  EXPECT_THAT(wrong.err, Not(HasSubstr("barley")));
}

TEST_F(CertifiedServer, AsksTheHelperForThePassphrase) {
  WriteHome("helper", "#!/bin/sh\ncat > " + Home("log") + "\necho password=open sesame\n", 0700);
  WriteHome(".config/vtdirect/config",
            "[server closed]\nurl = " + front_->Url() + "\nclient_cert = " + certificate_ +
                "\nclient_key = " + locked_ + "\ncredential_helper = " + Home("helper") +
                "\nca_file = " + authority_ + "\n",
            0600);
  EXPECT_EQ(Run({"check", "closed"}).status, 0);
  EXPECT_EQ(ReadFile(Home("log")), "protocol=cert\npath=" + locked_ + "\n\n");
}

/// A server behind a proxy that speaks https, of which it does not know: the addresses that it names are of http.
class SecuredServer : public VtDirect {
 protected:
  void SetUp() override {
    if (!HaveOpenSsl()) GTEST_SKIP() << "the openssl program, which makes certificates, is missing";
    Serve();
    authority_ = MakeCertificate(Home(""), "server", "IP:127.0.0.1");
    const std::string port = server().authority().substr(server().authority().find(':') + 1);
    front_ = std::make_unique<TlsFront>(Home(""), "server", std::stoi(port));
    Serve({"--port", port, "--page-size", "2", "--codebase-url", "http" + front_->Url().substr(5) + "/"});
  }

  void Configure(const std::string& rule) {
    WriteHome(".config/vtdirect/config",
              "[server secured]\nurl = " + front_->Url() + "/\nca_file = " + authority_ +
                  (rule.empty() ? "" : "\nhttp_addresses = " + rule) + "\n",
              0600);
  }
  ProcessResult Get(const std::string& rule) {
    Configure(rule);
    return Run({"--connect-timeout", "2", "get", "--force", "//secured/?id=D1001", "-o", "copy"});
  }

  static constexpr const char* why =
      "the server was asked by https and names an address with http, to which nothing is sent; if a proxy "
      "before the server speaks https, set http_addresses = upgrade in the server's section of the "
      "configuration file";

  std::string authority_;
  std::unique_ptr<TlsFront> front_;
};

TEST_F(SecuredServer, IsLeftForAnHttpAddressOfItsOnlyWhereTheConfigurationSaysSo) {
  for (const char* rule : {"", "refuse"}) {
    const ProcessResult refused = Get(rule);
    EXPECT_EQ(refused.status, 7) << refused.err;
    EXPECT_EQ(refused.err,
              std::string("vtdirect: the download of //secured/?id=D1001 failed (") + why + ")\n");
    EXPECT_EQ(HereNames().size(), 0u);
  }
  const ProcessResult upgraded = Get("upgrade");
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_EQ(ReadFile(Here("copy")), server().Get(forkContent));
  // It is asked in clear then, where this server speaks TLS.
  EXPECT_THAT(Get("allow").err, Not(HasSubstr("to which nothing is sent")));
  EXPECT_EQ(Get("always").status, 2);
}

TEST_F(SecuredServer, SaysOfAListingThatItNamesAnHttpAddressForTheNextPage) {
  Configure("");
  const std::string folder = "//secured/Products/Trekking Bike/Folders/Frame";
  const ProcessResult refused = Run({"--connect-timeout", "2", "ls", folder});
  EXPECT_EQ(refused.status, 11);
  EXPECT_EQ(refused.err, "vtdirect: the listing of " + folder + " broke off after 2 entries: " + why + "\n");
  Configure("upgrade");
  EXPECT_EQ(Run({"--connect-timeout", "2", "ls", folder}).status, 0);
}

TEST_F(SecuredServer, SaysOfAnUploadThatItNamesAnHttpAddressForIt) {
  Configure("");
  WriteFile(Here("new.lxz"), "content");
  const std::string folder = "//secured/Products/Trekking Bike/Folders/Frame/";
  const ProcessResult refused = Run({"--connect-timeout", "2", "put", "new.lxz", folder + "new.lxz"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("names an address with http, to which nothing is sent"));
  EXPECT_THAT(refused.err, HasSubstr("http_addresses"));
  Configure("upgrade");
  const ProcessResult listed = Run({"--connect-timeout", "2", "ls", folder});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.find("new.lxz"), std::string::npos) << "nothing was stored";
}

/// The way to the server, with a proxy where nobody listens.
class ProxiedServer : public VtDirect {
 protected:
  ProxiedServer() { Serve(); }
  const std::string closed_ = "http://127.0.0.1:" + std::to_string(UnusedPort());
};

TEST_F(ProxiedServer, IsReachedByTheProxyOfTheCommandLineOrOfItsSection) {
  EXPECT_EQ(Run({"--proxy", closed_, "check", "sim"}).status, 3);
  environment_["http_proxy"] = closed_;
  EXPECT_EQ(Run({"check", "sim"}).status, 3);
  EXPECT_EQ(Run({"--proxy", "none", "check", "sim"}).status, 0);
  WriteHome(".config/vtdirect/config", "[server here]\nurl = " + server().url() + "\nproxy = none\n", 0600);
  EXPECT_EQ(Run({"check", "sim"}).status, 0) << "of all nicknames of its scheme, host and port";
  EXPECT_EQ(Run({"--proxy", closed_, "check", "sim"}).status, 3);
  EXPECT_EQ(Run({"--proxy", "http://joe:secret@proxy/", "check", "sim"}).status, 2);
}

TEST_F(ProxiedServer, HasOneProxyForOneCommand) {
  WriteHome(".config/vtdirect/config",
            "[server here]\nurl = " + server().url() +
                "\nproxy = none\n[server other]\nurl = http://localhost:1/\n",
            0600);
  const ProcessResult result = Run({"status", "//here/?id=D1001", "//other/?id=D1001"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("the servers of this command have different proxies, ca_files"));
}

}  // namespace vtdirect_test
