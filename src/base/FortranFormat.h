// The Fortran field formatter: one value laid out in the field of an edit descriptor, Aw for
// text, Iw for integers, Fw.d for reals (the letter in either case), the way the input files of
// the outside programs have always been written: one leading blank and left alignment in F
// fields, decimals truncated, not rounded.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "base/TextRules.h"

namespace orvel {

struct Context;

// A value for a field: a number, laid out from its NumberText, or a text, laid out from its own
// characters.
class FortranValue {
  public:
    FortranValue(double v) : text_(NumberText(v)), number_(true) {}
    FortranValue(float v) : text_(NumberText(v)), number_(true) {}
    template <std::integral T>
    FortranValue(T v) : text_(IntegerText(static_cast<long long>(v))), number_(true) {}
    FortranValue(std::string_view text) : text_(text) {}
    FortranValue(const std::string& text) : text_(text) {}
    FortranValue(const char* text) : text_(text) {}

    const std::string& text() const { return text_; }
    bool isNumber() const { return number_; }

  private:
    std::string text_;
    bool number_ = false;
};

// The value in the field. w is the whole number after the letter, d the whole number after the
// "." (0 without one). A and F results are exactly w long; an I result is right-aligned in w and
// a longer one is given whole. A number that does not fit an I or F field (its integer digits or
// its sign would be lost, or the point falls outside the field) shows the error's description
// in a message box and gives w asterisks. An unknown letter gives the empty text.
std::string FortranFormat(Context& ctx, const FortranValue& value, std::string_view descriptor);

}  // namespace orvel
