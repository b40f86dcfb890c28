#include "engine/core/log.h"

int main() {
    kivo::Log::Info("Kivo engine started headless; the game's scenes are not built yet.");
    return 0;
}
