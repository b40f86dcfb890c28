/*
 * Exports a small board from the builder scene and checks both ends of the mailing: the dialogs,
 * log and busy indicator in the game, and the messages a local SMTP server took in. A test starts
 * its server first, since the port goes into the mail settings, then opens the board with those
 * settings and exports. Failures are one parameterized test that spoils a single thing in a setup
 * that otherwise works. The later tests change the port on the live mail component between sends,
 * to show that a failed or stopped send leaves nothing behind for the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/net/smtp_test_server.h"
#include "tests/game/creator/creator_fixture.h"

namespace kivo {
namespace {

constexpr Color32 kRed{222, 34, 38, 255};

// A designer's export mailed from the real builder scene to a real mail server on 127.0.0.1
// with STARTTLS and AUTH, started by each test.
class SendMailTest : public test::CreatorFixture {
protected:
    // Settings that work against SmtpTestServer, with two recipients because one is refused. The
    // port is a parameter so that the same settings can point at a running, a closed or a silent
    // port.
    static MailSettings Settings(int port) {
        MailSettings mail;
        mail.host = "127.0.0.1";
        mail.sender = test::SmtpTestServer::kUser;
        mail.password = test::SmtpTestServer::kPassword;
        mail.recipients = {"first@kivo.test", "second@kivo.test"};
        mail.caFile = test::TestCertificateFolder() + "/cert.pem";
        mail.port = port;
        return mail;
    }
    // Has to run before server_->port() is asked for, as server_ is null until then. Port 0 means
    // that the server did not start.
    void StartServer(bool starttls = true) {
        server_ = std::make_unique<test::SmtpTestServer>(test::TestCertificateFolder(), received_.path(), starttls);
        ASSERT_NE(server_->port(), 0);
    }
    // The creator's board with one bead, ready to export.
    void OpenBoardWithABead(MailSettings mail) {
        // The settings are in place before the builder opens; with false as the first argument the
        // scene comes up without its save button.
        SetCreatorSettings(true, std::move(mail));
        OpenGrid(3, 2);
        PlaceBead(pegs_[0], kRed);
    }
    // World::Find sees active objects only, so null covers a dialog that is hidden as well as one
    // that is missing.
    bool Shown(const char* name) const { return world_.Find(name) != nullptr; }
    void ExpectErrorDialogOnly() {
        EXPECT_TRUE(Shown("PatternErrorDialog"));
        EXPECT_FALSE(Shown("PatternConfirmation"));
        EXPECT_TRUE(Mail().errorDetected);
    }

    // Declared before server_ and so destroyed after it: the folder outlives the server that was
    // given its path.
    TemporaryFolder received_;
    std::unique_ptr<test::SmtpTestServer> server_;
};

TEST_F(SendMailTest, MailsTheThreeExportedFilesAndConfirms) {
    StartServer();
    OpenBoardWithABead(Settings(server_->port()));

    ExportAndWaitForDialog();

    EXPECT_TRUE(Shown("PatternConfirmation"));
    EXPECT_FALSE(Shown("PatternErrorDialog"));
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_FALSE(BusyIndicator::isRunning());
    const std::vector<nlohmann::json> messages = server_->Messages();
    // Fatal, because messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    const nlohmann::json& m = messages[0];
    EXPECT_TRUE(m["tls"].get<bool>());
    EXPECT_EQ(m["login"], test::SmtpTestServer::kUser);
    EXPECT_EQ(m["fromAddress"], test::SmtpTestServer::kUser);
    EXPECT_EQ(m["fromDisplayName"], "Kivo Pattern Creator");
    EXPECT_EQ(m["to"], (std::vector<std::string>{"first@kivo.test", "second@kivo.test"}));
    // SMTP keeps the envelope's recipients apart from the To header, so a mail can show both
    // addresses and still go to one. Both lists are checked.
    EXPECT_EQ(m["rcptTos"], (std::vector<std::string>{"first@kivo.test", "second@kivo.test"}));
    EXPECT_EQ(m["subject"], "Kivo Pattern");
    // Compares the 16 characters of the text only, so a line ending after it does not matter.
    EXPECT_EQ(m["body"].get<std::string>().substr(0, 16), "Pattern Attached");
    const std::string stem = kExportStem;
    // The order counts: attachment i must be names[i], text first, then the image, then the dark
    // image.
    const std::vector<std::string> names{stem + ".txt", stem + ".png", "griddark12_23_2026_07_30_05.png"};
    ASSERT_EQ(m["attachments"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(m["attachments"][i]["filename"], names[i]);
        // Compared with the file on disk after the send, so the bytes must survive the mail's
        // encoding and the export must still be there.
        EXPECT_EQ(m["attachments"][i]["hex"], test::FileHex(ExportPath(names[i])));
    }

    TapUi("ConfirmationCloseButton");
    EXPECT_FALSE(DialogShown());
}

// Every failed submission logs "ERROR: " with its reason and shows the error dialog; the
// exported files stay, nothing is delivered and the password shows nowhere.
struct FailureCase {
    // Ends the generated test's name, where GoogleTest takes letters, digits and underscores only.
    const char* name;
    bool starttls;  // of the running server
    // Applied to working settings after the server's port is filled in, so a case can replace the
    // port too.
    std::function<void(MailSettings&)> change;
    // Sought as a part of the last error line; "onnect" matches with a capital or a small c.
    const char* reason;
    // Run before the export, with the export folder's path.
    std::function<void(const std::string&)> prepare = [](const std::string&) {};
};

class SendMailFailureTest : public SendMailTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SendMailFailureTest, LogsTheErrorAndShowsTheErrorDialog) {
    // The server runs even in cases that never reach it, so that an empty message list below means
    // something.
    StartServer(GetParam().starttls);
    MailSettings mail = Settings(server_->port());
    GetParam().change(mail);
    OpenBoardWithABead(mail);
    // Runs with the board open and before any file is written. The path ends in a slash because
    // prepare appends a bare file name to it.
    GetParam().prepare(data_ / "Patterns/");

    ExportAndWaitForDialog();

    ExpectErrorDialogOnly();
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(GetParam().reason), std::string::npos) << errors.back();
    EXPECT_FALSE(log_.ContainsText(test::SmtpTestServer::kPassword));
    EXPECT_TRUE(server_->Messages().empty());
    // Only the text file is asked for, as the MissingAttachment case keeps the dark image from
    // being written.
    EXPECT_TRUE(FileExists(ExportPath(std::string(kExportStem) + ".txt")));
    EXPECT_FALSE(BusyIndicator::isRunning());
    TapUi("ErrorCloseButton");
    EXPECT_FALSE(DialogShown());
}

// Each case departs from the working setup in one point. 535 is the SMTP reply to a refused login,
// and dropping one of the two recipients is already an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendMailFailureTest,
    ::testing::Values(FailureCase{"WrongPassword", true, [](MailSettings& m) { m.password = "wrong"; }, "535"},
                      FailureCase{"ServerWithoutStarttls", false, [](MailSettings&) {}, "STARTTLS"},
                      FailureCase{"ServerDown", true, [](MailSettings& m) { m.port = test::ClosedPort(); }, "onnect"},
                      FailureCase{"NoHostSet", true, [](MailSettings& m) { m.host.clear(); }, "smtpHost"},
                      FailureCase{"OneRecipient", true, [](MailSettings& m) { m.recipients.pop_back(); }, "smtpRecipients"},
                      // The dark image cannot be written where a folder of its name stands.
                      FailureCase{"MissingAttachment", true, [](MailSettings&) {}, "griddark12_23_2026_07_30_05.png",
                                  [](const std::string& folder) {
                                      ASSERT_TRUE(CreateDirectory(folder + "griddark12_23_2026_07_30_05.png").Ok());
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SendMailTest, AFailedSubmissionThenASuccessfulOneShowsTheConfirmation) {
    StartServer();
    OpenBoardWithABead(Settings(test::ClosedPort()));
    ExportAndWaitForDialog();
    ExpectErrorDialogOnly();
    TapUi("ErrorCloseButton");

    Mail().mailSettings.port = server_->port();  // the network is back
    ExportAndWaitForDialog();

    EXPECT_TRUE(Shown("PatternConfirmation"));
    EXPECT_FALSE(Shown("PatternErrorDialog"));
    // The first send left this flag set, so the second has to clear it.
    EXPECT_FALSE(Mail().errorDetected);
    EXPECT_EQ(server_->Messages().size(), 1u);
}

// A server that takes the connection and never answers: the game draws on with its busy
// indicator and the builder held, and leaving the builder ends the send.
TEST_F(SendMailTest, TheGameRunsOnWhileTheServerIsSilentAndLeavingEndsTheSend) {
    const test::LocalSocket silent(true);
    OpenBoardWithABead(Settings(silent.port()));
    TapUi("PatternSaveButton");
    const std::uint64_t before = world_.frameCount();

    world_.StepSeconds(2.0);

    // At least 100 frames in 2 seconds, or 50 a second: waiting for the server must not hold up
    // the game loop.
    EXPECT_GE(world_.frameCount(), before + 100);
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(BusyIndicator::isRunning());
    EXPECT_FALSE(PearlInteraction::Instance()->ready());
    Open("MainMenu");
    StepUntil([this] { return IsLoaded("MainMenu"); }, 2.0);
    EXPECT_FALSE(IsLoaded(kBuilderScene));
    // Asked of the class and not of an object in the scene, so it would stay on in the menu if
    // leaving did not end the send.
    EXPECT_FALSE(BusyIndicator::isRunning());
}

// The mail step switched off while the server is silent calls that send off; switched on
// again, it mails the files the next time it is asked.
TEST_F(SendMailTest, ASendStoppedBySwitchingTheMailStepOffLeavesTheNextSendFree) {
    StartServer();
    OpenBoardWithABead(Settings(server_->port()));
    // This export writes the three files that the direct sends below mail again.
    ExportAndWaitForDialog();
    TapUi("ConfirmationCloseButton");
    const std::string stem = kExportStem;
    // Starts the mail step alone, without a new export.
    const auto send = [&] {
        Mail().StartCoroutine(Mail().ReturnToTandry(ExportPath(stem + ".txt"), ExportPath(stem + ".png"),
                                                    ExportPath("griddark12_23_2026_07_30_05.png")));
    };

    const test::LocalSocket silent(true);
    Mail().mailSettings.port = silent.port();
    send();
    // Gives the send time to get under way before it is stopped.
    world_.StepSeconds(0.5);
    Mail().gameObject().SetActive(false);
    Mail().gameObject().SetActive(true);
    // A send that was called off reports neither success nor failure.
    EXPECT_FALSE(DialogShown());

    Mail().mailSettings.port = server_->port();
    send();
    WaitForDialog();
    EXPECT_TRUE(Shown("PatternConfirmation"));
    EXPECT_FALSE(Mail().errorDetected);
    // The export's mail and the last one; the stopped send went to the silent socket.
    EXPECT_EQ(server_->Messages().size(), 2u);
}

TEST_F(SendMailTest, WithoutTheCreatorModeThereIsNoSaveButtonAndNoMailClient) {
    // Server and settings are good, so only the creator mode being off can explain that nothing is
    // sent.
    StartServer();
    SetCreatorSettings(false, Settings(server_->port()));
    OpenGrid(3, 2);
    PlaceBead(pegs_[0], kRed);

    EXPECT_FALSE(Shown("PatternSaveButton"));
    EXPECT_EQ(Mail().smtpServer, nullptr);
    EXPECT_FALSE(DirectoryExists(data_ / "Patterns"));
    EXPECT_TRUE(server_->Messages().empty());
}

}  // namespace
}  // namespace kivo
