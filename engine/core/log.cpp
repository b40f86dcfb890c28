/*
 * Writes log lines to standard error and copies them into each registered LogCapture. One mutex
 * guards the echo flag, the list of captures and the entries inside them, so a line reaches all
 * captures as one step. Captures add themselves to the list on construction and leave it on
 * destruction.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace kivo {
namespace {

// A function-local static is built on first use, so logging also works during the start-up of
// other static objects.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold LogMutex while they use the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool echoToStandardError = true;

const char* LevelPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    if (echoToStandardError) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "%s%.*s\n", LevelPrefix(level), static_cast<int>(message.size()), message.data());
    }
    // The lock is still held here, so Add must not take it: std::mutex cannot be locked twice by
    // one thread.
    for (LogCapture* capture : Captures()) capture->Add(level, message);
}

void Log::SetEchoToStandardError(bool echo) {
    std::lock_guard lock(LogMutex());
    echoToStandardError = echo;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    // Removes by value, not from the end, so captures may be destroyed in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view message) {
    entries_.push_back(LogEntry{level, std::string(message)});
}

// Takes no lock itself because Count does, and a second lock would deadlock.
bool LogCapture::Contains(std::string_view exactLine) const { return Count(exactLine) > 0; }

bool LogCapture::ContainsText(std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactLine) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.message == exactLine; }));
}

// Returns a copy, which stays valid while other threads keep logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    return entries_;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

std::vector<LogEntry> LogCapture::TakeEntries() {
    std::lock_guard lock(LogMutex());
    std::vector<LogEntry> taken;
    taken.swap(entries_);
    return taken;
}

}  // namespace kivo
