#pragma once
// Format of the original language, under the regional settings in force.
//   numbers: "0000", "#,##0.00", "0.", "0.00%", "0.00E+00", sections "pos;neg;zero;null", "\x" and "text" literals;
//            rounding half away from zero, as Format does (CInt's rounding is another);
//   dates:   d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss ttttt c AM/PM am/pm A/P AMPM,
//            "/" and ":" as the regional separators, m right after h is the minute ("hh:mm");
//   texts:   @ & < > !;
//   named:   General Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No, True/False, On/Off,
//            General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time, Short Time.
// Without a pattern a number is written as CStr writes it and a date in the general date format (its short date,
// then the time when it is not midnight). A text that is no number or date comes back as it is.
#include "platform/vb/Variant.h"
#include <QString>

namespace vb {

QString Format(const Variant& value, const QString& pattern = QString());

}  // namespace vb
