#include "base/server_key.h"

#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"

namespace {

using lxservices::cms_interface::NormalizeServerUri;
using lxservices::cms_interface::SetUriStem;
using lxservices::cms_interface::WithTrailingSlash;

TEST(ServerKey, PutsTheSchemeOfUidsInThePlaceOfHttp) {
  EXPECT_EQ(NormalizeServerUri("http://plm.example/vt"), "korvufenloom-vt://plm.example/vt/");
}

TEST(ServerKey, HttpAndHttpsAreOneKey) {
  EXPECT_EQ(NormalizeServerUri("https://plm.example/vt"), "korvufenloom-vt://plm.example/vt/");
}

TEST(ServerKey, ATextInTheFormOfAKeyGivesItself) {
  EXPECT_EQ(NormalizeServerUri("korvufenloom-vt://plm.example/vt/"), "korvufenloom-vt://plm.example/vt/");
}

TEST(ServerKey, AKeyWithoutItsClosingSlashGetsIt) {
  EXPECT_EQ(NormalizeServerUri("korvufenloom-vt://plm.example"), "korvufenloom-vt://plm.example/");
}

TEST(ServerKey, AClosingSlashIsNotDoubled) {
  EXPECT_EQ(NormalizeServerUri("http://plm.example/vt/"), "korvufenloom-vt://plm.example/vt/");
  EXPECT_EQ(NormalizeServerUri("http://plm.example/vt//"), "korvufenloom-vt://plm.example/vt//");
}

TEST(ServerKey, NothingBehindTheSchemeGivesTheStemAlone) {
  EXPECT_EQ(NormalizeServerUri("http://"), "korvufenloom-vt://");
  EXPECT_EQ(NormalizeServerUri("https://"), "korvufenloom-vt://");
  EXPECT_EQ(NormalizeServerUri("korvufenloom-vt://"), "korvufenloom-vt://");
}

TEST(ServerKey, NullAndEveryOtherSchemeGiveNothing) {
  EXPECT_EQ(NormalizeServerUri(nullptr), "");
  for (const char* url : {"", "ftp://plm.example/", "plm.example", "//plm.example", "HTTP://plm.example/",
                          "Https://plm.example/", " http://plm.example/", "korvufenloom-vfs://plm.example/",
                          "httpx://plm.example/", "https:/plm.example/"}) {
    EXPECT_EQ(NormalizeServerUri(url), "") << url;
  }
}

TEST(ServerKey, ATextTooShortForItsPrefixGivesNothing) {
  for (const char* url :
       {"h", "http", "http:", "http:/", "https:/", "korvufenloom-vt", "korvufenloom-vt:/"}) {
    EXPECT_EQ(NormalizeServerUri(url), "") << url;
  }
}

TEST(ServerKey, AnAtSignBeforeTheFirstSlashKeepsWhatIsBeforeIt) {
  EXPECT_EQ(NormalizeServerUri("http://user@plm.example/vt"), "korvufenloom-vt://user/");
  EXPECT_EQ(NormalizeServerUri("https://user:secret@plm.example"), "korvufenloom-vt://user:secret/");
  EXPECT_EQ(NormalizeServerUri("http://@plm.example/vt"), "korvufenloom-vt://");
}

TEST(ServerKey, AnAtSignBehindTheFirstSlashHasNoEffect) {
  EXPECT_EQ(NormalizeServerUri("http://plm.example/a@b"), "korvufenloom-vt://plm.example/a@b/");
}

TEST(ServerKey, OnlyTheFirstAtSignCounts) {
  EXPECT_EQ(NormalizeServerUri("http://a@b@c/d"), "korvufenloom-vt://a/");
}

TEST(ServerKey, KeepsPortQueryAndLetterCase) {
  EXPECT_EQ(NormalizeServerUri("http://PLM.example:8080/Vt?x=1"),
            "korvufenloom-vt://PLM.example:8080/Vt?x=1/");
}

TEST(ServerKey, FollowsTheConfiguredStem) {
  SetUriStem("acme");
  EXPECT_EQ(NormalizeServerUri("http://plm.example/vt"), "acme-vt://plm.example/vt/");
  EXPECT_EQ(NormalizeServerUri("acme-vt://plm.example/vt"), "acme-vt://plm.example/vt/");
  EXPECT_EQ(NormalizeServerUri("korvufenloom-vt://plm.example/vt/"), "");
}

TEST(ServerKey, TakesALongUrl) {
  const std::string path(1 << 20, 'p');
  EXPECT_TRUE(NormalizeServerUri(("http://h/" + path).c_str()) == "korvufenloom-vt://h/" + path + "/");
}

TEST(TrailingSlash, IsAppendedUnlessTheTextIsEmptyOrHasOne) {
  EXPECT_EQ(WithTrailingSlash(""), "");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash("a"), "a/");
  EXPECT_EQ(WithTrailingSlash("a/"), "a/");
}

}  // namespace
