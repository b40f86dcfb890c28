#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kivo {

// Why bead input is off.
enum class InputOffReason : std::uint8_t {
    landing,         // the board is still dropping into view
    navigation,      // zoom and pan have the touches
    controlPressed,  // a control over the board is held down
    ironing,         // the iron is out or the piece is being finished
    patternExport,   // the creator is taking the board's pictures
    dialog,          // a dialog is shown over the board
};

// The one switch of bead input: every part that needs the board left alone takes its reason and
// gives it back when done, so that no part can switch input on under another's feet. Input is on
// while no reason is held. A reason counts its holders (two controls may be pressed at once).
class BeadInputGate {
public:
    // The board starts out landing.
    BeadInputGate() { Take(InputOffReason::landing); }

    void Take(InputOffReason reason) { ++holders_[Index(reason)]; }
    // Giving back more than was taken changes nothing.
    void GiveBack(InputOffReason reason) {
        std::uint16_t& count = holders_[Index(reason)];
        if (count > 0) --count;
    }
    bool Holds(InputOffReason reason) const { return holders_[Index(reason)] > 0; }
    bool IsOpen() const {
        for (const std::uint16_t count : holders_) {
            if (count > 0) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kReasons = 6;
    static std::size_t Index(InputOffReason reason) { return static_cast<std::size_t>(reason); }

    std::array<std::uint16_t, kReasons> holders_{};
};

}  // namespace kivo
