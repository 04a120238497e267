#pragma once
// The order Windows gave names in its case-blind string comparison, which
// games' own files were sorted by: hyphens and apostrophes count only when
// all else is equal, punctuation sorts before digits and digits before
// letters ("A_1" before "A1"), and letters compare without regard to case.
// Bytes above 0x7F (Shift-JIS) follow the letters in byte order.
#include <string_view>

namespace platform {

// <0, 0 or >0; 0 only for names equal without regard to ASCII case.
int CompareWordOrder(std::string_view a, std::string_view b);

}  // namespace platform
