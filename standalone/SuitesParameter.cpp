// The parameter suite. Values travel through C varargs: int for integer,
// boolean and choice types, double for double and colour types, char* for
// strings; getters take one pointer per dimension. Every write is logged.
#include "HostState.h"
#include "Suites.h"

#include <cmath>
#include <cstdarg>

namespace vitrel::standalone {

namespace {

template <typename Call>
OfxStatus onParam(const char* member, OfxParamHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  Param* param = Param::from(handle);
  return param ? call(*param) : kOfxStatErrBadHandle;
}

template <typename Call>
OfxStatus onSet(const char* member, OfxParamSetHandle handle, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  ParamSet* set = ParamSet::from(handle);
  return set ? call(*set) : kOfxStatErrBadHandle;
}

double currentTimeOf(const Param& param) { return param.owner() ? param.owner()->currentTime() : 0; }

OfxStatus readValue(const Param& param, double time, va_list args) {
  if (param.isString()) {
    char** out = va_arg(args, char**);
    if (!out) return kOfxStatErrBadHandle;
    *out = const_cast<char*>(param.textPointerAt(time));
    return kOfxStatOK;
  }
  if (param.dimensions() == 0) return kOfxStatErrUnsupported;
  std::vector<double> values = param.valueAt(time);
  for (double v : values) {
    if (param.isInteger()) {
      int* out = va_arg(args, int*);
      if (!out) return kOfxStatErrBadHandle;
      *out = std::isfinite(v) ? static_cast<int>(v) : 0;
    } else {
      double* out = va_arg(args, double*);
      if (!out) return kOfxStatErrBadHandle;
      *out = v;
    }
  }
  return kOfxStatOK;
}

struct Written {
  std::vector<double> values;
  std::string text;
};

OfxStatus takeValue(const Param& param, va_list args, Written* written) {
  if (param.isString()) {
    const char* text = va_arg(args, const char*);
    written->text = text ? text : "";
    return kOfxStatOK;
  }
  if (param.dimensions() == 0) return kOfxStatErrUnsupported;
  for (int i = 0; i < param.dimensions(); ++i)
    written->values.push_back(param.isInteger() ? va_arg(args, int) : va_arg(args, double));
  return kOfxStatOK;
}

void logWrite(Param& param, const char* call, double time, const Written& written, bool keyed) {
  if (!param.owner()) return;
  ParamWrite w;
  w.name = param.name();
  w.call = call;
  w.time = time;
  w.values = written.values;
  w.text = written.text;
  w.keyed = keyed;
  param.owner()->record(std::move(w));
}

OfxStatus paramDefine(OfxParamSetHandle paramSet, const char* type, const char* name, OfxPropertySetHandle* props) {
  return onSet("paramDefine", paramSet, [&](ParamSet& set) {
    Param* param = nullptr;
    OfxStatus status = set.define(type, name, &param);
    if (status == kOfxStatOK && props) *props = param->properties().handle();
    return status;
  });
}

OfxStatus paramGetHandle(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* handle,
                         OfxPropertySetHandle* props) {
  return onSet("paramGetHandle", paramSet, [&](ParamSet& set) {
    Param* param = name ? set.find(name) : nullptr;
    if (!param) return kOfxStatErrUnknown;
    if (handle) *handle = param->handle();
    if (props) *props = param->properties().handle();
    return kOfxStatOK;
  });
}

OfxStatus paramSetGetPropertySet(OfxParamSetHandle paramSet, OfxPropertySetHandle* props) {
  return onSet("paramSetGetPropertySet", paramSet, [&](ParamSet& set) {
    if (!props) return kOfxStatErrBadHandle;
    *props = set.properties().handle();
    return kOfxStatOK;
  });
}

OfxStatus paramGetPropertySet(OfxParamHandle handle, OfxPropertySetHandle* props) {
  return onParam("paramGetPropertySet", handle, [&](Param& param) {
    if (!props) return kOfxStatErrBadHandle;
    *props = param.properties().handle();
    return kOfxStatOK;
  });
}

OfxStatus paramGetValue(OfxParamHandle handle, ...) {
  va_list args;
  va_start(args, handle);
  OfxStatus status = onParam("paramGetValue", handle,
                             [&](Param& param) { return readValue(param, currentTimeOf(param), args); });
  va_end(args);
  return status;
}

OfxStatus paramGetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
  va_list args;
  va_start(args, time);
  OfxStatus status = onParam("paramGetValueAtTime", handle, [&](Param& param) { return readValue(param, time, args); });
  va_end(args);
  return status;
}

bool isDoubleValued(const Param& param) { return !param.isString() && !param.isInteger() && param.dimensions() > 0; }

OfxStatus paramGetDerivative(OfxParamHandle handle, OfxTime time, ...) {
  va_list args;
  va_start(args, time);
  OfxStatus status = onParam("paramGetDerivative", handle, [&](Param& param) {
    if (!isDoubleValued(param)) return kOfxStatErrUnsupported;
    // Piecewise linear curves: the slope of the segment just after time.
    const double h = 1e-4;
    std::vector<double> a = param.valueAt(time), b = param.valueAt(time + h);
    for (std::size_t i = 0; i < a.size(); ++i) {
      double* out = va_arg(args, double*);
      if (!out) return kOfxStatErrBadHandle;
      *out = (b[i] - a[i]) / h;
    }
    return kOfxStatOK;
  });
  va_end(args);
  return status;
}

OfxStatus paramGetIntegral(OfxParamHandle handle, OfxTime time1, OfxTime time2, ...) {
  va_list args;
  va_start(args, time2);
  OfxStatus status = onParam("paramGetIntegral", handle, [&](Param& param) {
    if (!isDoubleValued(param)) return kOfxStatErrUnsupported;
    // Exact for piecewise linear curves: trapezoids between the keys.
    double lo = std::fmin(time1, time2), hi = std::fmax(time1, time2);
    std::vector<double> breaks{lo};
    for (const ParamKey& key : param.keys())
      if (key.time > lo && key.time < hi) breaks.push_back(key.time);
    breaks.push_back(hi);
    std::vector<double> sum(static_cast<std::size_t>(param.dimensions()), 0.0);
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
      std::vector<double> a = param.valueAt(breaks[k]), b = param.valueAt(breaks[k + 1]);
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += 0.5 * (a[i] + b[i]) * (breaks[k + 1] - breaks[k]);
    }
    double sign = time2 >= time1 ? 1.0 : -1.0;
    for (double s : sum) {
      double* out = va_arg(args, double*);
      if (!out) return kOfxStatErrBadHandle;
      *out = sign * s;
    }
    return kOfxStatOK;
  });
  va_end(args);
  return status;
}

