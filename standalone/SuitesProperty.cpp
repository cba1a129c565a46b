// The property suite: every member counts its use, honours injected faults
// and rejects handles that are not property sets of this host.
#include "HostState.h"
#include "Suites.h"

namespace vitrel::standalone {

namespace {

template <typename Call>
OfxStatus onSet(const char* member, OfxPropertySetHandle props, Call&& call) {
  if (OfxStatus injected = useCall(member)) return injected;
  PropertySet* set = PropertySet::from(props);
  return set ? call(*set) : kOfxStatErrBadHandle;
}

OfxStatus propSetPointer(OfxPropertySetHandle props, const char* name, int index, void* value) {
  return onSet("propSetPointer", props, [&](PropertySet& set) { return set.setPointer(name, index, value); });
}
OfxStatus propSetString(OfxPropertySetHandle props, const char* name, int index, const char* value) {
  return onSet("propSetString", props, [&](PropertySet& set) { return set.setString(name, index, value); });
}
OfxStatus propSetDouble(OfxPropertySetHandle props, const char* name, int index, double value) {
  return onSet("propSetDouble", props, [&](PropertySet& set) { return set.setDouble(name, index, value); });
}
OfxStatus propSetInt(OfxPropertySetHandle props, const char* name, int index, int value) {
  return onSet("propSetInt", props, [&](PropertySet& set) { return set.setInt(name, index, value); });
}
OfxStatus propSetPointerN(OfxPropertySetHandle props, const char* name, int count, void* const* values) {
  return onSet("propSetPointerN", props, [&](PropertySet& set) { return set.setPointerN(name, count, values); });
}
OfxStatus propSetStringN(OfxPropertySetHandle props, const char* name, int count, const char* const* values) {
  return onSet("propSetStringN", props, [&](PropertySet& set) { return set.setStringN(name, count, values); });
}
OfxStatus propSetDoubleN(OfxPropertySetHandle props, const char* name, int count, const double* values) {
  return onSet("propSetDoubleN", props, [&](PropertySet& set) { return set.setDoubleN(name, count, values); });
}
OfxStatus propSetIntN(OfxPropertySetHandle props, const char* name, int count, const int* values) {
  return onSet("propSetIntN", props, [&](PropertySet& set) { return set.setIntN(name, count, values); });
}
OfxStatus propGetPointer(OfxPropertySetHandle props, const char* name, int index, void** value) {
  return onSet("propGetPointer", props, [&](PropertySet& set) { return set.getPointer(name, index, value); });
}
OfxStatus propGetString(OfxPropertySetHandle props, const char* name, int index, char** value) {
  return onSet("propGetString", props, [&](PropertySet& set) { return set.getString(name, index, value); });
}
OfxStatus propGetDouble(OfxPropertySetHandle props, const char* name, int index, double* value) {
  return onSet("propGetDouble", props, [&](PropertySet& set) { return set.getDouble(name, index, value); });
}
OfxStatus propGetInt(OfxPropertySetHandle props, const char* name, int index, int* value) {
  return onSet("propGetInt", props, [&](PropertySet& set) { return set.getInt(name, index, value); });
}
OfxStatus propGetPointerN(OfxPropertySetHandle props, const char* name, int count, void** values) {
  return onSet("propGetPointerN", props, [&](PropertySet& set) { return set.getPointerN(name, count, values); });
}
OfxStatus propGetStringN(OfxPropertySetHandle props, const char* name, int count, char** values) {
  return onSet("propGetStringN", props, [&](PropertySet& set) { return set.getStringN(name, count, values); });
}
OfxStatus propGetDoubleN(OfxPropertySetHandle props, const char* name, int count, double* values) {
  return onSet("propGetDoubleN", props, [&](PropertySet& set) { return set.getDoubleN(name, count, values); });
}
OfxStatus propGetIntN(OfxPropertySetHandle props, const char* name, int count, int* values) {
  return onSet("propGetIntN", props, [&](PropertySet& set) { return set.getIntN(name, count, values); });
}
OfxStatus propReset(OfxPropertySetHandle props, const char* name) {
  return onSet("propReset", props, [&](PropertySet& set) { return set.reset(name); });
}
OfxStatus propGetDimension(OfxPropertySetHandle props, const char* name, int* count) {
  return onSet("propGetDimension", props, [&](PropertySet& set) { return set.dimension(name, count); });
}

const OfxPropertySuiteV1 suite = {
    propSetPointer,  propSetString,  propSetDouble,  propSetInt,     propSetPointerN, propSetStringN,
    propSetDoubleN,  propSetIntN,    propGetPointer, propGetString,  propGetDouble,   propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,    propReset,       propGetDimension,
};

}  // namespace

const OfxPropertySuiteV1* propertySuite() { return &suite; }

}  // namespace vitrel::standalone
