// Random markup-like pages fed line by line to page_scanner: whatever the
// lines hold, the words it gives must be words of the line at the columns it
// names. Seeded, and bounded in time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pages/word_extraction.h"

namespace docbase::testing {
namespace {

// Pieces of lines: tags whole and cut, links to numbers above and below 2000,
// script and style blocks, quotes, blanks, tabs, CRs, UTF-8 and broken UTF-8.
const std::string_view pieces[] = {
    "<",
    ">",
    "<p>",
    "</p>",
    "<b",
    "</a>",
    "<a href=\"",
    "href=",
    "href =",
    "href=\"1999",
    "href=\"2001",
    "<a href=\"25",
    "2000",
    "99999",
    "\">",
    "<script>",
    "</script>",
    "< script",
    "<style>",
    "</style>",
    "< /style>",
    "style=",
    "<STYLE",
    "look_at:",
    "\"",
    "\"\"",
    "'",
    " ",
    "  ",
    "\t",
    "\r",
    "word",
    "Wort",
    "ab",
    "xyz",
    "a",
    "=",
    ",",
    "&nbsp;",
    "\xc3\xa9t\xc3\xa9",
    "\xe2\x82\xac",
    "\xc3",
    "\xff",
    "\x80\x80",
    "\xf0\x9f\x98",
    "page_01.htm#",
    "-",
    "1",
    "\"quoted\"",
};

std::string random_line(std::mt19937& random) {
  std::string line;
  for (std::size_t n = random() % 24; n > 0; --n) line += pieces[random() % std::size(pieces)];
  // Now and then a long run of letters, so that columns reach far.
  if (random() % 50 == 0) line += std::string(1000 + random() % 3000, 'q') + " end";
  return line;
}

// What clean_word makes of the bytes of a line: a double quote an
// apostrophe, a CR a blank.
char as_recorded(char c) { return c == '"' ? '\'' : c == '\r' ? ' ' : c; }

struct found_word {
  std::string word;
  std::size_t column;
};

// The failures of the words found in one line; empty when all is well.
std::string check_words(const std::string& line, const std::vector<found_word>& words) {
  std::size_t previous_column = 0;
  for (const found_word& found : words) {
    const std::string& word = found.word;
    const std::size_t column = found.column;
    std::string where = "word \"" + word + "\" at column " + std::to_string(column) + ": ";
    if (word.size() < 3) return where + "shorter than 3 bytes";
    if (word.find('"') != std::string::npos) return where + "holds a double quote";
    if (word.find('\r') != std::string::npos) return where + "holds a CR";
    if (column < 1 || column - 1 + word.size() > line.size()) return where + "lies outside the line";
    for (std::size_t i = 0; i < word.size(); ++i)
      if (word[i] != as_recorded(line[column - 1 + i])) return where + "is not the line's bytes at its column";
    if (column <= previous_column)
      return where + "does not come after the column " + std::to_string(previous_column) + " of the word before";
    previous_column = column;
  }
  return {};
}

std::string shown(std::string_view bytes) {
  std::string result;
  for (char c : bytes) {
    if (c == '\r')
      result += "\\r";
    else if (c == '\t')
      result += "\\t";
    else
      result += c;
  }
  return result;
}

TEST(extraction_fuzz_test, words_are_the_lines_bytes_at_their_columns_in_order) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (unsigned seed = 1; seed <= 200000 && std::chrono::steady_clock::now() < deadline; ++seed) {
    std::mt19937 random(seed);
    // The open tag flag lives for the run: one per seed, shared by its pages.
    bool open_tag = false;
    for (std::size_t pages = 1 + random() % 3; pages > 0; --pages) {
      page_scanner scanner(open_tag);
      const std::size_t lines = 1 + random() % 12;
      for (std::size_t n = 0; n < lines; ++n) {
        const std::string line = random_line(random);
        if (!scanner.take_line(line)) continue;
        std::vector<found_word> words;
        scanner.collect_words([&](std::string_view word, std::size_t column, std::size_t) {
          words.push_back({std::string(word), column});
        });
        std::string failure = check_words(line, words);
        if (!failure.empty()) {
          ADD_FAILURE() << "seed " << seed << ", line \"" << shown(line) << "\": " << shown(failure);
          return;
        }
      }
      EXPECT_EQ(scanner.line_number(), static_cast<long long>(lines)) << "seed " << seed;
    }
  }
}

// The quote rule of clean_word, which the check above allows for.
TEST(extraction_fuzz_test, clean_word_drops_outer_quotes_and_turns_inner_ones_and_crs) {
  struct cleaning {
    std::string word;
    std::size_t column;
    std::string cleaned;
    std::size_t cleaned_column;
  };
  const cleaning cases[] = {
      {"\"abc\"", 5, "abc", 6},     {"\"abc", 1, "abc", 2}, {"abc\"", 1, "abc", 1}, {"a\"b\"c", 3, "a'b'c", 3},
      {"\"\"ab\"\"", 2, "'ab'", 3}, {"a\rb", 7, "a b", 7},  {"\"", 4, "", 5},       {"abc", 9, "abc", 9},
  };
  for (const cleaning& c : cases) {
    std::string word = c.word;
    EXPECT_EQ(clean_word(word, c.column), c.cleaned_column) << shown(c.word);
    EXPECT_EQ(word, c.cleaned) << shown(c.word);
  }
}

}  // namespace
}  // namespace docbase::testing
