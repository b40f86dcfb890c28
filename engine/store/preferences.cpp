/*
 * Holds typed values in memory between Load, which the constructor runs, and Save, which writes
 * them all out. A file that cannot be read whole goes to SetAside, which renames it so that the
 * next Save does not replace it. If the rename fails, fileInTheWay_ makes WriteFile refuse until a
 * later Load clears it. The text format is left to EncodePreferences and DecodePreferences;
 * Instance and OpenInstance share one slot for the process-wide store.
 */
#include "engine/store/preferences.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"

namespace kivo {
namespace {

std::unique_ptr<Preferences>& InstanceSlot() {
    static std::unique_ptr<Preferences> instance;
    return instance;
}

std::string FileIn(const std::string& dataFolder) { return dataFolder + "/" + Preferences::kFileName; }

// A path that cannot even be looked at counts as free: moving onto it then fails and says why.
bool PathTaken(const std::string& path) {
    std::error_code error;
    // Looks at a link itself and not at its target, so a dangling link still counts as taken.
    std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
}

}  // namespace

Preferences::Preferences(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

Preferences& Preferences::Instance() {
    std::unique_ptr<Preferences>& instance = InstanceSlot();
    if (!instance) instance = std::make_unique<Preferences>(FileIn(PersistentDataPath()));
    return *instance;
}

// Destroys the store it replaces, so a reference kept from an earlier Instance or OpenInstance
// call dangles afterwards.
Preferences& Preferences::OpenInstance(const std::string& dataFolder) {
    InstanceSlot() = std::make_unique<Preferences>(FileIn(dataFolder));
    return *InstanceSlot();
}

bool Preferences::HasKey(const std::string& key) const { return entries_.contains(key); }

template <typename T>
T Preferences::Get(const std::string& key, T defaultValue) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) return defaultValue;
    // Nothing is converted between types: after SetInt("a", 1), GetFloat("a", 0.5f) finds the key
    // but returns 0.5.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key, defaultValue);
}
int Preferences::GetInt(const std::string& key, int defaultValue) const { return Get<int>(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) const { return Get<float>(key, defaultValue); }

// Setting a key replaces its type along with its value.
void Preferences::SetString(const std::string& key, std::string value) { entries_[key] = std::move(value); }
void Preferences::SetInt(const std::string& key, int value) { entries_[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { entries_[key] = value; }
void Preferences::DeleteKey(const std::string& key) { entries_.erase(key); }
void Preferences::DeleteAll() { entries_.clear(); }

Status Preferences::Save() {
    Status status = WriteFile();
    if (!status.Ok()) Log::Error("Failed to save preferences. Reason: " + status.error);
    return status;
}

Status Preferences::WriteFile() const {
    // Comes before any disk work, so the file that could not be moved stays untouched.
    if (fileInTheWay_) return Status::Failure("not replacing " + filePath_ + ", which could be neither read nor set aside");
    Result<std::string> text = EncodePreferences(entries_);
    if (!text.Ok()) return Status::Failure(text.error);
    // A file the next start would refuse to read would lose everything in it.
    if (text.value.size() > kMaxFileBytes) {
        return Status::Failure("the preferences take " + std::to_string(text.value.size()) + " bytes, more than the " +
                                 std::to_string(kMaxFileBytes) + " a preferences file may hold");
    }
    std::string folder = std::filesystem::path(filePath_).parent_path().string();
    // A bare file name such as "preferences.json" has an empty parent path, which stands for the
    // current folder.
    Status created = CreateDirectory(folder.empty() ? "." : folder);
    if (!created.Ok()) return created;
    return WriteFileDurably(filePath_, text.value);
}

void Preferences::Load() {
    entries_.clear();
    fileInTheWay_ = false;
    if (!PathTaken(filePath_)) return;
    Result<std::string> text = ReadStoredText(filePath_, kMaxFileBytes);
    if (!text.Ok()) return SetAside(text.error);
    DecodedPreferences decoded = DecodePreferences(text.value);
    // Filled before SetAside is called, because its message reports how many entries were read.
    // After a failed read the map is still empty from the clear above, so it reports none.
    entries_ = std::move(decoded.entries);
    for (const std::string& dropped : decoded.dropped) {
        Log::Error("Failed to load preferences. Reason: in " + filePath_ + ", " + dropped + "; it is left out");
    }
    // Dropped entries count as damage too, so a single bad entry is enough to set the file aside.
    // The entries that were read then stay in memory until the next Save writes a new file.
    if (!decoded.damage.empty()) SetAside(filePath_ + " is damaged: " + decoded.damage);
}

void Preferences::SetAside(const std::string& problem) {
    std::string aside;
    // Takes the first free number, so earlier damaged files are kept: if ".damaged-1" exists, this
    // one becomes ".damaged-2".
    for (int n = 1; aside.empty() || PathTaken(aside); ++n) aside = filePath_ + ".damaged-" + std::to_string(n);
    Status moved = MoveFile(filePath_, aside);
    if (moved.Ok()) {
        Log::Error("Failed to load preferences. Reason: " + problem + "; kept the file as " + aside + " and read " +
                   std::to_string(entries_.size()) + " entries from it");
    } else {
        fileInTheWay_ = true;
        Log::Error("Failed to load preferences. Reason: " + problem + "; could not set the file aside (" +
                   moved.error + "), so it will not be saved over");
    }
}

std::string Preferences::ToJson() const {
    nlohmann::json dump = nlohmann::json::object();
    for (const auto& entry : entries_) {
        std::visit([&](const auto& value) { dump[entry.first] = value; }, entry.second);
    }
    // The default error handler would throw on text that is not UTF-8; an indent of -1 keeps the
    // dump on one line.
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kivo
