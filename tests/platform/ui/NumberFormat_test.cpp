/*
 * Checks number formatting three ways: a single value with a pattern, a composite string filled
 * from an argument list, and the text renderer's own pattern form. Each call is independent, so
 * cases can be reordered freely.
 */
#include <gtest/gtest.h>

#include "platform/ui/NumberFormat.h"

using engine::FormatArg;
using engine::NumberFormat;

TEST(NumberFormat, PatternsRoundHalvesAwayFromZero) {
    struct Case { double v; const char* f; const char* want; };
    const Case cases[] = {
        {1249.5, "#0", "1250"},  {-2.5, "#0", "-3"},     {0.4, "#0", "0"},       {-0.4, "#0", "0"},
        {3.14159, "0.00", "3.14"}, {2.675, "0.00", "2.68"}, {7, "00", "07"},      {123, "00", "123"},
        {1.25, "F1", "1.3"},     {1.0, "F2", "1.00"},   {5, "D2", "05"},        {1234567.891, "N2", "1,234,567.89"},
        {1234567, "#,##0", "1,234,567"}, {0.5, "0.##", "0.5"}, {12.0, "0.##", "12"}, {99.5, "x#0 km", "x100 km"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.v, c.f), c.want) << c.v << " " << c.f;
    // The width counts digits without the sign, so -7 padded to three gives four characters.
    EXPECT_EQ(NumberFormat::Format(-7LL, "D3"), "-007");
}

TEST(NumberFormat, CompositeAndTextRendererPatterns) {
    const std::vector<FormatArg> args{2.5f, 12LL, std::string("km")};
    EXPECT_EQ(NumberFormat::Composite("{0}", args), "2.5");
    EXPECT_EQ(NumberFormat::Composite("{0:0}", args), "3");
    EXPECT_EQ(NumberFormat::Composite("{0:0.00} {2}", args), "2.50 km");
    EXPECT_EQ(NumberFormat::Composite("{1:00}:{1:000} {{x}}", args), "12:012 {x}");
    EXPECT_EQ(NumberFormat::Composite("FPS: {0}", {FormatArg{60LL}}), "FPS: 60");
    // An index past the last argument leaves the placeholder as text.
    EXPECT_EQ(NumberFormat::Composite("{3}", args), "{3}");
    // Here the number after the colon counts decimals, so 2 gives 3.14.
    EXPECT_EQ(NumberFormat::FormatTextRenderer("{0:2}", 3.14159), "3.14");
    EXPECT_EQ(NumberFormat::FormatTextRenderer("{0:0} km", 2.5), "3 km");
    // A negative that rounds to zero loses its sign.
    EXPECT_EQ(NumberFormat::FormatTextRenderer("{0:1}", -0.04), "0.0");
}