OfxStatus paramSetValue(OfxParamHandle handle, ...) {
  va_list args;
  va_start(args, handle);
  OfxStatus status = onParam("paramSetValue", handle, [&](Param& param) {
    Written written;
    if (OfxStatus s = takeValue(param, args, &written)) return s;
    double now = currentTimeOf(param);
    // A parameter with keys takes the value as a key at the current time.
    bool keyed = param.keyCount() > 0;
    if (keyed) {
      if (OfxStatus s = param.setKey(now, written.values, written.text)) return s;
    } else {
      param.setConstant(written.values, written.text);
    }
    logWrite(param, "paramSetValue", now, written, keyed);
    return kOfxStatOK;
  });
  va_end(args);
  return status;
}

OfxStatus paramSetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
  va_list args;
  va_start(args, time);
  OfxStatus status = onParam("paramSetValueAtTime", handle, [&](Param& param) {
    Written written;
    if (OfxStatus s = takeValue(param, args, &written)) return s;
    if (OfxStatus s = param.setKey(time, written.values, written.text)) return s;
    logWrite(param, "paramSetValueAtTime", time, written, true);
    return kOfxStatOK;
  });
  va_end(args);
  return status;
}

OfxStatus paramGetNumKeys(OfxParamHandle handle, unsigned int* count) {
  return onParam("paramGetNumKeys", handle, [&](Param& param) {
    if (!count) return kOfxStatErrBadHandle;
    *count = param.keyCount();
    return kOfxStatOK;
  });
}

OfxStatus paramGetKeyTime(OfxParamHandle handle, unsigned int nth, OfxTime* time) {
  return onParam("paramGetKeyTime", handle, [&](Param& param) {
    if (!time) return kOfxStatErrBadHandle;
    return param.keyTime(nth, time);
  });
}

OfxStatus paramGetKeyIndex(OfxParamHandle handle, OfxTime time, int direction, int* index) {
  return onParam("paramGetKeyIndex", handle, [&](Param& param) {
    if (!index) return kOfxStatErrBadHandle;
    return param.keyIndex(time, direction, index);
  });
}

OfxStatus paramDeleteKey(OfxParamHandle handle, OfxTime time) {
  return onParam("paramDeleteKey", handle, [&](Param& param) {
    if (OfxStatus s = param.deleteKey(time)) return s;
    logWrite(param, "paramDeleteKey", time, {}, true);
    return kOfxStatOK;
  });
}

OfxStatus paramDeleteAllKeys(OfxParamHandle handle) {
  return onParam("paramDeleteAllKeys", handle, [&](Param& param) {
    bool hadKeys = param.keyCount() > 0;
    param.deleteAllKeys();
    logWrite(param, "paramDeleteAllKeys", currentTimeOf(param), {}, hadKeys);
    return kOfxStatOK;
  });
}

OfxStatus paramCopy(OfxParamHandle to, OfxParamHandle from, OfxTime offset, const OfxRangeD* range) {
  return onParam("paramCopy", to, [&](Param& target) {
    Param* source = Param::from(from);
    if (!source) return kOfxStatErrBadHandle;
    if (OfxStatus s = target.copyFrom(*source, offset, range)) return s;
    Written written{target.valueAt(currentTimeOf(target)), target.textAt(currentTimeOf(target))};
    logWrite(target, "paramCopy", offset, written, target.keyCount() > 0);
    return kOfxStatOK;
  });
}

OfxStatus paramEditBegin(OfxParamSetHandle paramSet, const char* label) {
  return onSet("paramEditBegin", paramSet, [&](ParamSet& set) { return set.beginEdit(label); });
}

OfxStatus paramEditEnd(OfxParamSetHandle paramSet) {
  return onSet("paramEditEnd", paramSet, [&](ParamSet& set) { return set.endEdit(); });
}

const OfxParameterSuiteV1 suite = {
    paramDefine,     paramGetHandle,      paramSetGetPropertySet, paramGetPropertySet, paramGetValue,
    paramGetValueAtTime, paramGetDerivative, paramGetIntegral,    paramSetValue,       paramSetValueAtTime,
    paramGetNumKeys, paramGetKeyTime,     paramGetKeyIndex,       paramDeleteKey,      paramDeleteAllKeys,
    paramCopy,       paramEditBegin,      paramEditEnd,
};

}  // namespace

const OfxParameterSuiteV1* parameterSuite() { return &suite; }

}  // namespace vitrel::standalone
