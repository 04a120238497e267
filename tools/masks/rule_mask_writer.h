#pragma once
// Rule masks: 8-bit bitmap files (file header, information header, grey palette,
// rows bottom up padded to four bytes) whose pixel values order a rule transition.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// values: w x h mask values, rows from the top.
std::vector<uint8_t> WriteRuleMask(int32_t w, int32_t h, const std::vector<uint8_t>& values);

// The same with the header's sizes written as given, for the reader's refusals.
std::vector<uint8_t> WriteRuleMaskHeader(int32_t headerW, int32_t headerH, int32_t w, int32_t h,
                                         const std::vector<uint8_t>& values);

// A w x h mask of a named pattern: "horizontal" (0 at the left to 255 at the right),
// "vertical", "radial" (255 at the centre) or "diagonal". Nullopt for another name.
std::optional<std::vector<uint8_t>> RuleMaskPattern(const std::string& kind, int32_t w, int32_t h);

}  // namespace tools
