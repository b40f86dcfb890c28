#pragma once

#include <string>

namespace kivo {

// Opens a file with the desktop's viewer (xdg-open). Off until the app turns it on for a
// window, so that headless runs and tests never start a viewer.
namespace DocumentViewer {
void SetEnabled(bool enabled);
bool IsEnabled();

// Starts the viewer on the file and returns at once; the viewer runs on its own, detached from
// the game. False, logged, when it is off or no viewer can be started.
bool Open(const std::string& path);
}  // namespace DocumentViewer

}  // namespace kivo
