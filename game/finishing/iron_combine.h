#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"
#include "game/finishing/simple_data.h"

namespace kivo {

// The ironing of the builder's board, on the builder's controller object. Board loading hands
// it the board's back plate and the pattern outline.
class IronCombine : public Behaviour {
public:
    // The pegboard's back plate, once it is placed.
    Ref<GameObject> boardObj;
    // The pattern outline over the board; none for a free pegboard until it is set.
    Ref<GameObject> outlineObj;
    // The result of the last validation that compared; a skipped check leaves it.
    bool patternValidation = false;
    // The placed beads' meshes, index for index with the bead objects; refreshed before Validation.
    std::vector<Ref<MeshFilter>> pearlMeshFilters;

    // True for a free board and a grayscale pattern; otherwise whether the board matches the
    // pattern, with the errors marked.
    bool Validation();

    // The piece folder, opened (and cleared of unfinished writes) by the first save.
    std::string pearlSavePath;
    // The full name of the last piece written; empty when the write failed.
    std::string fileName;
    SimpleData simpleData;
    // The board was turned before the bead positions were taken.
    bool ironRotation = false;

    // Collects the placed beads into simpleData, the board turned as the piece is shown, and
    // writes them as a new piece file; false, with the reason logged, when nothing was written.
    bool SimpleSerialization();
    bool HaveFlurouscentBeadsOnPegBoard() const;
};

}  // namespace kivo
