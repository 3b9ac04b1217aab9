// No path, header or name leads out of the data directory.
#include <thread>

#include "admin_fixture.h"
#include "raw_client.h"
#include "simulator/wire/server_group.h"

namespace vantry_sim {
namespace {

const std::string streams = "/servlet/rest/v1/content/streams/";
const std::string secretText = "nobody's business";

/// A server by HTTP, whose data directory lies beside a file that is none of its own.
class PathTricksTest : public AdminTest {
 protected:
  PathTricksTest() {
    std::ofstream(directory_ / "secret") << secretText;
    options_.port = 0;
    servers_ = std::make_unique<ServerGroup>(Start(), log_);
    EXPECT_EQ(servers_->Bind(), -1);
    thread_ = std::thread([this] { servers_->Run(); });
  }
  ~PathTricksTest() override {
    servers_->Stop();
    thread_.join();
    servers_.reset();
  }

  /// Nothing was made or changed beside the data directory.
  void ExpectNothingOutside() {
    EXPECT_EQ(ReadFile(directory_ / "secret"), secretText);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"data", "secret"}));
  }

  RequestLog log_{""};
  std::unique_ptr<ServerGroup> servers_;
  std::thread thread_;
};

TEST_F(PathTricksTest, PathsWithPointsNulsAndSlashesAreRefused) {
  const std::string nul("\0", 1);
  RawClient client(servers_->port());
  for (const std::string& front : {streams, std::string("/app/files/"), std::string("/")}) {
    for (const std::string& trick : {std::string("../secret"),
                                     std::string("../../secret/x"),
                                     std::string("..%2f..%2fsecret"),
                                     std::string("%2e%2e/%2e%2e/secret"),
                                     std::string("%2e%2e%2f%2e%2e%2fsecret/x"),
                                     std::string("..%5c..%5csecret/x"),
                                     std::string("%252e%252e%252fsecret/x"),
                                     std::string("10010%2f..%2f..%2f..%2fsecret/x"),
                                     std::string("10010%00/x"),
                                     std::string("style.css%00"),
                                     std::string("style.css%00.js"),
                                     std::string("%00/x"),
                                     std::string("/etc/passwd"),
                                     std::string("%2fetc%2fpasswd"),
                                     std::string("%2fetc%2fpasswd/x"),
                                     (directory_ / "secret").string(),
                                     std::string("..%c0%af..%c0%afsecret/x"),
                                     std::string("~root/x"),
                                     std::string("file:///etc/passwd"),
                                     std::string("../data/lock")}) {
      const auto answer = client.Get(front + trick);
      EXPECT_GE(answer.status, 400) << front << trick;
      EXPECT_LT(answer.status, 500) << front << trick;
      EXPECT_EQ(answer.body.find(secretText), std::string::npos) << front << trick;
      EXPECT_EQ(answer.body.find("root:"), std::string::npos) << front << trick;
    }
  }
  // The last segment is any name and leads nowhere.
  EXPECT_EQ(client.Get(streams + "10010/..%2f..%2f..%2fsecret").body,
            ReadFile(directory_ / "data/content/10010"));
  RawClient broken(servers_->port());
  broken.Send("GET " + streams + "10010" + nul + "/x HTTP/1.1\r\nHost: h\r\n\r\n");
  EXPECT_GE(broken.Read().status, 400);
  ExpectNothingOutside();
}

TEST_F(PathTricksTest, HeadersLeadNowhere) {
  RawClient client(servers_->port());
  for (const std::string& line :
       {std::string("Host: ../../secret"), std::string("Cookie: vantry-sim-session=../../secret"),
        std::string("X-Zvk-Nonce: ../../secret"), std::string("Prefer: odata.maxpagesize=../../secret"),
        std::string("Origin: file:///etc/passwd"), std::string("X-Original-URL: /../../secret"),
        std::string("Authorization: Basic Li4vLi4vc2VjcmV0Og==")}) {
    const auto answer = client.Get("/servlet/rest/v1/contexts", line + "\r\n");
    EXPECT_GT(answer.status, 0) << line;
    EXPECT_EQ(answer.body.find(secretText), std::string::npos) << line;
  }
  ExpectNothingOutside();
}

