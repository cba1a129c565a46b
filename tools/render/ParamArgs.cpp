#include "render/ParamArgs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace vitrel::tool {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool parseNumber(const std::string& text, double* out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (errno != 0 || end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

std::string optionList(const standalone::ParamDescriptor& p) {
    std::ostringstream s;
    for (size_t i = 0; i < p.options.size(); ++i) s << "\n  " << i << ": " << p.options[i];
    return s.str();
}

std::string shortType(const std::string& type) {
    const std::string prefix = "OfxParamType";
    return type.rfind(prefix, 0) == 0 ? type.substr(prefix.size()) : type;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void checkRange(const standalone::ParamDescriptor& p, const std::vector<double>& values, const std::string& text) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (i < p.min.size() && values[i] < p.min[i])
            throw std::invalid_argument(p.name + "=" + text + ": below the minimum " + number(p.min[i]));
        if (i < p.max.size() && values[i] > p.max[i])
            throw std::invalid_argument(p.name + "=" + text + ": above the maximum " + number(p.max[i]));
    }
}

std::vector<double> numbers(const standalone::ParamDescriptor& p, const std::string& text, size_t count, bool integral) {
    std::vector<double> values;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        double v = 0;
        if (!parseNumber(part, &v) || (integral && v != std::floor(v)))
            throw std::invalid_argument(p.name + "=" + text + ": '" + trim(part) + "' is not " +
                                        (integral ? "a whole number" : "a number"));
        values.push_back(v);
    }
    if (values.size() != count)
        throw std::invalid_argument(p.name + "=" + text + ": expected " +
                                    (count == 1 ? std::string("one value") : std::to_string(count) + " values X,Y"));
    checkRange(p, values, text);
    return values;
}

} // namespace

const standalone::ParamDescriptor* findParam(const std::vector<standalone::ParamDescriptor>& params,
                                             const std::string& name) {
    for (const auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

int choiceIndex(const standalone::ParamDescriptor& choice, const std::string& value) {
    const std::string v = trim(value);
    for (size_t i = 0; i < choice.options.size(); ++i)
        if (choice.options[i] == v) return static_cast<int>(i);
    for (size_t i = 0; i < choice.options.size(); ++i)
        if (lower(choice.options[i]) == lower(v)) return static_cast<int>(i);
    double index = 0;
    if (parseNumber(v, &index) && index == std::floor(index) && index >= 0 &&
        index < static_cast<double>(choice.options.size()))
        return static_cast<int>(index);
    throw std::invalid_argument(choice.name + "=" + value + ": no such option; the options are:" + optionList(choice));
}

ParamSetting parseSetting(const std::string& text, const std::vector<standalone::ParamDescriptor>& params) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("'" + text + "': expected NAME=VALUE");
    ParamSetting s;
    s.name = trim(text.substr(0, eq));
    const std::string value = text.substr(eq + 1);
    const standalone::ParamDescriptor* p = findParam(params, s.name);
    if (!p) throw std::invalid_argument("unknown parameter '" + s.name + "' (see --list-params)");
    const std::string& type = p->type;
    if (type == kOfxParamTypeDouble) {
        s.values = numbers(*p, value, 1, false);
    } else if (type == kOfxParamTypeDouble2D) {
        s.values = numbers(*p, value, 2, false);
    } else if (type == kOfxParamTypeInteger) {
        s.values = numbers(*p, value, 1, true);
    } else if (type == kOfxParamTypeChoice) {
        s.values = {static_cast<double>(choiceIndex(*p, value))};
    } else if (type == kOfxParamTypeBoolean) {
        std::string v = lower(trim(value));
        if (v == "1" || v == "true" || v == "on" || v == "yes")
            s.values = {1};
        else if (v == "0" || v == "false" || v == "off" || v == "no")
            s.values = {0};
        else
            throw std::invalid_argument(s.name + "=" + value + ": expected 0 or 1");
    } else {
        throw std::invalid_argument("parameter '" + s.name + "' (" + shortType(type) + ") cannot be set by value");
    }
    return s;
}

std::string describeParams(const std::vector<standalone::ParamDescriptor>& params) {
    std::ostringstream out;
    for (const auto& p : params) {
        const std::string type = shortType(p.type);
        if (p.secret || type == "Group" || type == "Page") continue;
        out << p.name << "  (" << type << ")  \"" << p.label << "\"";
        if (p.type == kOfxParamTypeChoice) {
            int def = p.defaults.empty() ? 0 : static_cast<int>(p.defaults[0]);
            out << "  default " << def;
            if (def >= 0 && def < static_cast<int>(p.options.size())) out << " \"" << p.options[def] << "\"";
            out << optionList(p);
        } else if (p.type != kOfxParamTypePushButton) {
            out << "  default ";
            for (size_t i = 0; i < p.defaults.size(); ++i) out << (i ? "," : "") << p.defaults[i];
            if (!p.min.empty() && !p.max.empty()) out << "  range " << p.min[0] << " to " << p.max[0];
        }
        out << "\n";
    }
    return out.str();
}

} // namespace vitrel::tool
