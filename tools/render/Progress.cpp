#include "render/Progress.h"

#include <cstdio>
#include <unistd.h>

namespace vitrel::tool {
namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(400); // short frames stay silent
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

} // namespace

Progress::Progress(std::string label, long total, bool enabled)
    : label_(std::move(label)), total_(total > 0 ? total : 1), enabled_(enabled && ::isatty(2)),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

Progress::~Progress() { finish(); }

void Progress::advance(long amount) {
    long done = done_.fetch_add(amount) + amount;
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - start_ < kQuietStart) return;
    std::unique_lock<std::mutex> lock(drawLock_, std::try_to_lock);
    if (!lock.owns_lock() || now - lastDraw_ < kRedrawEvery) return;
    lastDraw_ = now;
    draw(done);
}

void Progress::draw(long done) {
    if (done > total_) done = total_;
    const int width = 32;
    int filled = static_cast<int>(width * done / total_);
    char bar[width + 1];
    for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
    bar[width] = 0;
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar, static_cast<int>(100 * done / total_));
    std::fflush(stderr);
    shown_ = true;
}

void Progress::finish() {
    std::lock_guard<std::mutex> lock(drawLock_);
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }
}

} // namespace vitrel::tool
