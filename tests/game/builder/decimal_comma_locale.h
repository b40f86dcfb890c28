#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace kivo {

// Switches the process to a language that writes numbers with a decimal
// comma (the C library and the C++ global locale) while alive.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)), previousGlobal_(std::locale()) {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            std::locale::global(std::locale("de_DE.UTF-8"));
            active_ = *std::localeconv()->decimal_point == ',';
        }
    }
    ~DecimalCommaLocale() {
        std::locale::global(previousGlobal_);
        std::setlocale(LC_ALL, previous_.c_str());
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the machine lacks the locale (scripts/setup.sh generates it).
    bool Active() const { return active_; }

private:
    std::string previous_;
    std::locale previousGlobal_;
    bool active_ = false;
};

}  // namespace kivo
