#pragma once

#include "game/frame/singleton.h"

namespace kivo {

// Quits on any back-key press in a scene that carries it; scenes where quitting would lose
// a child's work do not.
class AndroidQuit : public Singleton<AndroidQuit> {
protected:
    void Update() override;
};

}  // namespace kivo
