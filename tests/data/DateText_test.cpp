/*
 * Checks the conversion between instants and their stored UTC text. TryParse is strict and gives
 * nothing for text it does not accept, while Read gives a usable instant for any of the texts
 * tried: LongAgo for unreadable or unrepresentable ones, and the current instant for later ones.
 * The current instant is passed to Read, so the cases can use a fixed one.
 */
#include "data/DateText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono;

const DateText::Instant kNoon = sys_days{2024y / May / 1} + 12h + 30min + 5s;

TEST(DateTextTest, WritesIsoUtcAndReadsItBack) {
    EXPECT_EQ(DateText::Format(kNoon), "2024-05-01T12:30:05Z");
    EXPECT_EQ(DateText::TryParse("2024-05-01T12:30:05Z"), kNoon);
    // Format writes whole seconds, so this round trip holds only if Now() carries no fraction of a
    // second.
    const auto now = DateText::Now();
    EXPECT_EQ(DateText::TryParse(DateText::Format(now)), now);
}

TEST(DateTextTest, AcceptsFractionsAndOffsets) {
    // The offset is taken off to reach UTC: 14:30:05 minus 2 h and 07:00:05 plus 5 h 30 min are
    // both 12:30:05. The fraction .250 is dropped.
    const std::pair<const char*, DateText::Instant> cases[] = {
        {"2024-05-01T12:30:05.250Z", kNoon},
        {"2024-05-01T14:30:05+02:00", kNoon},
        {"2024-05-01T07:00:05-05:30", kNoon},
        {"2024-02-29T00:00:00Z", sys_days{2024y / February / 29}},
    };
    for (const auto& [text, instant] : cases) EXPECT_EQ(DateText::TryParse(text), instant) << text;
}

TEST(DateTextTest, UnparsableTextCountsAsLongAgo) {
    for (const char* text : {"", "yesterday", "05/01/2024 12:30:05", "2024-05-01 12:30:05", "2024-05-01T12:30:05",
                             "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-05-01T24:00:00Z",
                             "2024-05-01T12:30:05Zjunk", "2024-05-01T12:30:05."}) {
        EXPECT_FALSE(DateText::TryParse(text).has_value()) << text;
        EXPECT_EQ(DateText::Read(text, kNoon), DateText::LongAgo()) << text;
    }
}

TEST(DateTextTest, AStoredInstantLaterThanNowCountsAsNow) {
    EXPECT_EQ(DateText::Read("2030-01-01T00:00:00Z", kNoon), kNoon);
    EXPECT_EQ(DateText::Read("2024-05-01T12:00:00Z", kNoon), kNoon - 30min - 5s);
}

TEST(DateTextTest, YearsTheClockCannotHoldCountAsLongAgo) {
    const struct {
        const char* text;
        bool representable;
    } cases[] = {
        {"0001-01-01T00:00:00Z", false}, {"1600-06-01T00:00:00Z", false}, {"1677-01-01T00:00:00Z", false},
        {"1678-01-01T00:00:00Z", true},  {"1969-12-31T23:59:59Z", true},  {"2261-12-31T23:59:59Z", true},
        {"2263-01-01T00:00:00Z", false}, {"9999-12-31T23:59:59Z", false},
    };
    for (const auto& c : cases) {
        const auto t = DateText::TryParse(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        // Parsing and range are separate steps: year 9999 parses but is not representable. 2261 is
        // representable, yet Read caps it to kNoon.
        EXPECT_EQ(DateText::Representable(*t), c.representable) << c.text;
        const auto read = DateText::Read(c.text, kNoon);
        EXPECT_EQ(read, c.representable ? std::min(*t, kNoon) : DateText::LongAgo()) << c.text;
        // The day test never overflows, whatever it is handed.
        EXPECT_TRUE(DateText::LocalDate(*t).ok()) << c.text;
    }
    EXPECT_FALSE(DateText::Representable(DateText::Instant::min()));
    EXPECT_FALSE(DateText::Representable(DateText::Instant::max()));
    EXPECT_TRUE(DateText::LocalDate(DateText::Instant::max()).ok());
    EXPECT_TRUE(DateText::LocalDate(DateText::Instant::min()).ok());
}

TEST(DateTextTest, LocalDateOfAnInstantIsACalendarDate) {
    const auto d = DateText::LocalDate(kNoon);
    EXPECT_TRUE(d.ok());
    // The local time zone may move the date one day either way.
    EXPECT_LE(abs((sys_days{d} - sys_days{2024y / May / 1}).count()), 1);
}

}  // namespace
