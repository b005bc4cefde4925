#include "ground/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace docbase {
namespace {

TEST(folded_order, letters_fold_and_ties_go_by_raw_bytes) {
  std::vector<std::string> lines = {"b", "B", "a", "A", "_", "\xC3\xA9", "", "ab", "a b", "Z", "[", "\x7f"};
  std::sort(lines.begin(), lines.end(), folded_less);
  // '[' and '_' lie between the capital and the small letters: folding puts
  // them before every letter; bytes 0x80 and up come after all ASCII.
  std::vector<std::string> expected = {"", "[", "_", "A", "a", "a b", "ab", "B", "b", "Z", "\x7f", "\xC3\xA9"};
  EXPECT_EQ(lines, expected);
}

TEST(numbers_as_text, signs_padding_and_alignment) {
  std::string text;
  append_number(text, 0);
  append_number(text, -7);
  append_number(text, 12);
  append_number(text, -9223372036854775807LL - 1);
  EXPECT_EQ(text, " 0-7 12-9223372036854775808");
  text.clear();
  append_aligned(text, 5, 10);
  append_aligned(text, 1234567, 6);
  append_zero_padded(text, 123, 8);
  append_zero_padded(text, 123456789, 8);
  EXPECT_EQ(text,
            "         51234567"
            "00000123"
            "123456789");
  EXPECT_EQ(leading_number("   42abc"), 42);
  EXPECT_EQ(leading_number("-3"), -3);
  EXPECT_EQ(leading_number("x1"), 0);
  EXPECT_GT(leading_number("99999999999999999999999"), 0);
}

}  // namespace
}  // namespace docbase
