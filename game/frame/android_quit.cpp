/*
 * Polls the back key on each update and quits the application on a press.
 */
#include "game/frame/android_quit.h"

#include "engine/device/application.h"
#include "engine/input/input_system.h"

namespace kivo {

void AndroidQuit::Update() {
    if (Input::GetBackKeyDown()) Application::Quit();
}

}  // namespace kivo
