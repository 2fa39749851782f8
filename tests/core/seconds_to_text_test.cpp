/*
 * Checks durations written as text: hours appear from 3600 seconds on or when asked for, and a
 * long result is cut.
 */
#include <gtest/gtest.h>

#include "core/seconds_to_text.h"

TEST(SecondsToText, WritesMinutesOrHours) {
  struct Case {
    int seconds;
    bool withHours;
    const char* text;
  };
  // The hours may outgrow two digits: 360000 / 3600 gives "100:00:00", which is nine characters.
  const Case cases[] = {
      {0, false, "00:00"},          {61, false, "01:01"},       {3599, false, "59:59"},
      {3600, false, "01:00:00"},    {59, true, "00:00:59"},     {125, true, "00:02:05"},
      {360000, false, "100:00:00"}, {7322, false, "02:02:02"},  {600, false, "10:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsToText(c.seconds, c.withHours).toStdString(), c.text) << c.seconds;
  }
}

TEST(SecondsToText, KeepsAtMostTenCharacters) {
  // 2^31-1 seconds is 596523 hours: the text is cut to its first ten characters.
  EXPECT_EQ(SecondsToText(2147483647, false).size(), 10);
}