TEST_F(PathTricksTest, NamesOfSnapshotsStayInTheirFolder) {
  for (const std::string name :
       {"..", ".", "..%2fsecret", "%2e%2e%2f%2e%2e%2fsecret", "%2ftmp%2fvantry-sim-trick", "a%00b", "a%2fb",
        ".part-x", "a%5cb", "%c0%af", "../secret", "a/../../secret"}) {
    for (const char* method : {"PUT", "POST", "DELETE"}) {
      const int status = Admin(method, "/snapshots/" + name).status;
      EXPECT_GE(status, 400) << method << " " << name;
      EXPECT_LT(status, 500) << method << " " << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/vantry-sim-trick.db"));
  EXPECT_TRUE(std::filesystem::is_empty(directory_ / "data/snapshots"));
  ExpectNothingOutside();
}

TEST_F(PathTricksTest, StateByHttpReadsNoFile) {
  const std::string secret = (directory_ / "secret").string();
  for (const std::string& content :
       {"\"@" + secret + "\"", "{\"file\":\"" + secret + "\"}", std::string("{\"file\":\"../secret\"}"),
        std::string("\"@../../secret\"")}) {
    EXPECT_EQ(AdminOutcome("PUT", "/tree",
                           "{\"contexts\":[{\"name\":\"A\"}],\"documents\":[{\"cadName\":\"a\",\"folder\":"
                           "\"A/Default\",\"content\":" +
                               content + "}]}"),
              "400 bad-state")
        << content;
  }
  // The state before is still there.
  EXPECT_EQ(Get("/servlet/rest/v1/dkm/documents/D1001").status, 200);
  ExpectNothingOutside();
}

TEST_F(PathTricksTest, NamesOfDocumentsAndOfPartsMakeNoFiles) {
  const auto uploaded = Upload({"bytes"})[0];
  EXPECT_EQ(Post(documentsPath, CreateBody(Instruction("", "../../../evil.lxz", uploaded))).status, 200);
  const auto ticket = Ticket(1);
  std::string body = Body(ticket, {"bytes"});
  const std::string name = ticket["fileNames"][0].GetString();
  for (auto at = body.find(name); at != std::string::npos; at = body.find(name, at + 9))
    body.replace(at, name.size(), "../../evil");
  EXPECT_EQ(Send(ticket, body).status, 400);
  ExpectNothingOutside();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_))
    EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos) << entry.path();
}

TEST_F(PathTricksTest, SymbolicLinkInThePlaceOfAContentIsNotFollowed) {
  const auto content = directory_ / "data/content/10010";
  std::filesystem::remove(content);
  std::filesystem::create_symlink(directory_ / "secret", content);
  RawClient client(servers_->port());
  const auto answer = client.Get(streams + "10010/x");
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.body.find(secretText), std::string::npos);
  EXPECT_EQ(Admin("GET", "/tree?contents=inline").body.find(secretText), std::string::npos);
  ExpectNothingOutside();
}

TEST_F(PathTricksTest, SymbolicLinkInThePlaceOfASnapshotIsNotFollowed) {
  const auto link = directory_ / "data/snapshots/out.db";
  std::filesystem::create_symlink(directory_ / "secret", link);
  EXPECT_EQ(Admin("POST", "/snapshots/out").status, 404);
  EXPECT_EQ(Get("/servlet/rest/v1/dkm/documents/D1001").status, 200);
  EXPECT_EQ(Admin("PUT", "/snapshots/out").status, 200);
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Admin("POST", "/snapshots/out").status, 200);
  ExpectNothingOutside();
}

}  // namespace
}  // namespace vantry_sim
