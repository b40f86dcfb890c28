/*
 * Turns a piece file into JSON text, and times the reader and writer of its format. Both commands
 * load the file through LoadPiece, which puts the reason for a failure on err and leaves them to
 * return 1. The JSON is built by functions that add to the end of one string, so values come out
 * in the order of the calls, and a value's key is written by its caller just before it.
 */
#include "kivo/piece_dump.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

#include "game/finishing/simple_data_stream.h"

namespace kivo {
namespace {

void AppendFloat(std::string& out, float value) {
    // JSON has no non-finite numbers; a damaged file still shows what it holds.
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
    } else {
        char text[32];
        // Without a format or precision, to_chars gives the shortest text that reads back to the
        // same float: 0.1f comes out as 0.1, not 0.100000001. It writes no terminating zero, so
        // the end pointer marks the length.
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.append(text, end);
    }
}

void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendVector(std::string& out, const SerializableVector3& v) {
    out += '[';
    AppendFloat(out, v.x);
    out += ", ";
    AppendFloat(out, v.y);
    out += ", ";
    AppendFloat(out, v.z);
    out += ']';
}

void AppendColor(std::string& out, const SerializableColor32& c) {
    out += '[' + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ']';
}

template <typename T, typename AppendOne>
void AppendList(std::string& out, const std::vector<T>& items, AppendOne appendOne) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        appendOne(out, items[i]);
    }
    out += ']';
}

void AppendFluorescent(std::string& out, const std::optional<FluorescentCombinedData>& fluorescent) {
    // The cases stay distinct in the output: no fluorescent data gives null, data without a list
    // gives {"combinedData": null}, and an empty list gives [] there.
    if (!fluorescent) {
        out += "null";
        return;
    }
    out += "{\"combinedData\": ";
    if (!fluorescent->combinedData) {
        out += "null";
    } else {
        AppendList(out, *fluorescent->combinedData, [](std::string& o, const FluorescentCombinedData::Entry& entry) {
            o += "{\"key\": ";
            AppendString(o, entry.first);
            o += ", \"entries\": ";
            AppendList(o, entry.second, [](std::string& e, const SerializableVector3Color32& bead) {
                e += "{\"pos\": ";
                AppendVector(e, bead.serializableVector3);
                e += ", \"color\": ";
                AppendColor(e, bead.serializableColor32);
                e += '}';
            });
            o += '}';
        });
    }
    out += '}';
}

}  // namespace

std::string PieceJson(const SimpleData& data) {
    std::string out = "{\"pos\": ";
    AppendList(out, data.pos, AppendVector);
    out += ", \"colors\": ";
    AppendList(out, data.colors, AppendColor);
    out += ", \"offsetX\": ";
    AppendFloat(out, data.offsetX);
    out += ", \"offsetY\": ";
    AppendFloat(out, data.offsetY);
    out += ", \"fluroscentCombinedData\": ";
    AppendFluorescent(out, data.fluroscentCombinedData);
    out += ", \"hasTransparency\": ";
    out += data.hasTransparency ? "true" : "false";
    out += '}';
    return out;
}

namespace {

// The file's bytes and the piece they hold; on failure the reason on err.
std::optional<std::pair<std::vector<std::uint8_t>, SimpleData>> LoadPiece(const std::string& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << path << ": cannot open the file: " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    // Braces keep this a variable; in parentheses the same two iterators would declare a function.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        err << path << ": cannot read the file\n";
        return std::nullopt;
    }
    Result<SimpleData> read = ReadSimpleDataStream(bytes);
    if (!read.Ok()) {
        err << path << ": " << read.error << '\n';
        return std::nullopt;
    }
    // The bytes go along with the piece because the benchmark reads from the one and writes from
    // the other.
    return std::pair{std::move(bytes), std::move(read.value)};
}

// The median time of `run` in microseconds, over runs enough to fill a quarter
// second (at least 21, at most 100,000).
template <typename Run>
double MedianMicroseconds(Run run) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    // The floor of 21 runs holds even past the time limit: runs of 100 ms stop after 21, about two
    // seconds, runs of 1 ms after about 250.
    while (times.size() < 21 || (times.size() < 100000 && Clock::now() - start < std::chrono::milliseconds(250))) {
        const Clock::time_point before = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    // Puts the middle element in its sorted place without sorting the rest, which is enough for
    // the median. With an even count it is the upper of the two middle times: index 125 of 250.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int PieceDump(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto piece = LoadPiece(path, err);
    if (!piece) return 1;
    out << PieceJson(piece->second) << '\n';
    return 0;
}

int PieceBench(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto piece = LoadPiece(path, err);
    if (!piece) return 1;
    // Kept so that no run can be left out as unused.
    volatile std::size_t sink = 0;
    // LoadPiece has already read these same bytes without error, so the value is taken without a
    // check, and no file access is timed.
    const double read = MedianMicroseconds([&] { sink = ReadSimpleDataStream(piece->first).value.pos.size(); });
    const double write = MedianMicroseconds([&] { sink = WriteSimpleDataStream(piece->second).value.size(); });
    char text[64];
    std::snprintf(text, sizeof text, "read_us %.1f\nwrite_us %.1f\n", read, write);
    out << text;
    return 0;
}

}  // namespace kivo
