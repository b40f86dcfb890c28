#pragma once

namespace kivo {

enum class BusyIndicatorStyle { DontShow, Small, Large };

// The platform's "please wait" spinner of the current world. Headless it is only state;
// the renderer draws it over everything while it runs in a style that shows.
namespace BusyIndicator {
// DontShow until the game picks a style.
BusyIndicatorStyle style();
void SetStyle(BusyIndicatorStyle style);

// A switch, not a count: one Stop ends any number of Starts.
void Start();
void Stop();
bool isRunning();
}  // namespace BusyIndicator

}  // namespace kivo
