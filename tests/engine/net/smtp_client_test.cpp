/*
 * Sends mail through SmtpClient to a server process started for the test and compares what arrived
 * with what was sent. The fixture supplies a client and a message that should succeed; the failure
 * cases then spoil one part of them, or of the server, and look for the reason in the returned
 * error. The server writes what it receives as JSON files into received_, which Messages reads
 * back once Send has returned. Two further tests use a socket that listens but never speaks, to
 * show how a send ends by timeout or by cancellation.
 */
#include "engine/net/smtp_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/net/smtp_test_server.h"

namespace kivo {
namespace {

// The client against a real mail server on 127.0.0.1 with STARTTLS and AUTH, trusting the
// server's own self-signed certificate.
class SmtpClientTest : public ::testing::Test {
protected:
    // Writes the three attachments that Message names. light.png contains a zero byte, a CR LF
    // pair and bytes above 127, which a plain text transfer could alter, and dark.png is 70000
    // bytes long so that an attachment spans many lines and reads. EXPECT is used because gtest's
    // ASSERT macros return from the function and cannot be used in a constructor.
    SmtpClientTest() {
        EXPECT_TRUE(WriteAllText(files_ / "board.txt", "firkant.svg@RGBA(255, 0, 0, 255);@1,2*RGBA(255, 0, 0, 255)").Ok());
        EXPECT_TRUE(WriteAllBytes(files_ / "light.png", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 13, 10, 255}).Ok());
        EXPECT_TRUE(WriteAllBytes(files_ / "dark.png", std::vector<std::uint8_t>(70000, 0x5a)).Ok());
    }

    // Returns a fresh client by value, so a test can change its host, port, password or timeouts
    // without touching another test. The port has to come from a running server or socket, since
    // it is chosen anew each time.
    SmtpClient Client(int port) const {
        SmtpClient client("127.0.0.1");
        client.port = port;
        client.userName = test::SmtpTestServer::kUser;
        client.password = test::SmtpTestServer::kPassword;
        client.caFile = test::TestCertificateFolder() + "/cert.pem";
        return client;
    }
    // The order of recipients and attachments matters: the delivery test compares them by
    // position, and failure cases replace the entry at index 1.
    MailMessage Message() const {
        return MailMessage{test::SmtpTestServer::kUser,
                           "Kivo Pattern Creator",
                           {"first@kivo.test", "second@kivo.test"},
                           "Kivo Pattern",
                           "Pattern Attached",
                           {files_ / "board.txt", files_ / "light.png", files_ / "dark.png"}};
    }

    // Kept apart from received_, where the server puts its log and messages, so the two cannot
    // overwrite each other. Both folders are fixture members and outlive the server, a local of
    // the test body, whose destructor waits for the process to end.
    TemporaryFolder files_;
    TemporaryFolder received_;
};

TEST_F(SmtpClientTest, DeliversTheMessageWithItsAttachmentsInOrderOverTls) {
    test::SmtpTestServer server(test::TestCertificateFolder(), received_.path());
    // Port 0 means that the server did not start; going on would only produce a misleading
    // connection error.
    ASSERT_NE(server.port(), 0);

    const Status sent = Client(server.port()).Send(Message());

    ASSERT_TRUE(sent.Ok()) << sent.error;
    const std::vector<nlohmann::json> messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const nlohmann::json& m = messages[0];
    EXPECT_TRUE(m["tls"].get<bool>());
    EXPECT_EQ(m["login"], test::SmtpTestServer::kUser);
    EXPECT_EQ(m["mailFrom"], test::SmtpTestServer::kUser);
    // These are the envelope recipients, given to the server as SMTP commands. The "to" field
    // below comes from the message itself, and the two could differ.
    EXPECT_EQ(m["rcptTos"], (std::vector<std::string>{"first@kivo.test", "second@kivo.test"}));
    EXPECT_EQ(m["fromAddress"], test::SmtpTestServer::kUser);
    EXPECT_EQ(m["fromDisplayName"], "Kivo Pattern Creator");
    EXPECT_EQ(m["to"], (std::vector<std::string>{"first@kivo.test", "second@kivo.test"}));
    EXPECT_EQ(m["subject"], "Kivo Pattern");
    // Compares just the 16 characters of "Pattern Attached", so a line break that the transfer
    // adds at the end does not matter.
    EXPECT_EQ(m["body"].get<std::string>().substr(0, 16), "Pattern Attached");
    // Asserted, not expected, because the loop below indexes the JSON array and must not run past
    // its end.
    ASSERT_EQ(m["attachments"].size(), 3u);
    const std::vector<std::string> names{"board.txt", "light.png", "dark.png"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(m["attachments"][i]["filename"], names[i]);
        // Comparing hex covers the whole content: the 70000 bytes of dark.png become 140000
        // digits.
        EXPECT_EQ(m["attachments"][i]["hex"], test::FileHex(files_ / names[i]));
    }
    EXPECT_EQ(m["attachments"][0]["contentType"], "text/plain");
    EXPECT_EQ(m["attachments"][1]["contentType"], "image/png");
}

// Every failure says why, and none of them delivers anything.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique and made of characters gtest
    // accepts there.
    const char* name;
    bool starttls;  // of the running server
    // Runs on a complete client and message just before Send. It gets the attachment folder so
    // that it can build paths inside it.
    std::function<void(SmtpClient&, MailMessage&, const TemporaryFolder& files)> change;
    const char* errorFragment;
};

