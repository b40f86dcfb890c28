#pragma once

#include <cstddef>
#include <string>

#include "engine/core/result.h"
#include "engine/store/preferences_file.h"

namespace kivo {

// String, integer and float values by key, kept exactly (strings byte for byte, floats bit
// for bit) in one file of a data folder. Changes stay in memory until Save. A key holds one
// value of one type; reading it as another type gives the default. Main thread only.
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";
    // The most the file may hold, read or written. Every board's snapshot of a full board
    // together takes under 20 MB; a larger file is not the game's and is set aside unread.
    static constexpr std::size_t kMaxFileBytes = 32 * 1024 * 1024;

    // The store in the file at filePath, read at once (see Load).
    explicit Preferences(std::string filePath);

    // The process-wide store the game uses: on first use the one in PersistentDataPath().
    static Preferences& Instance();
    // Points the process-wide store at another data folder and reads it; unsaved changes of
    // the store it replaces are dropped. Tests point it at their own temporary folder.
    static Preferences& OpenInstance(const std::string& dataFolder);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store to its file at once and durably (a file beside it, flushed and
    // synced, renamed over the old one, the folder synced), creating the folder if needed.
    // On failure the old file stays as it was, the error is logged and returned, and the
    // values stay in memory for the next Save.
    Status Save();

    // Replaces the values with the file's. A missing file gives an empty store. A damaged or
    // unreadable file is set aside as "<file>.damaged-N" (kept, never deleted) with an error
    // logged, and the store starts with every entry that could still be read from it; each
    // entry found but not readable (a value of the wrong type) is left out with its own line.
    void Load();

    const std::string& filePath() const { return filePath_; }

    // Every value as one JSON object by key, for state dumps; bytes that are not UTF-8 show
    // as U+FFFD and non-finite floats as null.
    std::string ToJson() const;

private:
    template <typename T>
    T Get(const std::string& key, T defaultValue) const;
    Status WriteFile() const;
    void SetAside(const std::string& problem);

    std::string filePath_;
    PreferenceEntries entries_;
    // A file that could be neither read nor set aside: saving over it would lose it.
    bool fileInTheWay_ = false;
};

}  // namespace kivo
