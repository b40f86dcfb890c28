#pragma once

#include <string>

#include "game/frame/singleton.h"

namespace kivo {

// The scene changes that buttons, taps and game logic ask for: each writes the next scene's
// inputs into PublicStaticVars, switches multi-touch input, plays the transition sound,
// changes music or ambience, and has the scene loader load. One per scene that navigates.
class UINavigation : public Singleton<UINavigation> {
public:
    void GoToScene(const std::string& scene);
    void GoToIsland(std::string island);
    void GoToMainMenuAndPlayMenuMusic();
    // A free pegboard by its file name, ".svg" included.
    void GoToBuilder(const std::string& pegBoard);
    // A pattern by its name; the island stays the one the pattern came from.
    void GoToPatternBuilder(const std::string& patternFile);
    void GoToGrayscaleBuilder(const std::string& patternFile);

private:
    void OpenPattern(const std::string& patternFile, bool grayScale);
};

}  // namespace kivo
