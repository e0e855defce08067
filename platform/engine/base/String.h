#pragma once
/// @file String.h
/// A boxed text value: notification payloads, property-list leaves.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class String : public Object {
public:
    /// An autoreleased string holding text.
    static String* create(std::string text);

    const std::string& value() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    /// The text read as a number ("12", " 3.5", "-2"); 0 when it does not start with one.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    /// False for "", "0", "false", "no" (any case); true otherwise.
    bool boolValue() const;

    explicit String(std::string text) : text_(std::move(text)) {}

private:
    std::string text_;
};

}  // namespace engine
