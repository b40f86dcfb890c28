#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/smtp_client.h"

namespace kivo {

// Where exported patterns are mailed to, and as whom. Never written anywhere by the game; the
// password is never logged or shown.
struct MailSettings {
    static constexpr std::size_t kRecipientCount = 2;

    std::string host;
    // Also the account's log-in name.
    std::string sender;
    std::string password;
    std::vector<std::string> recipients;
    // A CA bundle to trust instead of the system's, for a server with a certificate of its own.
    std::string caFile;
    int port = SmtpClient::kSubmissionPort;
};

struct CreatorSettings {
    bool creatorMode = false;
    MailSettings mail;
};

inline constexpr const char* kSettingsFileName = "settings.json";

// Looks an environment variable up; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The settings file "settings.json" in the data folder (members smtpHost, smtpSender,
// smtpPassword, smtpRecipients, smtpCaFile, creatorMode; a missing file is no error), then the
// environment over it: KIVO_SMTP_HOST, KIVO_SMTP_SENDER, KIVO_SMTP_PASSWORD,
// KIVO_SMTP_RECIPIENTS (comma-separated), KIVO_SMTP_CA_FILE, KIVO_CREATOR_MODE (1/0, true/false,
// on/off, yes/no). KIVO_SMTP_PORT, only from the environment, points the mail step at a test
// server on another port than 587. What is wrong with them is logged and left at its default;
// a settings file that others may read is warned about.
CreatorSettings LoadCreatorSettings(const std::string& dataFolder, const EnvironmentLookup& environment = ProcessEnvironment);

// A password is kept in memory only while the creator mode can mail with it, and then the
// process leaves no core dump that could show it; without the creator mode it is wiped.
void HoldMailPassword(CreatorSettings& settings);

// What the mail step lacks, as a sentence naming the setting; empty when nothing is missing.
std::string MissingMailSetting(const MailSettings& settings);

// This run's creator settings, read once by the game's set-up; a world whose set-up did not read
// them (a test's, say) has the creator mode off until it sets them.
class CreatorSettingsService : public WorldService {
public:
    explicit CreatorSettingsService(World&) {}
    CreatorSettings settings;
};

}  // namespace kivo
