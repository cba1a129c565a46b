#include "Params.h"

#include <algorithm>
#include <cmath>

namespace vitrel::standalone {

namespace {

bool sameTime(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

bool isOneOf(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (type == t) return true;
  return false;
}

enum class Blend { Linear, LinearRounded, Hold };

Blend blendOf(const std::string& type) {
  if (isOneOf(type, {kOfxParamTypeInteger, kOfxParamTypeInteger2D, kOfxParamTypeInteger3D}))
    return Blend::LinearRounded;
  if (isOneOf(type, {kOfxParamTypeDouble, kOfxParamTypeDouble2D, kOfxParamTypeDouble3D, kOfxParamTypeRGB,
                     kOfxParamTypeRGBA}))
    return Blend::Linear;
  return Blend::Hold;
}

// Number-valued properties read as doubles whether stored as int or double.
std::vector<double> numbersOf(const PropertySet& props, const std::string& name) {
  std::vector<double> out = props.numbers(name);
  if (!out.empty()) return out;
  for (int v : props.integers(name)) out.push_back(v);
  return out;
}

}  // namespace

Param::Param(ParamSet* owner, std::string name, std::string type)
    : owner_(owner), name_(std::move(name)), type_(std::move(type)) {}

Param* Param::from(OfxParamHandle handle) {
  auto* p = reinterpret_cast<Param*>(handle);
  if (!p || p->tag_ != kTag) return nullptr;
  return p;
}

int Param::dimensions() const {
  if (isOneOf(type_, {kOfxParamTypeGroup, kOfxParamTypePage, kOfxParamTypePushButton})) return 0;
  if (isOneOf(type_, {kOfxParamTypeDouble2D, kOfxParamTypeInteger2D})) return 2;
  if (isOneOf(type_, {kOfxParamTypeDouble3D, kOfxParamTypeInteger3D, kOfxParamTypeRGB})) return 3;
  if (type_ == kOfxParamTypeRGBA) return 4;
  return 1;
}

bool Param::isString() const { return isOneOf(type_, {kOfxParamTypeString, kOfxParamTypeCustom}); }

bool Param::isInteger() const {
  return isOneOf(type_, {kOfxParamTypeInteger, kOfxParamTypeInteger2D, kOfxParamTypeInteger3D,
                         kOfxParamTypeBoolean, kOfxParamTypeChoice});
}

bool Param::animates() const { return dimensions() > 0 && properties_.integer(kOfxParamPropAnimates, 0, 0) != 0; }

void Param::resetToDefault() {
  std::vector<double> value;
  std::string text;
  if (isString()) {
    text = properties_.text(kOfxParamPropDefault);
  } else if (dimensions() > 0) {
    value = numbersOf(properties_, kOfxParamPropDefault);
    value.resize(static_cast<std::size_t>(dimensions()), 0.0);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  value_ = std::move(value);
  text_ = std::move(text);
  keys_.clear();
}

const ParamKey* Param::keyAtOrBefore(double time) const {
  const ParamKey* found = &keys_.front();
  for (const ParamKey& key : keys_)
    if (key.time <= time) found = &key;
  return found;
}

std::vector<double> Param::interpolate(double time) const {
  if (keys_.empty()) return value_;
  if (time <= keys_.front().time) return keys_.front().values;
  if (time >= keys_.back().time) return keys_.back().values;
  Blend blend = blendOf(type_);
  if (blend == Blend::Hold) return keyAtOrBefore(time)->values;
  auto after = std::find_if(keys_.begin(), keys_.end(), [&](const ParamKey& k) { return k.time > time; });
  const ParamKey& b = *after;
  const ParamKey& a = *(after - 1);
  double f = (time - a.time) / (b.time - a.time);
  std::vector<double> out(a.values.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = a.values[i] + (b.values[i] - a.values[i]) * f;
    if (blend == Blend::LinearRounded) out[i] = std::round(out[i]);
  }
  return out;
}

std::vector<double> Param::valueAt(double time) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return interpolate(time);
}

std::string Param::textAt(double time) const { return textPointerAt(time); }

const char* Param::textPointerAt(double time) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keys_.empty()) return text_.c_str();
  return keyAtOrBefore(time)->text.c_str();
}

void Param::setConstant(std::vector<double> values, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  value_ = std::move(values);
  text_ = std::move(text);
}

