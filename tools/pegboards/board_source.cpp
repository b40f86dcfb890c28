/*
 * Reads the text of a board description into a BoardSource, or into a message naming the first
 * thing wrong with it. ParseBoardSource cuts the text into lines, drops '#' comments and hands the
 * words to Parser: settings first, then, after a line holding just "mask", mask rows to the end of
 * the text. Parser keeps the first error, which stops the loop, and Finish checks what no single
 * line can show, such as a missing key.
 */
#include "tools/pegboards/board_source.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

namespace kivo {
namespace {

constexpr int kLargestBoard = 101;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// The whole word must be the number: "12x" is refused because parsing stops before its end, and a
// value too large for int is an error too. Both bounds are inclusive.
std::optional<int> Integer(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<float> Number(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so finiteness is tested separately.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

class Parser {
public:
    explicit Parser(std::string_view name) { board_.name = std::string(name); }

    void Setting(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        const std::size_t values = words.size() - 1;
        // Recorded before the key is recognised, so Complete can tell which settings were given
        // and a repeated one fails instead of replacing the first.
        if (!seen_.insert(key).second) return Fail(key + " is given twice");
        if (key == "shape" && values == 1) return Shape(words[1]);
        if (key == "form" && values == 1) return Form(words[1]);
        if (key == "across" && values == 1) return Across(words[1]);
        if (key == "color" && (values == 3 || values == 4)) return Color(words);
        if (key == "plateRot" && values == 3) return PlateRot(words);
        // Reached by an unknown key and also by a known one with the wrong number of values:
        // "color 1 2" is reported as "color" with 2 values.
        Fail("\"" + key + "\" with " + std::to_string(values) + " values is not a board setting");
    }

    // The first row sets the width all later ones must match, so MaskPegs can index each row by
    // the same columns.
    void MaskRow(const std::vector<std::string>& words) {
        const std::string& row = words[0];
        if (words.size() != 1 || row.find_first_not_of("O.") != std::string::npos) {
            Fail("a mask row is one word of 'O' (a peg) and '.'");
        } else if (!board_.mask.empty() && row.size() != board_.mask.front().size()) {
            Fail("every mask row has the width of the first");
        } else {
            board_.mask.push_back(row);
        }
    }

    // Call once, after the last line: success moves the board out of the parser.
    Result<BoardSource> Finish() {
        if (error_.empty()) Complete();
        if (!error_.empty()) return Result<BoardSource>::Failure(board_.name + ".board: " + error_);
        return Result<BoardSource>::Success(std::move(board_));
    }

    void SetLine(std::size_t number) { line_ = number; }
    bool Failed() const { return !error_.empty(); }

private:
    void Fail(const std::string& message) {
        if (error_.empty()) error_ = (line_ > 0 ? "line " + std::to_string(line_) + ": " : "") + message;
    }

    void Shape(const std::string& value) {
        if (value == "square") board_.shape = BoardShape::Square;
        else if (value == "disc") board_.shape = BoardShape::Disc;
        else if (value == "hexagon") board_.shape = BoardShape::Hexagon;
        else if (value == "mask") board_.shape = BoardShape::Mask;
        else Fail("shape is square, disc, hexagon or mask");
    }

    void Form(const std::string& value) {
        if (value == "circle") board_.form = PegForm::Circle;
        else if (value == "legacy") board_.form = PegForm::LegacyPath;
        else Fail("form is circle or legacy");
    }

    void Across(const std::string& value) {
        const auto across = Integer(value, 1, kLargestBoard);
        if (!across) return Fail("across is a whole number from 1 to " + std::to_string(kLargestBoard));
        board_.across = *across;
    }

    void Color(const std::vector<std::string>& words) {
        // Alpha starts at 255, so three values give an opaque colour; words[0] is the key, hence
        // the shift by one below.
        std::uint8_t channels[4] = {0, 0, 0, 255};
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto channel = Integer(words[i], 0, 255);
            if (!channel) return Fail("a color channel is a whole number from 0 to 255");
            channels[i - 1] = static_cast<std::uint8_t>(*channel);
        }
        board_.color = {channels[0], channels[1], channels[2], channels[3]};
    }

    // The plate outline is flat in the plate's own xy plane, so the plate may turn about z only.
    void PlateRot(const std::vector<std::string>& words) {
        const auto x = Number(words[1]);
        const auto y = Number(words[2]);
        const auto z = Number(words[3]);
        if (!x || !y || !z) return Fail("plateRot is three numbers (degrees)");
        if (*x != 0.0f || *y != 0.0f) return Fail("plateRot turns the plate about z only: x and y are 0");
        board_.plateRot = {*x, *y, *z};
    }

    // All five keys are required whatever the shape, across on a mask board included. If several
    // are missing, the first in the list below is the one reported.
    void Complete() {
        line_ = 0;
        for (const char* key : {"shape", "across", "form", "color", "plateRot"}) {
            if (!seen_.contains(key)) Fail(std::string(key) + " is missing");
        }
        const bool isMask = board_.shape == BoardShape::Mask;
        if (isMask && board_.mask.empty()) Fail("a mask board needs its mask rows after a line \"mask\"");
        if (!isMask && !board_.mask.empty()) Fail("only a mask board has mask rows");
    }

    BoardSource board_;
    std::set<std::string> seen_;
    std::string error_;
    std::size_t line_ = 0;
};

}  // namespace

Result<BoardSource> ParseBoardSource(std::string_view name, std::string_view text) {
    Parser parser(name);
    bool inMask = false;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size() && !parser.Failed()) {
        // With no further newline, end is the text's size, so a last line lacking one is still
        // read; start then passes the size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        parser.SetLine(++number);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (inMask) {
            parser.MaskRow(words);
        } else if (words.size() == 1 && words[0] == "mask") {
            inMask = true;
        } else {
            parser.Setting(words);
        }
    }
    return parser.Finish();
}

}  // namespace kivo
