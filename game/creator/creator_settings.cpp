/*
 * Builds the creator settings in two layers: the JSON file in the data folder is read first and
 * the environment is laid over it, so a variable wins over the file's member. A value of the wrong
 * kind is logged and skipped, and loading goes on with what was there before. The file's text, the
 * password in the parsed tree and the variable's copy are wiped after use. HoldMailPassword needs
 * the finished settings, because the final creatorMode decides whether the password stays.
 */
#include "game/creator/creator_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/device/secret_memory.h"
#include "engine/formats/json_nesting.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

using Json = nlohmann::json;

// A handful of short strings; anything near this size is not a settings file.
constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Blanks alone give an empty string. For " a b " first is 1 and last is 3, so three characters are
// kept, the inner blank among them.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Drops blank items, so "a, ,b," gives a and b; MissingMailSetting later checks how many are left.
// When no comma is left, substr takes the whole rest and that item ends the loop.
std::vector<std::string> CommaSeparated(std::string_view text) {
    std::vector<std::string> items;
    while (true) {
        const std::size_t comma = text.find(',');
        std::string item = Trimmed(text.substr(0, comma));
        if (!item.empty()) items.push_back(std::move(item));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

// Compares exactly and in lower case: "True" matches neither list and gives nullopt, which the
// caller logs. A variable that is set but blank counts as off, so it overrules a file that says
// true.
std::optional<bool> Switch(std::string_view text) {
    const std::string value = Trimmed(text);
    for (const char* on : {"1", "true", "on", "yes"}) {
        if (value == on) return true;
    }
    for (const char* off : {"0", "false", "off", "no", ""}) {
        if (value == off) return false;
    }
    return std::nullopt;
}

void WarnIfOthersMayRead(const std::string& path) {
    struct stat info {};
    // Either read bit is enough: mode 640 warns through the group bit, mode 600 does not.
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IRGRP | S_IROTH)) == 0) return;
    Log::Warning(std::string(kSettingsFileName) +
                 " can be read by other users of this machine, and it may hold the mail password: "
                 "let only its owner read it (chmod 600 " + path + ").");
}

void ReadString(const Json& file, const char* member, std::string& into) {
    // Indexing a const JSON object with a key it lacks is undefined, so the member is looked for
    // first; get_ref would throw on another type, hence the string check.
    if (!file.contains(member)) return;
    if (file[member].is_string()) {
        into = file[member].get_ref<const std::string&>();
    } else {
        Log::Warning(std::string(kSettingsFileName) + ": " + member + " is not a string; it is ignored.");
    }
}

void ReadRecipients(const Json& file, std::vector<std::string>& into) {
    if (!file.contains("smtpRecipients")) return;
    const Json& list = file["smtpRecipients"];
    // The array is taken whole or not at all: one number among the addresses rejects it. An empty
    // array passes all_of and clears the recipients.
    const bool allStrings = list.is_array() && std::all_of(list.begin(), list.end(), [](const Json& item) {
        return item.is_string();
    });
    if (!allStrings) {
        Log::Warning(std::string(kSettingsFileName) + ": smtpRecipients is not an array of addresses; it is ignored.");
        return;
    }
    into.clear();
    for (const Json& item : list) into.push_back(Trimmed(item.get<std::string>()));
}

void ReadSettingsText(const std::string& path, const std::string& text, CreatorSettings& settings) {
    if (JsonNestsDeeperThan(text)) {
        Log::Error("Failed to load file. Reason: " + path + " nests deeper than " + std::to_string(kMaxJsonNesting) +
                   " levels; the creator settings keep their defaults.");
        return;
    }
    // With exceptions switched off, malformed text gives a discarded value, which is no object
    // either, so the next check catches both cases.
    Json file = Json::parse(text, nullptr, false);
    if (!file.is_object()) {
        Log::Error("Failed to load file. Reason: " + path + " is not a JSON object; the creator settings keep their defaults.");
        return;
    }
    ReadString(file, "smtpHost", settings.mail.host);
    ReadString(file, "smtpSender", settings.mail.sender);
    ReadString(file, "smtpPassword", settings.mail.password);
    // The parsed tree holds its own copy of the password, and freeing its memory would not clear
    // it. ReadString has to copy it out first.
    if (file.contains("smtpPassword") && file["smtpPassword"].is_string()) {
        SecretMemory::Wipe(file["smtpPassword"].get_ref<std::string&>());
    }
    ReadString(file, "smtpCaFile", settings.mail.caFile);
    ReadRecipients(file, settings.mail.recipients);
    if (file.contains("creatorMode")) {
        if (file["creatorMode"].is_boolean()) {
            settings.creatorMode = file["creatorMode"].get<bool>();
        } else {
            Log::Warning(std::string(kSettingsFileName) + ": creatorMode is not true or false; it is ignored.");
        }
    }
}

