#pragma once

namespace kivo {

// The running game as the platform sees it; settings belong to the current world.
namespace Application {
// Frames per second the app loop aims for; -1 (the default) leaves it to the platform,
// which in a window means the display's refresh.
int targetFrameRate();
// 0 or less goes back to the platform's default.
void SetTargetFrameRate(int framesPerSecond);

// Asks the app loop to end after the current frame; nothing stops at once.
void Quit();
bool isQuitRequested();
}  // namespace Application

}  // namespace kivo
