#pragma once
// SIGTERM and SIGINT ask the program to close, as the window's close button
// does: the hosts turn a caught signal into a close event, so the program
// leaves through its normal close path and writes its settings back.

namespace platform {

// Installs the handlers (once; later calls do nothing).
void CatchCloseSignals();
// True once for the signals caught since the last call.
bool TakeCloseSignal();

}  // namespace platform
