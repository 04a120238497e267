#pragma once
#include <cstdint>
#include <functional>

namespace platform {
class Host;
}

// Main-loop bookkeeping while a frame animation plays.
extern uint8_t theAnimToggle;
extern uint32_t theLastTickTime;
extern uint32_t theLastStepTime;
// Set when the engine stopped; every later pass does nothing.
extern bool theQuitRequested;

// Runs the frame tick when more than 17 ms have passed; true when it ran.
bool RunFrameTickIfDue(uint32_t now);

// Delivers the host's events and runs idle passes until the main window is
// gone. beforePass runs before each pass (the headless run's time limit).
void RunMainLoop(platform::Host& host, const std::function<void()>& beforePass = {});
