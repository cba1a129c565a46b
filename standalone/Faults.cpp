#include "Faults.h"

namespace vitrel::standalone {

void Faults::add(const Fault& fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_.push_back({fault, 0});
}

void Faults::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_.clear();
}

void Faults::removeSuite(const std::string& suite) {
  std::lock_guard<std::mutex> lock(mutex_);
  removedSuites_.insert(suite);
}

void Faults::restoreSuite(const std::string& suite) {
  std::lock_guard<std::mutex> lock(mutex_);
  removedSuites_.erase(suite);
}

bool Faults::suiteRemoved(const std::string& suite) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return removedSuites_.count(suite) != 0;
}

OfxStatus Faults::use(const char* call) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_[call];
  OfxStatus result = kOfxStatOK;
  for (Armed& armed : armed_) {
    if (armed.fault.call != call) continue;
    int use = ++armed.seen;
    bool fires = use == armed.fault.nth || (armed.fault.andAfter && use > armed.fault.nth);
    if (fires && result == kOfxStatOK) result = armed.fault.status;
  }
  return result;
}

int Faults::count(const std::string& call) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(call);
  return it == counts_.end() ? 0 : it->second;
}

void Faults::resetCounts() {
  std::lock_guard<std::mutex> lock(mutex_);
  counts_.clear();
}

}  // namespace vitrel::standalone
