/*
 * Checks how the creator settings are put together from a settings file and environment variables,
 * and how the mail step names what it lacks. A test writes the file into a temporary folder, fills
 * a map that plays the environment, and then loads; both must be in place before Load, which reads
 * them at that moment. The captured log shows whether bad input was reported, and also that the
 * password stayed out of the messages. Faulty inputs share one parameterised test that expects the
 * defaults to remain.
 */
#include "game/creator/creator_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// GoogleTest builds a new fixture for each test, so the folder, the map and the captured log start
// afresh. A test that skips WriteSettings runs with no settings file at all.
class CreatorSettingsTest : public ::testing::Test {
protected:
    // The mode is set with chmod because the permissions of a newly created file depend on the
    // umask. The default 0600 keeps the warning about other readers away, which the tests that
    // expect an empty log rely on.
    void WriteSettings(const std::string& json, mode_t mode = 0600) {
        ASSERT_TRUE(WriteAllText(folder_ / kSettingsFileName, json).Ok());
        ASSERT_EQ(::chmod((folder_ / kSettingsFileName).c_str(), mode), 0);
    }
    CreatorSettings Load() {
        // The lookup answers from the map, and a name that is not in it gives nullopt, which is
        // distinct from a variable set to empty text.
        return LoadCreatorSettings(folder_.path(), [this](const char* name) -> std::optional<std::string> {
            const auto found = environment_.find(name);
            if (found == environment_.end()) return std::nullopt;
            return found->second;
        });
    }
    bool Warned(std::string_view fragment) const { return log_.ContainsText(fragment); }

    TemporaryFolder folder_;
    std::map<std::string, std::string> environment_;
    LogCapture log_;
};

// The port 2525 is there to be ignored: the file test expects 587 in spite of it. Two recipients
// are the fewest the mail step accepts.
constexpr const char* kFullFile = R"({"smtpHost": "mail.kivo.test", "smtpSender": "creator@kivo.test",
    "smtpPassword": "s3cret", "smtpRecipients": ["a@kivo.test", "b@kivo.test"],
    "smtpCaFile": "/etc/kivo/ca.pem", "creatorMode": true, "smtpPort": 2525})";

