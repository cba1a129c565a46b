// A typed, indexed OpenFX property set as the host keeps it. The suite
// functions work on the status-returning members; tests and tools read and
// write through the convenience members. Every member is thread-safe.
#pragma once

#include "Ofx.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vitrel::standalone {

enum class PropType { String, Int, Double, Pointer };

struct PropValues {
  std::vector<std::string> strings;
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<void*> pointers;
};

struct Property {
  PropType type = PropType::Int;
  bool fixedDimension = true;  // fixed: writes past the end are bad indices
  PropValues values;
  PropValues defaults;  // what propReset restores
};

class PropertySet {
 public:
  PropertySet() = default;
  PropertySet(const PropertySet& other);
  PropertySet& operator=(const PropertySet& other);

  OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
  // Null when the handle is null or not a property set of this host.
  static PropertySet* from(OfxPropertySetHandle handle);

  // Host side: declare a property with its values (the defaults for reset).
  // A property of variable dimension grows when the plug-in writes at the end.
  void define(const std::string& name, std::vector<std::string> values, bool fixedDimension = true);
  void define(const std::string& name, std::vector<int> values, bool fixedDimension = true);
  void define(const std::string& name, std::vector<double> values, bool fixedDimension = true);
  void define(const std::string& name, std::vector<void*> values, bool fixedDimension = true);
  void remove(const std::string& name);
  bool has(const std::string& name) const;
  std::vector<std::string> names() const;

  // Suite semantics: kOfxStatErrUnknown for an unknown name or another type,
  // kOfxStatErrBadIndex for an index outside the dimension.
  OfxStatus setString(const char* name, int index, const char* value);
  OfxStatus setInt(const char* name, int index, int value);
  OfxStatus setDouble(const char* name, int index, double value);
  OfxStatus setPointer(const char* name, int index, void* value);
  OfxStatus setStringN(const char* name, int count, const char* const* values);
  OfxStatus setIntN(const char* name, int count, const int* values);
  OfxStatus setDoubleN(const char* name, int count, const double* values);
  OfxStatus setPointerN(const char* name, int count, void* const* values);
  // The returned string stays valid until the property is written again.
  OfxStatus getString(const char* name, int index, char** value) const;
  OfxStatus getInt(const char* name, int index, int* value) const;
  OfxStatus getDouble(const char* name, int index, double* value) const;
  OfxStatus getPointer(const char* name, int index, void** value) const;
  OfxStatus getStringN(const char* name, int count, char** values) const;
  OfxStatus getIntN(const char* name, int count, int* values) const;
  OfxStatus getDoubleN(const char* name, int count, double* values) const;
  OfxStatus getPointerN(const char* name, int count, void** values) const;
  OfxStatus reset(const char* name);
  OfxStatus dimension(const char* name, int* count) const;

  // Convenience reads: the value, or the fallback when missing.
  std::string text(const std::string& name, int index = 0, const std::string& fallback = "") const;
  int integer(const std::string& name, int index = 0, int fallback = 0) const;
  double number(const std::string& name, int index = 0, double fallback = 0) const;
  void* pointer(const std::string& name, int index = 0) const;
  std::vector<std::string> texts(const std::string& name) const;
  std::vector<int> integers(const std::string& name) const;
  std::vector<double> numbers(const std::string& name) const;
  int dimension(const std::string& name) const;  // -1 when missing

 private:
  static constexpr std::uint32_t kTag = 0x50726f70;
  std::uint32_t tag_ = kTag;  // first member: lets from() reject foreign handles
  mutable std::mutex mutex_;
  std::map<std::string, Property> properties_;

  Property* find(const char* name, PropType type);
  const Property* find(const char* name, PropType type) const;
};

}  // namespace vitrel::standalone
