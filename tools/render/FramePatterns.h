// Frame numbers in file names: "out.####.exr" holds a zero-padded frame
// number in place of its run of '#'; "A-B" and "A" name frame ranges.
#pragma once

#include <optional>
#include <string>

namespace vitrel::tool {

struct FrameRange {
    int first = 0;
    int last = 0;
};

// "12" or "1-48"; nullopt when the text is not a range with first <= last.
std::optional<FrameRange> parseFrameRange(const std::string& text);

bool hasFramePattern(const std::string& name);

// Replaces the first run of '#' with the frame number padded to the run's
// length (a negative frame keeps its sign in front of the padding).
std::string expandFramePattern(const std::string& name, int frame);

} // namespace vitrel::tool
