// Parameter settings from the command line, checked against what the
// plug-in itself describes, so every parameter it has can be set by name.
#pragma once

#include "Host.h"

#include <string>
#include <vector>

namespace vitrel::tool {

struct ParamSetting {
    std::string name;
    std::vector<double> values; // number-valued types, one per dimension
};

// Parses "NAME=VALUE" against the descriptors: doubles and integers as
// numbers, 2D values as "X,Y", choices by option text (exact, then ignoring
// case) or index, booleans as 0/1/true/false/on/off. Throws
// std::invalid_argument with a message people can act on (for a choice, the
// list of its options).
ParamSetting parseSetting(const std::string& text, const std::vector<standalone::ParamDescriptor>& params);

// A choice option by its text or index; throws std::invalid_argument listing
// the options when nothing matches.
int choiceIndex(const standalone::ParamDescriptor& choice, const std::string& value);

const standalone::ParamDescriptor* findParam(const std::vector<standalone::ParamDescriptor>& params,
                                             const std::string& name);

// One line per user-visible parameter: name, type, default, range or options.
std::string describeParams(const std::vector<standalone::ParamDescriptor>& params);

} // namespace vitrel::tool
