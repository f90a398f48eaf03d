#pragma once
// Alpha, hue, saturation and brightness to a colour (a hue-saturation-lightness model:
// saturation 1 with brightness 0.5 gives the pure hue).
#include <stdexcept>
#include <string>

#include "engine/math/Math.h"

// An argument outside its range; names the argument and its value.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, double actualValue, const std::string& message);
    const std::string& paramName() const { return paramName_; }
    double actualValue() const { return actualValue_; }
    // The bare message, without the argument's name and value.
    const std::string& message() const { return message_; }

private:
    std::string paramName_;
    double actualValue_;
    std::string message_;
};

class HSBColorModel {
public:
    // alpha 0..255, hue 0..360, saturation and brightness 0..1; checked in that order.
    // Throws ArgumentOutOfRangeError for the first argument out of its range.
    static engine::Color FromAhsb(int alpha, float hue, float saturation, float brightness);
};