OfxStatus Param::setKey(double time, std::vector<double> values, std::string text) {
  if (!animates()) return kOfxStatErrUnsupported;
  if (!std::isfinite(time)) return kOfxStatErrValue;
  std::lock_guard<std::mutex> lock(mutex_);
  for (ParamKey& key : keys_) {
    if (sameTime(key.time, time)) {
      key.values = std::move(values);
      key.text = std::move(text);
      return kOfxStatOK;
    }
  }
  auto at = std::find_if(keys_.begin(), keys_.end(), [&](const ParamKey& k) { return k.time > time; });
  keys_.insert(at, ParamKey{time, std::move(values), std::move(text)});
  return kOfxStatOK;
}

unsigned Param::keyCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<unsigned>(keys_.size());
}

OfxStatus Param::keyTime(unsigned nth, double* time) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (nth >= keys_.size()) return kOfxStatErrBadIndex;
  *time = keys_[nth].time;
  return kOfxStatOK;
}

OfxStatus Param::keyIndex(double time, int direction, int* index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int found = -1;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    double t = keys_[i].time;
    if (direction == 0 && sameTime(t, time)) found = static_cast<int>(i);
    if (direction < 0 && t < time && !sameTime(t, time)) found = static_cast<int>(i);
    if (direction > 0 && t > time && !sameTime(t, time)) {
      found = static_cast<int>(i);
      break;
    }
  }
  if (found < 0) return kOfxStatFailed;
  *index = found;
  return kOfxStatOK;
}

OfxStatus Param::deleteKey(double time) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(keys_.begin(), keys_.end(), [&](const ParamKey& k) { return sameTime(k.time, time); });
  if (it == keys_.end()) return kOfxStatErrBadIndex;
  // The value at the last key survives as the constant once no key is left.
  if (keys_.size() == 1) {
    value_ = it->values;
    text_ = it->text;
  }
  keys_.erase(it);
  return kOfxStatOK;
}

void Param::deleteAllKeys() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keys_.empty()) return;
  // Deleting the animation leaves the value shown at the current time.
  double now = owner_ ? owner_->currentTime() : 0;
  value_ = interpolate(now);
  text_ = keyAtOrBefore(now)->text;
  keys_.clear();
}

std::vector<ParamKey> Param::keys() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return keys_;
}

OfxStatus Param::copyFrom(const Param& from, double offset, const OfxRangeD* range) {
  if (&from == this) return kOfxStatOK;
  if (from.type_ != type_) return kOfxStatErrValue;
  std::vector<double> value;
  std::string text;
  std::vector<ParamKey> keys;
  {
    std::lock_guard<std::mutex> lock(from.mutex_);
    value = from.value_;
    text = from.text_;
    keys = from.keys_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!range) {
    value_ = std::move(value);
    text_ = std::move(text);
    keys_.clear();
  } else {
    double lo = range->min + offset, hi = range->max + offset;
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                               [&](const ParamKey& k) { return k.time >= lo && k.time <= hi; }),
                keys_.end());
  }
  for (ParamKey key : keys) {
    if (range && (key.time < range->min || key.time > range->max)) continue;
    key.time += offset;
    keys_.push_back(std::move(key));
  }
  std::sort(keys_.begin(), keys_.end(), [](const ParamKey& a, const ParamKey& b) { return a.time < b.time; });
  return kOfxStatOK;
}

ParamDescriptor Param::describe() const {
  ParamDescriptor d;
  const PropertySet& p = properties_;
  d.name = name_;
  d.type = type_;
  d.label = p.text(kOfxPropLabel);
  d.hint = p.text(kOfxParamPropHint);
  d.parent = p.text(kOfxParamPropParent);
  d.defaults = numbersOf(p, kOfxParamPropDefault);
  d.defaultText = p.text(kOfxParamPropDefault);
  d.min = numbersOf(p, kOfxParamPropMin);
  d.max = numbersOf(p, kOfxParamPropMax);
  d.displayMin = numbersOf(p, kOfxParamPropDisplayMin);
  d.displayMax = numbersOf(p, kOfxParamPropDisplayMax);
  d.increment = p.number(kOfxParamPropIncrement);
  d.digits = p.integer(kOfxParamPropDigits);
  d.options = p.texts(kOfxParamPropChoiceOption);
  d.children = p.texts(kOfxParamPropPageChild);
  d.animates = p.integer(kOfxParamPropAnimates) != 0;
  d.secret = p.integer(kOfxParamPropSecret) != 0;
  d.persistent = p.integer(kOfxParamPropPersistant) != 0;
  d.evaluateOnChange = p.integer(kOfxParamPropEvaluateOnChange) != 0;
  d.enabled = p.integer(kOfxParamPropEnabled) != 0;
  d.canUndo = p.integer(kOfxParamPropCanUndo) != 0;
  d.groupOpen = p.integer(kOfxParamPropGroupOpen) != 0;
  d.doubleType = p.text(kOfxParamPropDoubleType);
  d.coordinateSystem = p.text(kOfxParamPropDefaultCoordinateSystem);
  d.properties = p;
  return d;
}

