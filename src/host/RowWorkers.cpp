#include "host/RowWorkers.h"

#include <algorithm>
#include <cstddef>

#include "host/Suites.h"
#include "render/Pixel.h"

namespace vitrel::host {

namespace {

unsigned int processorCount() {
  if (!threads || !threads->multiThreadNumCPUs) return 1;
  unsigned int n = 1;
  threads->multiThreadNumCPUs(&n);  // a failed query keeps the single thread
  return n == 0 ? 1 : n;
}

}  // namespace

void Task::rows(unsigned int index, unsigned int count, void* argument) {
  const Task& task = *static_cast<const Task*>(argument);
  const Layout& l = task.layout;
  if (count == 0) count = 1;
  for (long long y = static_cast<long long>(l.windowY1) + index; y < l.windowY2; y += count) {
    if (fx->abort(task.effect) != 0) return;
    float4* row = task.output + static_cast<std::ptrdiff_t>(y - l.outputY) * l.outputStride;
    for (int x = l.windowX1; x < l.windowX2; ++x)
      row[x - l.outputX] = pixel(task.source, l, *task.optics, x, static_cast<int>(y), task.pyramid);
  }
}

void runRows(Task& task) {
  const long long height = static_cast<long long>(task.layout.windowY2) - task.layout.windowY1;
  const unsigned int count =
      static_cast<unsigned int>(std::min<long long>(height, static_cast<long long>(processorCount())));
  if (threads && threads->multiThread && count >= 2 &&
      threads->multiThread(&Task::rows, count, &task) == kOfxStatOK)
    return;
  // No threads, or the host could not run them: this thread covers every row.
  Task::rows(0, 1, &task);
}

}  // namespace vitrel::host
