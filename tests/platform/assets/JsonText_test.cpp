// The one JSON reader for outside bytes: a NUL byte anywhere refuses the text (the parser would
// take it for the end and accept whatever follows), and a stored text's bytes that are not
// UTF-8 can be replaced without touching the valid ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/JsonText.h"

using namespace std::string_literals;

namespace {

TEST(JsonTextTest, ATextWithANulByteIsRefused) {
    const struct {
        std::string text;
        bool accepted;
        const char* error;  // for a refused text
    } cases[] = {
        {"123\0"s, false, "not valid JSON (a NUL byte at offset 3)"},  // JSONTestSuite n_multidigit_number_then_00
        {"{\"a\":1}\0 this is not JSON {{{"s, false, "not valid JSON (a NUL byte at offset 7)"},
        {"[1,\0 2]"s, false, "not valid JSON (a NUL byte at offset 3)"},
        {"\"a\0b\""s, false, "not valid JSON (a NUL byte at offset 2)"},  // raw, inside a string
        {"\0"s, false, "not valid JSON (a NUL byte at offset 0)"},
        {"\0{}"s, false, "not valid JSON (a NUL byte at offset 0)"},
        {"\"a\\u0000b\"", true, nullptr},  // an escaped NUL is a character of the string
        {"123", true, nullptr},
        {"", false, "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::string error;
        const auto doc = engine::JsonText::Parse(c.text, &error);
        EXPECT_EQ(doc.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(error, c.error);
        }
    }
    const auto escaped = engine::JsonText::Parse("\"a\\u0000b\"");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->get<std::string>(), "a\0b"s);
}

TEST(JsonTextTest, BytesThatAreNotUtf8AreReplacedOneSequenceEach) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string text, mended;
        size_t replaced;
    } cases[] = {
        {"ascii", "{\"coin\":5}", "{\"coin\":5}", 0},
        {"two, three and four byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
        {"a stray byte", "a\xFFz", "a" + fffd + "z", 1},
        {"a lone continuation byte", "\x80", fffd, 1},
        {"an overlong slash", "\xC0\xAF", fffd + fffd, 2},
        {"an overlong three byte form", "\xE0\x80\xAF", fffd + fffd + fffd, 3},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, 4},
        {"cut short at the end", "x\xE2\x82", "x" + fffd + fffd, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t replaced = 99;
        EXPECT_EQ(engine::JsonText::ReplaceInvalidUtf8(c.text, replaced), c.mended);
        EXPECT_EQ(replaced, c.replaced);
    }
    // The mended text of a record with a bad key parses, and its other fields are intact.
    size_t replaced = 0;
    const auto doc = engine::JsonText::Parse(engine::JsonText::ReplaceInvalidUtf8("{\"coin\":5,\"\xFF\xFE\":1}", replaced));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["coin"], 5);
    EXPECT_EQ(doc->size(), 2u);
}

}  // namespace
