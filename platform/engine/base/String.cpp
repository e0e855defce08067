/*
 * Boxes text and parses it anew at each numeric or boolean read. Parsing stops at the first
 * character that doesn't fit, so "12px" reads as 12.
 */
#include "engine/base/String.h"

#include <cstdlib>
#include <strings.h>

namespace engine {

String* String::create(std::string text) {
    auto* s = new String(std::move(text));
    s->autorelease();
    return s;
}

int String::intValue() const { return static_cast<int>(std::strtol(text_.c_str(), nullptr, 10)); }
float String::floatValue() const { return std::strtof(text_.c_str(), nullptr); }
double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool String::boolValue() const {
    const char* t = text_.c_str();
    // Only these exact words are false: "0.0", " 0" and "off" all read as true.
    return !(text_.empty() || strcasecmp(t, "0") == 0 || strcasecmp(t, "false") == 0 || strcasecmp(t, "no") == 0);
}

}  // namespace engine
