// Errors in host actions travel as a Status exception carrying the OpenFX
// status code; only the entry points turn it back into a return code.
#pragma once

#include <cstdio>
#include <exception>
#include <new>

#include "OfxTypes.h"

namespace vitrel::host {

struct Status {
  explicit Status(OfxStatus c) : code(c) {}
  OfxStatus code;
};

// Throws Status(status) for any non-zero status.
inline void check(OfxStatus status) {
  if (status != 0) throw Status(status);
}

// Runs body and turns whatever it throws into a status, so that no exception
// leaves the module: Status gives its code, out of memory 8, another standard
// exception 1 after one line "<who>: <message>" on stderr, anything else 1.
template <typename Body>
OfxStatus exceptionBoundary(const char* who, Body&& body) noexcept {
  try {
    return body();
  } catch (const Status& s) {
    return s.code;
  } catch (const std::bad_alloc&) {
    return 8;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", who, e.what());
    return 1;
  } catch (...) {
    return 1;
  }
}

}  // namespace vitrel::host
