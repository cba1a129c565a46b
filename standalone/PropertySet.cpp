#include "PropertySet.h"

namespace vitrel::standalone {

namespace {

template <typename T>
std::vector<T>& slot(PropValues& v);
template <>
std::vector<std::string>& slot(PropValues& v) { return v.strings; }
template <>
std::vector<int>& slot(PropValues& v) { return v.ints; }
template <>
std::vector<double>& slot(PropValues& v) { return v.doubles; }
template <>
std::vector<void*>& slot(PropValues& v) { return v.pointers; }

template <typename T>
const std::vector<T>& slot(const PropValues& v) { return slot<T>(const_cast<PropValues&>(v)); }

template <typename T>
PropType typeOf();
template <>
PropType typeOf<std::string>() { return PropType::String; }
template <>
PropType typeOf<int>() { return PropType::Int; }
template <>
PropType typeOf<double>() { return PropType::Double; }
template <>
PropType typeOf<void*>() { return PropType::Pointer; }

template <typename T>
Property makeProperty(std::vector<T> values, bool fixedDimension) {
  Property p;
  p.type = typeOf<T>();
  p.fixedDimension = fixedDimension;
  slot<T>(p.values) = values;
  slot<T>(p.defaults) = std::move(values);
  return p;
}

std::size_t dimensionOf(const Property& p) {
  switch (p.type) {
    case PropType::String: return p.values.strings.size();
    case PropType::Int: return p.values.ints.size();
    case PropType::Double: return p.values.doubles.size();
    case PropType::Pointer: return p.values.pointers.size();
  }
  return 0;
}

// One value written at index: variable dimensions grow by one at the end.
template <typename T>
OfxStatus writeOne(Property* p, int index, T value) {
  if (!p) return kOfxStatErrUnknown;
  auto& values = slot<T>(p->values);
  if (index < 0) return kOfxStatErrBadIndex;
  auto i = static_cast<std::size_t>(index);
  if (i < values.size()) {
    values[i] = std::move(value);
  } else if (!p->fixedDimension && i == values.size()) {
    values.push_back(std::move(value));
  } else {
    return kOfxStatErrBadIndex;
  }
  return kOfxStatOK;
}

// count values: a fixed dimension takes at most its size, a variable one
// becomes exactly count long.
template <typename T, typename Source>
OfxStatus writeMany(Property* p, int count, const Source* source) {
  if (!p) return kOfxStatErrUnknown;
  if (count < 0 || (count > 0 && !source)) return kOfxStatErrBadIndex;
  auto& values = slot<T>(p->values);
  auto n = static_cast<std::size_t>(count);
  if (p->fixedDimension && n > values.size()) return kOfxStatErrBadIndex;
  if (!p->fixedDimension) values.resize(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = T(source[i]);
  return kOfxStatOK;
}

template <typename T, typename Out>
OfxStatus readOne(const Property* p, int index, Out* out, Out (*convert)(const T&)) {
  if (!p) return kOfxStatErrUnknown;
  if (!out) return kOfxStatErrBadHandle;
  const auto& values = slot<T>(p->values);
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return kOfxStatErrBadIndex;
  *out = convert(values[static_cast<std::size_t>(index)]);
  return kOfxStatOK;
}

template <typename T, typename Out>
OfxStatus readMany(const Property* p, int count, Out* out, Out (*convert)(const T&)) {
  if (!p) return kOfxStatErrUnknown;
  if (count < 0 || (count > 0 && !out)) return kOfxStatErrBadIndex;
  const auto& values = slot<T>(p->values);
  if (static_cast<std::size_t>(count) > values.size()) return kOfxStatErrBadIndex;
  for (int i = 0; i < count; ++i) out[i] = convert(values[static_cast<std::size_t>(i)]);
  return kOfxStatOK;
}

char* stringPointer(const std::string& s) { return const_cast<char*>(s.c_str()); }
int sameInt(const int& v) { return v; }
double sameDouble(const double& v) { return v; }
void* samePointer(void* const& v) { return v; }

}  // namespace

PropertySet::PropertySet(const PropertySet& other) {
  std::lock_guard<std::mutex> lock(other.mutex_);
  properties_ = other.properties_;
}

PropertySet& PropertySet::operator=(const PropertySet& other) {
  if (this == &other) return *this;
  std::map<std::string, Property> copy;
  {
    std::lock_guard<std::mutex> lock(other.mutex_);
    copy = other.properties_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  properties_ = std::move(copy);
  return *this;
}

PropertySet* PropertySet::from(OfxPropertySetHandle handle) {
  auto* set = reinterpret_cast<PropertySet*>(handle);
  if (!set || set->tag_ != kTag) return nullptr;
  return set;
}

void PropertySet::define(const std::string& name, std::vector<std::string> values, bool fixedDimension) {
  std::lock_guard<std::mutex> lock(mutex_);
  properties_[name] = makeProperty(std::move(values), fixedDimension);
}

void PropertySet::define(const std::string& name, std::vector<int> values, bool fixedDimension) {
  std::lock_guard<std::mutex> lock(mutex_);
  properties_[name] = makeProperty(std::move(values), fixedDimension);
}

void PropertySet::define(const std::string& name, std::vector<double> values, bool fixedDimension) {
  std::lock_guard<std::mutex> lock(mutex_);
  properties_[name] = makeProperty(std::move(values), fixedDimension);
}

void PropertySet::define(const std::string& name, std::vector<void*> values, bool fixedDimension) {
  std::lock_guard<std::mutex> lock(mutex_);
  properties_[name] = makeProperty(std::move(values), fixedDimension);
}

void PropertySet::remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  properties_.erase(name);
}

bool PropertySet::has(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return properties_.count(name) != 0;
}

std::vector<std::string> PropertySet::names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const auto& entry : properties_) out.push_back(entry.first);
  return out;
}

