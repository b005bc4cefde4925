// The bounds the page budget estimates with (ground/page_budget.h) hold for
// the pages the output stages write, and are close enough that a page filled
// to the budget by them is well over half of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ground/page_budget.h"
#include "output/reading_pages.h"
#include "output/word_search_page.h"
#include "output_fixture.h"

namespace docbase::testing {
namespace {

class page_bounds_test : public output_test {};

TEST_F(page_bounds_test, every_page_is_within_its_estimate_and_not_far_below_it) {
  // A page of 300 text lines of 1 to 12 words, words of 3 to 14 bytes,
  // some repeated on the page, some with angle brackets as entities.
  std::vector<std::string> lines = {"<br><HTML>",   "<br><head>",  "<br><title>", "<br>story.txt",
                                    "<br></title>", "<br></head>", "<br><body>"};
  const std::size_t first_text_line = lines.size() + 1;
  std::vector<std::string> records;
  std::set<std::string> keys;
  std::uint64_t reading = page_bound::reading_frame(9), search = page_bound::search_frame(),
                key_words = page_bound::key_word_frame();
  std::uint64_t state = 5;
  auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int line = 0; line < 300; ++line) {
    std::string text;
    std::size_t words = 1 + next(12), word_bytes = 0, first_word_bytes = 0;
    for (std::size_t w = 0; w < words; ++w) {
      std::string word = "w" + std::to_string(next(400)) + std::string(next(10), 'x') + (next(5) == 0 ? "&lt;" : "");
      if (w > 0) text += ' ';
      const std::size_t column = 4 + text.size() + 1;
      text += word;
      records.push_back(
          word_record(word, "page_01.htm", static_cast<int>(first_text_line + line), static_cast<int>(column)));
      word_bytes += word.size();
      if (w == 0) first_word_bytes = word.size();
      reading += page_bound::reading_word();
      if (keys.insert(word).second) key_words += page_bound::key_word_entry(word.size(), 11);
    }
    lines.push_back("<br>" + text);
    reading += page_bound::reading_line(text.size(), 0);
    search += page_bound::search_line(words, word_bytes, first_word_bytes, 11);
  }
  append(lines, {"<br></body>", "<br></html>"});
  write_file("page_01.htm", crlf(lines));
  make_word_tables(records, 1);
  ASSERT_EQ(the_run().group_count, 1);
  write_reading_pages(1);
  write_key_word_index_page(1);
  write_word_search_page(1);

  const struct {
    const char* page;
    std::uint64_t estimate;
  } pages[] = {{"page_01.htm", reading}, {"i_1.htm", key_words}, {"s_1.htm", search}};
  for (const auto& page : pages) {
    const std::uint64_t size = std::filesystem::file_size(page.page);
    EXPECT_LE(size, page.estimate) << page.page;
    EXPECT_GE(size * 5, page.estimate * 3) << page.page << ": " << size << " bytes, estimated " << page.estimate;
  }
}

}  // namespace
}  // namespace docbase::testing
