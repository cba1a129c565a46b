// A progress line on stderr: shown for sequences and for frames that take
// longer than a moment, and only when stderr is a terminal.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace vitrel::tool {

class Progress {
public:
    Progress(std::string label, long total, bool enabled);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Thread-safe; called from render worker threads.
    void advance(long amount);
    void finish();

private:
    void draw(long done);

    std::string label_;
    long total_;
    bool enabled_;
    std::atomic<long> done_{0};
    std::mutex drawLock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool shown_ = false;
};

} // namespace vitrel::tool
