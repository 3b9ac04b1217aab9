#include "platform_default/client_identity.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"

namespace {

using vtdirect::platform::ClientIdentity;

/// A certificate with a locked key, whose passphrase the host gives as "1", then "2" and so on.
class ClientIdentityWithALockedKey : public testing::Test {
 protected:
  ClientIdentityWithALockedKey() {
    vtdirect_test::WriteFile(directory_.File("client.pem"), "-----BEGIN CERTIFICATE-----\n");
    vtdirect_test::WriteFile(directory_.File("client.key"), "-----BEGIN ENCRYPTED PRIVATE KEY-----\n");
  }
  vtdirect_test::TemporaryDirectory directory_;
  int asked_ = 0;
  ClientIdentity identity_{{directory_.File("client.pem"), directory_.File("client.key"),
                            [this](const std::string&) { return std::to_string(++asked_); }}};
};

TEST_F(ClientIdentityWithALockedKey, AsksAnewWhenThePassphraseWasUnfit) {
  EXPECT_TRUE(identity_.Unlock());
  EXPECT_EQ(identity_.Passphrase(), "1");
  identity_.ForgetPassphrase("1");
  EXPECT_TRUE(identity_.Unlock());
  EXPECT_EQ(identity_.Passphrase(), "2");
}

TEST_F(ClientIdentityWithALockedKey, KeepsThePassphraseThatWasToldSince) {
  EXPECT_TRUE(identity_.Unlock());
  identity_.ForgetPassphrase("1");
  EXPECT_TRUE(identity_.Unlock());
  // An exchange that began with the first one fails only now.
  identity_.ForgetPassphrase("1");
  EXPECT_TRUE(identity_.Unlock());
  EXPECT_EQ(identity_.Passphrase(), "2");
  EXPECT_EQ(asked_, 2);
}

}  // namespace
