// EffectInstance: parameters by name, as a user edits them in a host. These
// edits are not part of the plug-in's write log.
#include "Host.h"

#include "HostState.h"

#include <cmath>
#include <limits>

namespace vitrel::standalone {

Param* EffectInstance::param(const std::string& name) const { return effect_->params.find(name); }
bool EffectInstance::hasParam(const std::string& name) const { return param(name) != nullptr; }

OfxStatus EffectInstance::setValue(const std::string& name, const std::vector<double>& values) {
  Param* p = param(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->isString() || values.size() != static_cast<std::size_t>(p->dimensions())) return kOfxStatErrValue;
  std::vector<double> stored = values;
  if (p->isInteger())
    for (double& v : stored) v = std::round(v);
  // Like a user edit: a parameter with keys gets a key at the current time.
  if (p->keyCount() > 0) return p->setKey(effect_->params.currentTime(), stored, "");
  p->setConstant(stored, "");
  return kOfxStatOK;
}

OfxStatus EffectInstance::setValue(const std::string& name, double value) {
  return setValue(name, std::vector<double>{value});
}

OfxStatus EffectInstance::setText(const std::string& name, const std::string& text) {
  Param* p = param(name);
  if (!p) return kOfxStatErrUnknown;
  if (!p->isString()) return kOfxStatErrValue;
  if (p->keyCount() > 0) return p->setKey(effect_->params.currentTime(), {}, text);
  p->setConstant({}, text);
  return kOfxStatOK;
}

OfxStatus EffectInstance::setKey(const std::string& name, double time, const std::vector<double>& values) {
  Param* p = param(name);
  if (!p) return kOfxStatErrUnknown;
  if (p->isString() || values.size() != static_cast<std::size_t>(p->dimensions())) return kOfxStatErrValue;
  std::vector<double> stored = values;
  if (p->isInteger())
    for (double& v : stored) v = std::round(v);
  return p->setKey(time, stored, "");
}

OfxStatus EffectInstance::setKey(const std::string& name, double time, double value) {
  return setKey(name, time, std::vector<double>{value});
}

OfxStatus EffectInstance::setTextKey(const std::string& name, double time, const std::string& text) {
  Param* p = param(name);
  if (!p) return kOfxStatErrUnknown;
  if (!p->isString()) return kOfxStatErrValue;
  return p->setKey(time, {}, text);
}

OfxStatus EffectInstance::deleteKey(const std::string& name, double time) {
  Param* p = param(name);
  return p ? p->deleteKey(time) : kOfxStatErrUnknown;
}

OfxStatus EffectInstance::deleteAllKeys(const std::string& name) {
  Param* p = param(name);
  if (!p) return kOfxStatErrUnknown;
  p->deleteAllKeys();
  return kOfxStatOK;
}

std::vector<double> EffectInstance::values(const std::string& name, double time) const {
  Param* p = param(name);
  return p ? p->valueAt(time) : std::vector<double>{};
}

double EffectInstance::value(const std::string& name, double time) const {
  std::vector<double> v = values(name, time);
  return v.empty() ? std::numeric_limits<double>::quiet_NaN() : v[0];
}

int EffectInstance::integer(const std::string& name, double time) const {
  double v = value(name, time);
  return std::isfinite(v) ? static_cast<int>(v) : 0;
}

std::string EffectInstance::text(const std::string& name, double time) const {
  Param* p = param(name);
  return p ? p->textAt(time) : std::string{};
}

std::vector<double> EffectInstance::keyTimes(const std::string& name) const {
  std::vector<double> times;
  if (Param* p = param(name))
    for (const ParamKey& key : p->keys()) times.push_back(key.time);
  return times;
}

void EffectInstance::setCurrentTime(double time) { effect_->params.setCurrentTime(time); }
std::vector<ParamWrite> EffectInstance::writes() const { return effect_->params.writes(); }
std::vector<EditBracket> EffectInstance::brackets() const { return effect_->params.brackets(); }
int EffectInstance::openBrackets() const { return effect_->params.openBrackets(); }
void EffectInstance::clearWriteLog() { effect_->params.clearLog(); }

}  // namespace vitrel::standalone
