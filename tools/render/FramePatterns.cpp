#include "render/FramePatterns.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>

namespace vitrel::tool {

namespace {

// A whole number of at most nine digits, optionally negative, at text[at];
// advances at past it and any spaces after it.
bool readFrame(const std::string& text, size_t& at, int* value) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t start = at;
    if (at < text.size() && text[at] == '-') ++at;
    size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == digits || at - digits > 9) return false;
    *value = std::atoi(text.substr(start, at - start).c_str());
    while (at < text.size() && text[at] == ' ') ++at;
    return true;
}

} // namespace

std::optional<FrameRange> parseFrameRange(const std::string& text) {
    FrameRange r;
    size_t at = 0;
    if (!readFrame(text, at, &r.first)) return std::nullopt;
    r.last = r.first;
    if (at < text.size()) {
        if (text[at] != '-') return std::nullopt;
        ++at;
        if (!readFrame(text, at, &r.last) || at != text.size()) return std::nullopt;
    }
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
