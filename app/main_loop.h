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

// What the main loop carries from one pass to the next.
struct MainLoopState {
    // Passes since the last event, as the idle pass counts them.
    long idleCount = 0;
    // How long the loop may wait for an event before the next pass; 0 goes on at once.
    int waitMs = 0;
};

// The first step of a pass: delivers the host's pending events to the main
// window. False when the window is gone.
bool DeliverEvents(platform::Host& host, MainLoopState& state);
// One pass of the main loop: the host's events, beforePass (when given), then
// the idle pass; state.waitMs says how long the loop may then wait. False,
// with nothing run, once the main window is gone.
bool RunOnePass(platform::Host& host, MainLoopState& state, const std::function<void()>& beforePass = {});
// Waits up to state.waitMs for an event and delivers it.
void WaitAfterPass(platform::Host& host, MainLoopState& state);

// Runs passes until the main window is gone. beforePass runs before each
// idle pass (a test's or a benchmark's look at every pass).
void RunMainLoop(platform::Host& host, const std::function<void()>& beforePass = {});
