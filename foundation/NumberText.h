#pragma once
// Number text that never depends on the user's locale. Documents store numbers
// as text ("2.500", "42"); a comma-decimal locale must neither write "2,500"
// nor misread "2.500". The C library's own readers follow the process locale,
// which QCoreApplication sets from the environment, so none of them is used
// directly.

#include <QString>
#include <QStringView>

#include <array>

namespace sw::NumberText {

// printf("%.Nf") in the C locale.
QString fixed(double value, int decimals);
// printf("%.17g") in the C locale: the digits that read back as the same
// double ("10", "10.5", "0.10000000000000001", "1e+20").
QString exact(double value);

// The decimal number at the start of the text after ASCII white space: sign,
// digits, decimal point, exponent, as strtod reads them in the C locale (no hex,
// no "inf"/"nan"). 0 when the text does not start with a number; an overflow
// gives ±HUGE_VAL. *end receives the index after the number, or 0 when none.
double leadingDouble(QStringView text, qsizetype* end = nullptr);
// The integer at the start of the text after ASCII white space (sign, digits),
// saturated to the range of the type; 0 when there is none. "12.7" reads 12.
int leadingInt(QStringView text);
qint64 leadingInt64(QStringView text);

// The platform's rectangle text "{{x, y}, {w, h}}", numbers as exact().
QString rectText(double x, double y, double w, double h);
// Reads the first four numbers of the text in order, whatever stands between
// them; missing numbers are 0 (so "{{1, 2}, {3, 4}}", "1 2 3 4" and "{1,2}" all read).
std::array<double, 4> rectFromText(QStringView text);

} // namespace sw::NumberText
