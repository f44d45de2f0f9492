#pragma once
// Culture-invariant number texts ('.' decimal point, ',' grouping), halves rounded away from
// zero. Number formats: custom patterns of '0', '#', '.', ',' with literal text around them
// ("#0", "0.00", "00", "#,##0"), and the standard "F<n>", "D<n>", "N<n>", "G" / "".
// Composite formats: "{0}", "{0:<number format>}", several indexes, "{{" and "}}".
// The text renderer's own pattern "{0:N}" means N decimals (FormatTextRenderer).
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using FormatArg = std::variant<long long, float, double, std::string>;

class NumberFormat {
public:
    static std::string Format(double value, std::string_view format);
    static std::string Format(long long value, std::string_view format);
    // The shortest text that reads back as the same value ("0.1", "1.5", "250").
    static std::string Shortest(double value);
    static std::string Shortest(float value);
    static std::string Composite(std::string_view pattern, const std::vector<FormatArg>& args);
    static std::string FormatTextRenderer(std::string_view pattern, double value);
    // Round half away from zero at `decimals` places (tolerant of binary representation).
    static double RoundHalfAway(double value, int decimals);
};

}  // namespace engine
