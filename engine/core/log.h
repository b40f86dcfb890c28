#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

// The engine's log: every line goes to standard error and to any live capture.
// Safe to call from worker threads (asset loads log there).
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Tests and scripted runs silence standard error; captures still see every line.
void SetEchoToStandardError(bool echo);
}  // namespace Log

// Records every line logged while it is alive; captures may nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view exactLine) const;
    bool ContainsText(std::string_view fragment) const;
    int Count(std::string_view exactLine) const;
    std::vector<LogEntry> Entries() const;
    void Clear();
    // The lines recorded so far, leaving the capture empty in the same step (no line that
    // another thread logs in between is lost).
    std::vector<LogEntry> TakeEntries();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view message);
    std::vector<LogEntry> entries_;
};

}  // namespace kivo
