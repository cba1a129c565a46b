// Parameters as the host keeps them: the definitions a plug-in makes, values
// and keyframes with interpolation, edit brackets and a log of every write
// the plug-in makes through the parameter suite.
//
// Interpolation between keys: double-valued types (double, 2D, 3D, colour)
// are linear; integer types are linear and rounded to the nearest integer;
// boolean, choice and string hold the value of the last key at or before the
// time. Before the first key and after the last, the end key's value holds.
//
// Values are stored as given, not clamped to the parameter's range, so tests
// can hand the plug-in out-of-range and non-finite values. paramSetValue on a
// parameter with keys sets a key at the set's current time.
#pragma once

#include "PropertySet.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vitrel::standalone {

// What a plug-in described for one parameter, read back from its properties.
struct ParamDescriptor {
  std::string name, type, label, hint, parent;
  std::vector<double> defaults;  // one per dimension for number-valued types
  std::string defaultText;       // string parameters
  std::vector<double> min, max, displayMin, displayMax;
  double increment = 0;
  int digits = 0;
  std::vector<std::string> options;   // choices, index = value
  std::vector<std::string> children;  // pages
  bool animates = false, secret = false, persistent = false, evaluateOnChange = false;
  bool enabled = false, canUndo = false, groupOpen = false;
  std::string doubleType, coordinateSystem;
  PropertySet properties;  // everything, for whatever the fields above leave out
};

// One write the plug-in made through the parameter suite, in call order.
struct ParamWrite {
  std::string name;
  std::string call;  // "paramSetValue", "paramSetValueAtTime", "paramDeleteKey", "paramDeleteAllKeys", "paramCopy"
  double time = 0;   // the key time; for paramSetValue the host's current time
  std::vector<double> values;  // number-valued types
  std::string text;            // string types
  bool keyed = false;          // the write created, replaced or deleted a key
  int bracket = -1;            // index into the bracket list, -1 outside any bracket
};

struct EditBracket {
  std::string label;
  bool closed = false;
  int depth = 0;  // 0 for an outermost bracket
};

struct ParamKey {
  double time = 0;
  std::vector<double> values;
  std::string text;
};

class ParamSet;

class Param {
 public:
  Param(ParamSet* owner, std::string name, std::string type);
  OfxParamHandle handle() { return reinterpret_cast<OfxParamHandle>(this); }
  static Param* from(OfxParamHandle handle);

  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  PropertySet& properties() { return properties_; }
  const PropertySet& properties() const { return properties_; }
  ParamSet* owner() const { return owner_; }

  int dimensions() const;      // values per setting (0 for groups, pages, buttons)
  bool isString() const;       // string and custom parameters
  bool isInteger() const;      // values travel as int through varargs
  bool animates() const;

  // Takes the current default from the properties (at definition end, and
  // when an instance is made from a descriptor).
  void resetToDefault();

  std::vector<double> valueAt(double time) const;
  std::string textAt(double time) const;
  // A pointer valid until the next write of this parameter.
  const char* textPointerAt(double time) const;
  void setConstant(std::vector<double> values, std::string text);
  // Adds or replaces the key at time. Fails for parameters that do not animate.
  OfxStatus setKey(double time, std::vector<double> values, std::string text);
  unsigned keyCount() const;
  OfxStatus keyTime(unsigned nth, double* time) const;
  OfxStatus keyIndex(double time, int direction, int* index) const;
  OfxStatus deleteKey(double time);
  void deleteAllKeys();
  std::vector<ParamKey> keys() const;
  // Copies values and keys from another parameter of the same type, shifting
  // key times by offset; with a range, only keys inside it.
  OfxStatus copyFrom(const Param& from, double offset, const OfxRangeD* range);

  ParamDescriptor describe() const;

 private:
  static constexpr std::uint32_t kTag = 0x5061726d;
  std::uint32_t tag_ = kTag;
  ParamSet* owner_;
  std::string name_, type_;
  PropertySet properties_;
  mutable std::mutex mutex_;
  std::vector<double> value_;
  std::string text_;
  std::vector<ParamKey> keys_;

  std::vector<double> interpolate(double time) const;  // caller holds mutex_
  const ParamKey* keyAtOrBefore(double time) const;
};

class ParamSet {
 public:
  ParamSet();
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;
  OfxParamSetHandle handle() { return reinterpret_cast<OfxParamSetHandle>(this); }
  static ParamSet* from(OfxParamSetHandle handle);

  PropertySet& properties() { return properties_; }

  // Definition: kOfxStatErrExists for a name already defined,
  // kOfxStatErrUnknown for a type this host does not know.
  OfxStatus define(const char* type, const char* name, Param** param);
  Param* find(const std::string& name);
  const Param* find(const std::string& name) const;
  std::vector<Param*> all() const;  // in definition order
  // A new set with the same definitions, every value at its default.
  void copyDefinitionsFrom(const ParamSet& descriptor);

  // The timeline time paramSetValue applies to when a parameter has keys.
  void setCurrentTime(double time);
  double currentTime() const;

  OfxStatus beginEdit(const char* label);
  OfxStatus endEdit();
  void record(ParamWrite write);  // stamps the open bracket
  std::vector<ParamWrite> writes() const;
  std::vector<EditBracket> brackets() const;
  int openBrackets() const;
  void clearLog();

 private:
  static constexpr std::uint32_t kTag = 0x50736574;
  std::uint32_t tag_ = kTag;
  PropertySet properties_;
  std::vector<std::unique_ptr<Param>> params_;
  mutable std::mutex logMutex_;
  mutable std::mutex definitionMutex_;
  double currentTime_ = 0;
  std::vector<ParamWrite> writes_;
  std::vector<EditBracket> brackets_;
  std::vector<int> open_;  // indices of open brackets, innermost last
};

// The properties a parameter of this type carries, with the host's defaults.
// False for a type the host does not know.
bool defineParamProperties(PropertySet& props, const std::string& type, const std::string& name);

}  // namespace vitrel::standalone
