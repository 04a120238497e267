#pragma once
// The headless host's timed input: one event a line, "MS VERB ARGS", such as
// "500 click 400 300", "900 key RETURN", "1200 rclick", "1500 wheel -120",
// "2000 close". Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct TimedEvent {
    uint32_t atMs = 0;
    HostEvent event;
};

struct InputScript {
    std::vector<TimedEvent> events;   // in time order
    std::string error;                // the first line that did not parse, with its number
};

// Parses the text form; on a bad line, error is set and events holds the lines before it.
InputScript ParseInputScript(const std::string& text);
// A key name (RETURN, ESCAPE, SPACE, CONTROL, SHIFT, LEFT, F1, A, 7 ...) or a decimal code as a virtual-key code.
std::optional<int> KeyCodeOf(const std::string& name);

}  // namespace platform
