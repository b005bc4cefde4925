/*
 * Tests how the text of --max-page-size becomes a byte budget, and which defaults
 * parse_front_door_options sets. parse_page_size returns a byte count, 0 for "none", or no value
 * for any text it refuses. The options test also shows that --max-page-size, --markup=keep and
 * --as-console each change one field.
 */
#include <gtest/gtest.h>

#include "run/front_door.h"

namespace docbase {
namespace {

// --max-page-size: K and M are powers of 1024, at least 256K, none for no
// budget.
TEST(page_size_option, takes_k_m_and_none_and_refuses_what_is_below_256k) {
  // Each case pairs the option text with the expected bytes, where an empty optional means
  // refused. 262144 is exactly 256 << 10, so it passes, while 262143 falls one byte short. "0" is
  // refused even though "none" gives 0, so a budget of 0 can only come from "none".
  const struct {
    const char* text;
    std::optional<std::uint64_t> bytes;
  } cases[] = {
      {"2M", std::uint64_t{2} << 20},
      {"2m", std::uint64_t{2} << 20},
      {"256K", std::uint64_t{256} << 10},
      {"512k", std::uint64_t{512} << 10},
      {"262144", 262144},
      {"none", 0},
      {"262143", std::nullopt},
      {"255K", std::nullopt},
      {"0", std::nullopt},
      {"2G", std::nullopt},
      {"2 M", std::nullopt},
      {"M", std::nullopt},
      {"", std::nullopt},
      {"-2M", std::nullopt},
      {"99999999999999999999M", std::nullopt},
  };
  // Streaming c.text into each expectation names the failing input in the report.
  for (const auto& c : cases) EXPECT_EQ(parse_page_size(c.text), c.bytes) << c.text;
}

// With no flags the budget is 2 << 20 = 2097152 bytes, markup is escaped and console mode is off.
TEST(page_size_option, the_defaults_are_a_budget_of_2m_and_escaped_markup) {
  std::string problem;
  auto options = parse_front_door_options({"texts"}, problem);
  ASSERT_TRUE(options) << problem;
  EXPECT_EQ(options->max_page_size, std::uint64_t{2} << 20);
  EXPECT_TRUE(options->escape_markup);
  EXPECT_FALSE(options->as_console);
  // Each call parses a fresh argument list, so the earlier result has no effect on this one.
  options = parse_front_door_options({"--max-page-size=none", "--markup=keep", "texts"}, problem);
  ASSERT_TRUE(options) << problem;
  EXPECT_EQ(options->max_page_size, 0u);
  EXPECT_FALSE(options->escape_markup);
  options = parse_front_door_options({"--as-console", "texts"}, problem);
  ASSERT_TRUE(options) << problem;
  EXPECT_TRUE(options->as_console);
}

}  // namespace
}  // namespace docbase