ParamSet::ParamSet() { properties_.define(kOfxPropParamSetNeedsSyncing, std::vector<int>{0}); }

ParamSet* ParamSet::from(OfxParamSetHandle handle) {
  auto* set = reinterpret_cast<ParamSet*>(handle);
  if (!set || set->tag_ != kTag) return nullptr;
  return set;
}

OfxStatus ParamSet::define(const char* type, const char* name, Param** param) {
  if (!type || !name || !*name) return kOfxStatErrValue;
  std::lock_guard<std::mutex> lock(definitionMutex_);
  for (const auto& p : params_)
    if (p->name() == name) return kOfxStatErrExists;
  auto created = std::make_unique<Param>(this, name, type);
  if (!defineParamProperties(created->properties(), type, name)) return kOfxStatErrUnknown;
  created->resetToDefault();
  params_.push_back(std::move(created));
  if (param) *param = params_.back().get();
  return kOfxStatOK;
}

Param* ParamSet::find(const std::string& name) {
  std::lock_guard<std::mutex> lock(definitionMutex_);
  for (const auto& p : params_)
    if (p->name() == name) return p.get();
  return nullptr;
}

const Param* ParamSet::find(const std::string& name) const { return const_cast<ParamSet*>(this)->find(name); }

std::vector<Param*> ParamSet::all() const {
  std::lock_guard<std::mutex> lock(definitionMutex_);
  std::vector<Param*> out;
  for (const auto& p : params_) out.push_back(p.get());
  return out;
}

void ParamSet::copyDefinitionsFrom(const ParamSet& descriptor) {
  std::vector<Param*> source = descriptor.all();
  std::lock_guard<std::mutex> lock(definitionMutex_);
  params_.clear();
  for (Param* from : source) {
    auto copy = std::make_unique<Param>(this, from->name(), from->type());
    copy->properties() = from->properties();
    copy->resetToDefault();
    params_.push_back(std::move(copy));
  }
  properties_ = descriptor.properties_;
}

void ParamSet::setCurrentTime(double time) {
  std::lock_guard<std::mutex> lock(logMutex_);
  currentTime_ = time;
}

double ParamSet::currentTime() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return currentTime_;
}

OfxStatus ParamSet::beginEdit(const char* label) {
  std::lock_guard<std::mutex> lock(logMutex_);
  brackets_.push_back(EditBracket{label ? label : "", false, static_cast<int>(open_.size())});
  open_.push_back(static_cast<int>(brackets_.size()) - 1);
  return kOfxStatOK;
}

OfxStatus ParamSet::endEdit() {
  std::lock_guard<std::mutex> lock(logMutex_);
  if (open_.empty()) return kOfxStatFailed;
  brackets_[static_cast<std::size_t>(open_.back())].closed = true;
  open_.pop_back();
  return kOfxStatOK;
}

void ParamSet::record(ParamWrite write) {
  std::lock_guard<std::mutex> lock(logMutex_);
  write.bracket = open_.empty() ? -1 : open_.back();
  writes_.push_back(std::move(write));
}

std::vector<ParamWrite> ParamSet::writes() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return writes_;
}

std::vector<EditBracket> ParamSet::brackets() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return brackets_;
}

int ParamSet::openBrackets() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return static_cast<int>(open_.size());
}

void ParamSet::clearLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  writes_.clear();
  // Open brackets stay open; their indices restart.
  std::vector<EditBracket> stillOpen;
  for (int index : open_) stillOpen.push_back(brackets_[static_cast<std::size_t>(index)]);
  brackets_ = stillOpen;
  for (std::size_t i = 0; i < open_.size(); ++i) open_[i] = static_cast<int>(i);
}

}  // namespace vitrel::standalone