void ReadFile(const std::string& path, CreatorSettings& settings) {
    if (!FileExists(path)) return;
    WarnIfOthersMayRead(path);
    Result<std::string> text = ReadStoredText(path, kMaxSettingsFileBytes);
    if (!text.Ok()) {
        Log::Error("Failed to load file. Reason: " + text.error);
        return;
    }
    ReadSettingsText(path, text.value, settings);
    // The text holds the password.
    SecretMemory::Wipe(text.value);
}

void ReadEnvironment(const EnvironmentLookup& environment, CreatorSettings& settings) {
    if (auto value = environment("KIVO_SMTP_HOST")) settings.mail.host = Trimmed(*value);
    if (auto value = environment("KIVO_SMTP_SENDER")) settings.mail.sender = Trimmed(*value);
    if (auto value = environment("KIVO_SMTP_PASSWORD")) {
        // Not trimmed, unlike the host and the sender: blanks at its ends count as part of the
        // password.
        settings.mail.password = *value;
        SecretMemory::Wipe(*value);
    }
    if (auto value = environment("KIVO_SMTP_CA_FILE")) settings.mail.caFile = Trimmed(*value);
    if (auto value = environment("KIVO_SMTP_RECIPIENTS")) settings.mail.recipients = CommaSeparated(*value);
    if (auto value = environment("KIVO_CREATOR_MODE")) {
        if (const std::optional<bool> on = Switch(*value)) {
            settings.creatorMode = *on;
        } else {
            Log::Warning("KIVO_CREATOR_MODE is \"" + *value + "\", neither on nor off; it is ignored.");
        }
    }
    if (auto value = environment("KIVO_SMTP_PORT")) {
        int port = 0;
        const std::string text = Trimmed(*value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
        // from_chars stops at the first character it cannot use, so the whole text must have been
        // consumed: "587x" yields 587 but is rejected. 0 and 70000 fail the range, and the port
        // then keeps its default.
        if (error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535) {
            settings.mail.port = port;
        } else {
            Log::Warning("KIVO_SMTP_PORT is \"" + *value + "\", not a port; the mail server is asked on port 587.");
        }
    }
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied, because a later change of the environment may invalidate getenv's pointer.
    return std::string(value);
}

CreatorSettings LoadCreatorSettings(const std::string& dataFolder, const EnvironmentLookup& environment) {
    CreatorSettings settings;
    ReadFile(dataFolder + "/" + kSettingsFileName, settings);
    ReadEnvironment(environment, settings);
    return settings;
}

void HoldMailPassword(CreatorSettings& settings) {
    if (settings.mail.password.empty()) return;
    if (!settings.creatorMode) {
        SecretMemory::Wipe(settings.mail.password);
    } else if (SecretMemory::ForbidCoreDumps()) {
        Log::Info("Core dumps are off while the creator mode holds the mail password.");
    }
}

// Reports the first gap only, in the order host, sender, password, recipients. An empty caFile is
// no gap, since the system's certificates are used then.
std::string MissingMailSetting(const MailSettings& settings) {
    auto missing = [](const char* member, const char* variable) {
        return std::string("the mail setting ") + member + " is missing (" + kSettingsFileName + " or " + variable + ")";
    };
    if (settings.host.empty()) return missing("smtpHost", "KIVO_SMTP_HOST");
    if (settings.sender.empty()) return missing("smtpSender", "KIVO_SMTP_SENDER");
    if (settings.password.empty()) return missing("smtpPassword", "KIVO_SMTP_PASSWORD");
    if (settings.recipients.size() != MailSettings::kRecipientCount) {
        return "the mail setting smtpRecipients needs two addresses (" + std::string(kSettingsFileName) +
               " or KIVO_SMTP_RECIPIENTS), it has " + std::to_string(settings.recipients.size());
    }
    return {};
}

}  // namespace kivo
