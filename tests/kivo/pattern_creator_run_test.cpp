/*
 * Plays a scripted run of the real binary against an SMTP server inside the test, then compares
 * three views of one saved pattern: the log, the files on disk and the mail received. The server
 * has to be up before the command is built, because its port goes into the environment. Everything
 * the run writes under relative paths lands in a temporary folder, and the checks read it from
 * there once the process has ended.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/net/smtp_test_server.h"
#include "tests/kivo/run_scripts.h"

namespace kivo {
namespace {

// A designer's round trip in `kivo --headless` with the built content: from the menu into a free
// board, one bead, the save button, and the mail at a real server with STARTTLS and AUTH. The
// creator mode comes from the settings file, the mail settings from the environment.
TEST(PatternCreatorRunTest, ADesignersBoardArrivesByMailWithItsThreeFiles) {
    const TemporaryFolder folder;
    const TemporaryFolder received;
    // Declared after the folder whose path it takes, so it is destroyed first and the folder
    // outlives it.
    const test::SmtpTestServer server(test::TestCertificateFolder(), received.path());
    ASSERT_NE(server.port(), 0);
    ASSERT_TRUE(CreateDirectory(folder / "data").Ok());
    ASSERT_TRUE(WriteAllText(folder / "data/settings.json", R"({"creatorMode": true})").Ok());
    ASSERT_EQ(::chmod((folder / "data/settings.json").c_str(), 0600), 0);
    ASSERT_TRUE(WriteAllText(folder / "run.txt",
                             test::kStarBoardWithABead +
                                 "tap @PatternSaveButton\n"
                                 "until log \"The pattern was mailed\" 600\n"
                                 "tap @ConfirmationCloseButton\n")
                    .Ok());
    // The variables stand before the binary on one shell line, so they hold for that process alone
    // and leave the test's own environment unchanged.
    const std::string command = "cd '" + folder.path() + "' && KIVO_SMTP_HOST=127.0.0.1 KIVO_SMTP_PORT=" +
                                std::to_string(server.port()) + " KIVO_SMTP_SENDER=" + test::SmtpTestServer::kUser +
                                " KIVO_SMTP_PASSWORD=" + test::SmtpTestServer::kPassword +
                                " KIVO_SMTP_RECIPIENTS=first@kivo.test,second@kivo.test KIVO_SMTP_CA_FILE='" +
                                test::TestCertificateFolder() + "/cert.pem' '" + KIVO_BINARY +
                                "' --headless --script run.txt --data-dir data >out 2>err";

    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;

    const std::string err = ReadAllText(folder / "err").value;
    EXPECT_EQ(err.find("ERROR: "), std::string::npos) << err;
    // The password reaches the game through its environment and must not show up in its log.
    EXPECT_EQ(err.find(test::SmtpTestServer::kPassword), std::string::npos);
    const std::vector<std::string> files = ListFiles(folder / "data/Patterns", "*").value;
    ASSERT_EQ(files.size(), 3u);
    const std::vector<nlohmann::json> messages = server.Messages();
    // Two recipients still give one message.
    ASSERT_EQ(messages.size(), 1u);
    const nlohmann::json& attachments = messages[0]["attachments"];
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0]["contentType"], "text/plain");
    EXPECT_EQ(attachments[1]["contentType"], "image/png");
    EXPECT_NE(attachments[2]["filename"].get<std::string>().find("stjernedark"), std::string::npos);
    // The hex comparison is byte for byte, and the path comes from the attachment's own filename,
    // so names and contents must both match the saved files.
    for (const nlohmann::json& attachment : attachments) {
        const std::string path = folder / ("data/Patterns/" + attachment["filename"].get<std::string>());
        EXPECT_EQ(attachment["hex"], test::FileHex(path)) << path;
    }
    EXPECT_EQ(ReadAllText(files[1]).value.rfind("stjerne.svg@", 0), 0u) << "the text, listed between the images";
}

}  // namespace
}  // namespace kivo
