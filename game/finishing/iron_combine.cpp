#include "game/finishing/iron_combine.h"

#include "game/finishing/pattern_creator.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

bool IronCombine::Validation() {
    if (PublicStaticVars::patternFile.empty() || PublicStaticVars::doGrayScalePattern) return true;
    PatternCreator* pattern = PatternCreator::Instance();
    // Without the pattern there is nothing the board could match.
    patternValidation = pattern != nullptr && pattern->ValidateResult(pearlMeshFilters);
    return patternValidation;
}

}  // namespace kivo