TEST_F(CreatorSettingsTest, NothingSetMeansCreatorModeOffAndTheMailStepNamesTheFirstMissingSetting) {
    const CreatorSettings settings = Load();

    EXPECT_FALSE(settings.creatorMode);
    EXPECT_EQ(settings.mail.port, 587);
    EXPECT_EQ(MissingMailSetting(settings.mail), "the mail setting smtpHost is missing (settings.json or KIVO_SMTP_HOST)");
    // A missing settings file is a normal case and logs nothing.
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(CreatorSettingsTest, TheFileSetsEveryMemberButThePort) {
    WriteSettings(kFullFile);

    const CreatorSettings settings = Load();

    EXPECT_TRUE(settings.creatorMode);
    EXPECT_EQ(settings.mail.host, "mail.kivo.test");
    EXPECT_EQ(settings.mail.sender, "creator@kivo.test");
    EXPECT_EQ(settings.mail.password, "s3cret");
    EXPECT_EQ(settings.mail.recipients, (std::vector<std::string>{"a@kivo.test", "b@kivo.test"}));
    EXPECT_EQ(settings.mail.caFile, "/etc/kivo/ca.pem");
    EXPECT_EQ(settings.mail.port, 587) << "the port comes from the environment only";
    EXPECT_EQ(MissingMailSetting(settings.mail), "");
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(CreatorSettingsTest, TheEnvironmentOverridesTheFile) {
    WriteSettings(kFullFile);
    // Apart from the port, these values differ from the file's, so one still taken from the file
    // would show. The blanks around the recipients must be trimmed, and "off" must beat the file's
    // true.
    environment_ = {{"KIVO_SMTP_HOST", "127.0.0.1"},
                    {"KIVO_SMTP_SENDER", "test@kivo.test"},
                    {"KIVO_SMTP_PASSWORD", "other"},
                    {"KIVO_SMTP_RECIPIENTS", " c@kivo.test , d@kivo.test "},
                    {"KIVO_SMTP_CA_FILE", "/tmp/cert.pem"},
                    {"KIVO_CREATOR_MODE", "off"},
                    {"KIVO_SMTP_PORT", "2525"}};

    const CreatorSettings settings = Load();

    EXPECT_FALSE(settings.creatorMode);
    EXPECT_EQ(settings.mail.host, "127.0.0.1");
    EXPECT_EQ(settings.mail.sender, "test@kivo.test");
    EXPECT_EQ(settings.mail.password, "other");
    EXPECT_EQ(settings.mail.recipients, (std::vector<std::string>{"c@kivo.test", "d@kivo.test"}));
    EXPECT_EQ(settings.mail.caFile, "/tmp/cert.pem");
    EXPECT_EQ(settings.mail.port, 2525);
}

// With the creator mode on the password stays for the mail step (the process then leaves no
// core dump; see SecretMemory); without it nothing would ever use it, and it is wiped.
TEST_F(CreatorSettingsTest, APasswordIsKeptOnlyForTheCreatorMode) {
    WriteSettings(kFullFile);
    environment_ = {{"KIVO_CREATOR_MODE", "off"}};
    CreatorSettings settings = Load();
    // Changes the loaded settings in place. The sender is checked as well, to show that the
    // password is wiped and not the whole mail block.
    HoldMailPassword(settings);
    EXPECT_EQ(settings.mail.password, "");
    EXPECT_EQ(settings.mail.sender, "creator@kivo.test");
}

TEST_F(CreatorSettingsTest, AFileOthersMayReadIsWarnedAboutWithoutShowingThePassword) {
    // 0644 lets the group and others read the file. That earns a warning but does not reject the
    // file, so the password is still loaded.
    WriteSettings(kFullFile, 0644);

    EXPECT_EQ(Load().mail.password, "s3cret");

    EXPECT_TRUE(Warned("settings.json can be read by other users"));
    EXPECT_FALSE(Warned("s3cret"));
}

// Bad values are reported and leave their setting as it was; none of them shows the password.
struct BadInput {
    // Becomes the end of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores.
    const char* name;
    const char* file;
    std::map<std::string, std::string> environment;
    // A fragment of the expected log text, not the whole message.
    const char* warning;
};

// 100000 nested arrays would exhaust the stack of a parser that recursed without a limit. The
// string has static storage because its case keeps a bare pointer to the text.
const std::string kDeeplyNested =
    R"({"smtpPassword": "s3cret", "creatorMode": true, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";

class CreatorSettingsBadInputTest : public CreatorSettingsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(CreatorSettingsBadInputTest, IsReportedAndIgnored) {
    WriteSettings(GetParam().file);
    environment_ = GetParam().environment;

    const CreatorSettings settings = Load();

    // The deeply nested file does say creatorMode true, so false here shows that the file is
    // dropped as a whole and not used in part.
    EXPECT_FALSE(settings.creatorMode);
    EXPECT_EQ(settings.mail.port, 587);
    EXPECT_TRUE(Warned(GetParam().warning)) << GetParam().warning;
    // Two of the cases carry the password in a file that cannot be used; an error message that
    // quoted the input would leak it into the log.
    EXPECT_FALSE(Warned("s3cret"));
}

// "25x" starts with a valid number, so the port must be parsed to its end, and 70000 is above
// 65535, the highest port.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatorSettingsBadInputTest,
    ::testing::Values(BadInput{"NotJson", R"({"smtpPassword": "s3cret", )", {}, "is not a JSON object"},
                      BadInput{"DeeplyNested", kDeeplyNested.c_str(), {}, "nests deeper than 64 levels"},
                      BadInput{"CreatorModeText", R"({"creatorMode": "yes"})", {}, "creatorMode is not true or false"},
                      BadInput{"HostNumber", R"({"smtpHost": 5})", {}, "smtpHost is not a string"},
                      BadInput{"RecipientsText", R"({"smtpRecipients": "a@kivo.test"})", {}, "smtpRecipients is not an array"},
                      BadInput{"CreatorModeVariable", "{}", {{"KIVO_CREATOR_MODE", "maybe"}}, "KIVO_CREATOR_MODE"},
                      BadInput{"PortVariable", "{}", {{"KIVO_SMTP_PORT", "25x"}}, "KIVO_SMTP_PORT"},
                      BadInput{"PortOutOfRange", "{}", {{"KIVO_SMTP_PORT", "70000"}}, "KIVO_SMTP_PORT"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(CreatorSettingsTest, TheMailStepNeedsTwoRecipients) {
    // One recipient is present, so the message has to report the count and not call the setting
    // missing.
    MailSettings mail{"mail.kivo.test", "creator@kivo.test", "s3cret", {"a@kivo.test"}, "", 587};

    EXPECT_EQ(MissingMailSetting(mail),
              "the mail setting smtpRecipients needs two addresses (settings.json or KIVO_SMTP_RECIPIENTS), it has 1");
}

}  // namespace
}  // namespace kivo
