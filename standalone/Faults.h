// Fault injection and call counting for every suite function the host
// offers. A call is named by its suite member ("paramDefine", "propSetString",
// "clipGetImage", "multiThread", ...). Thread-safe.
#pragma once

#include "Ofx.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vitrel::standalone {

struct Fault {
  std::string call;          // suite member name
  OfxStatus status = kOfxStatFailed;
  int nth = 1;               // the first failing use, counted from when the fault is added
  bool andAfter = false;     // also fail every later use
};

class Faults {
 public:
  void add(const Fault& fault);
  void clear();  // removes the faults, keeps the counts
  // Suites named here are not offered by fetchSuite ("OfxMultiThreadSuite", ...).
  void removeSuite(const std::string& suite);
  void restoreSuite(const std::string& suite);
  bool suiteRemoved(const std::string& suite) const;

  // Counts one use of call and returns the injected status, or kOfxStatOK.
  OfxStatus use(const char* call);
  int count(const std::string& call) const;  // uses since the host started
  void resetCounts();

 private:
  struct Armed {
    Fault fault;
    int seen = 0;
  };
  mutable std::mutex mutex_;
  std::vector<Armed> armed_;
  std::map<std::string, int> counts_;
  std::set<std::string> removedSuites_;
};

}  // namespace vitrel::standalone
