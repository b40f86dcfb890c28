#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"

namespace kivo {

struct PaletteColour {
    std::string name;
    Color32 color;
    bool fluorescent = false;
};

// The bead colours that motifs and pack lists name, in the order the builder's palette offers
// them. Its source, content/motifs/palette.colors, has one colour a line:
//   name red green blue [alpha] [fluorescent]
class BeadPalette {
public:
    static constexpr int kNone = -1;

    static Result<BeadPalette> Parse(std::string_view text);

    // The colour's index, or kNone.
    int Find(std::string_view name) const;
    const PaletteColour& operator[](int index) const { return colours_[static_cast<std::size_t>(index)]; }
    int size() const { return static_cast<int>(colours_.size()); }

private:
    std::vector<PaletteColour> colours_;
};

}  // namespace kivo