// Joins the fixture's helpers and folders with gtest's parameter access, so that GetParam works
// beside Client and Message.
class SmtpClientFailureTest : public SmtpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SmtpClientFailureTest, FailsWithItsReasonAndDeliversNothing) {
    test::SmtpTestServer server(test::TestCertificateFolder(), received_.path(), GetParam().starttls);
    ASSERT_NE(server.port(), 0);
    SmtpClient client = Client(server.port());
    MailMessage message = Message();
    GetParam().change(client, message, files_);

    const Status sent = client.Send(message);

    EXPECT_FALSE(sent.Ok());
    EXPECT_NE(sent.error.find(GetParam().errorFragment), std::string::npos) << sent.error;
    // Error text may end up on screen or in a log, so the account's password must not appear in
    // it.
    EXPECT_EQ(sent.error.find(test::SmtpTestServer::kPassword), std::string::npos);
    // The server saves a message as soon as it has received one, so an empty list shows that no
    // message got through before the failure.
    EXPECT_TRUE(server.Messages().empty());
}

// Each fragment is a piece of the expected error: 535 is SMTP's reply to rejected credentials, and
// "onnect" matches with either a capital or a small c. "localhost" reaches the same server, but
// the certificate names 127.0.0.1. A CR LF in the subject would end that header and turn the rest
// into a Bcc header, and ">," in a recipient would close the address and begin another, so both
// must be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpClientFailureTest,
    ::testing::Values(
        FailureCase{"WrongPassword", true, [](SmtpClient& c, MailMessage&, const TemporaryFolder&) { c.password = "x"; },
                    "535"},
        FailureCase{"ServerWithoutStarttls", false, [](SmtpClient&, MailMessage&, const TemporaryFolder&) {}, "STARTTLS"},
        FailureCase{"UntrustedCertificate", true, [](SmtpClient& c, MailMessage&, const TemporaryFolder&) { c.caFile = ""; },
                    "certificate"},
        FailureCase{"WrongHostName", true,
                    [](SmtpClient& c, MailMessage&, const TemporaryFolder&) { c.host = "localhost"; }, "certificate"},
        FailureCase{"ServerDown", true, [](SmtpClient& c, MailMessage&, const TemporaryFolder&) { c.port = test::ClosedPort(); },
                    "onnect"},
        FailureCase{"MissingAttachment", true,
                    [](SmtpClient&, MailMessage& m, const TemporaryFolder& f) { m.attachmentPaths[1] = f / "gone.png"; },
                    "gone.png"},
        FailureCase{"LineBreakInSubject", true,
                    [](SmtpClient&, MailMessage& m, const TemporaryFolder&) { m.subject = "Kivo\r\nBcc: x@y.z"; },
                    "line break"},
        FailureCase{"BadRecipient", true,
                    [](SmtpClient&, MailMessage& m, const TemporaryFolder&) { m.to[1] = "x@y.z>, <z@y.z"; },
                    "recipient"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A server that takes the connection and then never answers: the connect bound ends the wait.
TEST_F(SmtpClientTest, GivesUpOnAServerThatNeverAnswers) {
    // The system completes the TCP connection for a listening socket even though nobody accepts
    // it. The client is therefore connected and waits for a greeting, which means the connect
    // bound has to cover that wait too.
    const test::LocalSocket silent(true);
    SmtpClient client = Client(silent.port());
    client.timeouts.connectSeconds = 1;

    const Status sent = client.Send(Message());

    EXPECT_FALSE(sent.Ok());
    EXPECT_NE(sent.error.find("timed out"), std::string::npos) << sent.error;
}

// Cancelled, the same wait ends long before its bound: the game's way out of a send.
TEST_F(SmtpClientTest, ACancelledSendEndsWithoutWaitingForTheServer) {
    const test::LocalSocket silent(true);
    SmtpClient client = Client(silent.port());
    // Far longer than the test should take; were the flag ignored, the send would run into this
    // bound and report a timeout instead of "aborted".
    client.timeouts.connectSeconds = 60;
    // Already set before Send starts, so no second thread is needed to cancel at the right moment.
    const std::atomic<bool> cancel{true};

    const Status sent = client.Send(Message(), &cancel);

    EXPECT_FALSE(sent.Ok());
    EXPECT_NE(sent.error.find("aborted"), std::string::npos) << sent.error;
}

}  // namespace
}  // namespace kivo