Property* PropertySet::find(const char* name, PropType type) {
  if (!name) return nullptr;
  auto it = properties_.find(name);
  if (it == properties_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

const Property* PropertySet::find(const char* name, PropType type) const {
  return const_cast<PropertySet*>(this)->find(name, type);
}

OfxStatus PropertySet::setString(const char* name, int index, const char* value) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeOne<std::string>(find(name, PropType::String), index, value ? value : "");
}

OfxStatus PropertySet::setInt(const char* name, int index, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeOne<int>(find(name, PropType::Int), index, value);
}

OfxStatus PropertySet::setDouble(const char* name, int index, double value) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeOne<double>(find(name, PropType::Double), index, value);
}

OfxStatus PropertySet::setPointer(const char* name, int index, void* value) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeOne<void*>(find(name, PropType::Pointer), index, value);
}

OfxStatus PropertySet::setStringN(const char* name, int count, const char* const* values) {
  std::lock_guard<std::mutex> lock(mutex_);
  Property* p = find(name, PropType::String);
  if (p && values)
    for (int i = 0; i < count; ++i)
      if (!values[i]) return kOfxStatErrValue;
  return writeMany<std::string>(p, count, values);
}

OfxStatus PropertySet::setIntN(const char* name, int count, const int* values) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeMany<int>(find(name, PropType::Int), count, values);
}

OfxStatus PropertySet::setDoubleN(const char* name, int count, const double* values) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeMany<double>(find(name, PropType::Double), count, values);
}

OfxStatus PropertySet::setPointerN(const char* name, int count, void* const* values) {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeMany<void*>(find(name, PropType::Pointer), count, values);
}

OfxStatus PropertySet::getString(const char* name, int index, char** value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readOne<std::string, char*>(find(name, PropType::String), index, value, stringPointer);
}

OfxStatus PropertySet::getInt(const char* name, int index, int* value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readOne<int, int>(find(name, PropType::Int), index, value, sameInt);
}

OfxStatus PropertySet::getDouble(const char* name, int index, double* value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readOne<double, double>(find(name, PropType::Double), index, value, sameDouble);
}

OfxStatus PropertySet::getPointer(const char* name, int index, void** value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readOne<void*, void*>(find(name, PropType::Pointer), index, value, samePointer);
}

OfxStatus PropertySet::getStringN(const char* name, int count, char** values) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readMany<std::string, char*>(find(name, PropType::String), count, values, stringPointer);
}

OfxStatus PropertySet::getIntN(const char* name, int count, int* values) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readMany<int, int>(find(name, PropType::Int), count, values, sameInt);
}

OfxStatus PropertySet::getDoubleN(const char* name, int count, double* values) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readMany<double, double>(find(name, PropType::Double), count, values, sameDouble);
}

OfxStatus PropertySet::getPointerN(const char* name, int count, void** values) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readMany<void*, void*>(find(name, PropType::Pointer), count, values, samePointer);
}

OfxStatus PropertySet::reset(const char* name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!name) return kOfxStatErrUnknown;
  auto it = properties_.find(name);
  if (it == properties_.end()) return kOfxStatErrUnknown;
  it->second.values = it->second.defaults;
  return kOfxStatOK;
}

OfxStatus PropertySet::dimension(const char* name, int* count) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!name) return kOfxStatErrUnknown;
  auto it = properties_.find(name);
  if (it == properties_.end()) return kOfxStatErrUnknown;
  if (!count) return kOfxStatErrBadHandle;
  *count = static_cast<int>(dimensionOf(it->second));
  return kOfxStatOK;
}

std::string PropertySet::text(const std::string& name, int index, const std::string& fallback) const {
  char* value = nullptr;
  if (getString(name.c_str(), index, &value) != kOfxStatOK || !value) return fallback;
  return value;
}

int PropertySet::integer(const std::string& name, int index, int fallback) const {
  int value = 0;
  return getInt(name.c_str(), index, &value) == kOfxStatOK ? value : fallback;
}

double PropertySet::number(const std::string& name, int index, double fallback) const {
  double value = 0;
  return getDouble(name.c_str(), index, &value) == kOfxStatOK ? value : fallback;
}

void* PropertySet::pointer(const std::string& name, int index) const {
  void* value = nullptr;
  return getPointer(name.c_str(), index, &value) == kOfxStatOK ? value : nullptr;
}

std::vector<std::string> PropertySet::texts(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Property* p = find(name.c_str(), PropType::String);
  return p ? p->values.strings : std::vector<std::string>{};
}

std::vector<int> PropertySet::integers(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Property* p = find(name.c_str(), PropType::Int);
  return p ? p->values.ints : std::vector<int>{};
}

std::vector<double> PropertySet::numbers(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Property* p = find(name.c_str(), PropType::Double);
  return p ? p->values.doubles : std::vector<double>{};
}

int PropertySet::dimension(const std::string& name) const {
  int count = -1;
  return dimension(name.c_str(), &count) == kOfxStatOK ? count : -1;
}

}  // namespace vitrel::standalone
