#include "render/FramePatterns.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace vitrel::tool {

std::optional<FrameRange> parseFrameRange(const std::string& text) {
    static const std::regex form(R"(^\s*(-?\d{1,9})\s*(?:-\s*(-?\d{1,9})\s*)?$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    FrameRange r;
    r.first = std::atoi(m[1].str().c_str());
    r.last = m[2].matched ? std::atoi(m[2].str().c_str()) : r.first;
    if (r.last < r.first) return std::nullopt;
    return r;
}

bool hasFramePattern(const std::string& name) { return name.find('#') != std::string::npos; }

std::string expandFramePattern(const std::string& name, int frame) {
    size_t start = name.find('#');
    if (start == std::string::npos) return name;
    size_t end = name.find_first_not_of('#', start);
    if (end == std::string::npos) end = name.size();
    int width = static_cast<int>(end - start);
    char digits[32];
    if (frame < 0)
        std::snprintf(digits, sizeof digits, "-%0*d", width, -frame);
    else
        std::snprintf(digits, sizeof digits, "%0*d", width, frame);
    return name.substr(0, start) + digits + name.substr(end);
}

} // namespace vitrel::tool
