#include "output/all_words_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ground/console.h"
#include "output_fixture.h"
#include "records/index_parts.h"

namespace docbase::testing {
namespace {

std::vector<std::string> index_head() {
  std::vector<std::string> lines = head_lines("index of key words");
  append(lines, description_lines());
  append(lines, {"<br><br>", "Use a combination of two keys (CTRL + F) to search.", "<br><br>"});
  return lines;
}

std::string entry(const std::string& id, int group, int occurrences) {
  const std::string g = std::to_string(group);
  return "&nbsp;&nbsp;<a href=\"i_" + g + ".htm#" + id + "\" id=\"" + id + "\">(i_" + g + ",&nbsp;&nbsp;" +
         std::to_string(occurrences) + ")</a>";
}

class all_words_index_test : public output_test {
 protected:
  // Runs the stage and returns what it printed.
  std::string write_index() {
    ::testing::internal::CaptureStdout();
    write_all_words_index();
    flush_console();
    return ::testing::internal::GetCapturedStdout();
  }
};

// Two texts: page_01.htm and page_02.htm form group 1, page_03.htm group 2.
// In key order (word, page, line, word bytes, column) the records are
// apple: 0 Apple (page 1, line 3), 1 apple (page 1, line 3), 2 apple
// (page 2); last: 3; zebra: 4 Zebra (page 1), 5 ZEBRA (page 2), 6 zebra
// (page 3). The ids are those indexes; each word shows the form of its first
// occurrence in reading order (apple at column 5, not Apple at 11, which key
// order puts first) and one entry per group with its count there.
TEST_F(all_words_index_test, entries_per_word_and_group_with_their_counts) {
  make_word_tables({word_record("apple", "page_01.htm", 3, 5), word_record("Apple", "page_01.htm", 3, 11),
                    word_record("Zebra", "page_01.htm", 4, 5), word_record("apple", "page_02.htm", 1, 9),
                    word_record("ZEBRA", "page_02.htm", 5, 5), word_record("zebra", "page_03.htm", 2, 5),
                    word_record("last", "page_03.htm", 7, 5)},
                   2);
  ASSERT_EQ(the_run().group_count, 2);

  EXPECT_EQ(write_index(), "processed 70%\nprocessed 80%\n");
  std::vector<std::string> expected = index_head();
  append(expected, {"apple", entry("id00000000", 1, 3), "<br>", "last", entry("id00000003", 2, 1), "<br>", "Zebra",
                    entry("id00000004", 1, 2), entry("id00000004", 2, 1), "</body>", "</html>"});
  EXPECT_EQ(read_file("index.htm"), crlf(expected));
}

// "processed 80%" follows only when the words occur three times or more in
// all, in one group or in several.
TEST_F(all_words_index_test, two_occurrences_print_no_80_percent_three_do) {
  make_word_tables({word_record("Word", "page_01.htm", 3, 5), word_record("word", "page_01.htm", 4, 5)}, 1);
  EXPECT_EQ(write_index(), "processed 70%\n");
  std::vector<std::string> expected = index_head();
  append(expected, {"Word", entry("id00000000", 1, 2), "</body>", "</html>"});
  EXPECT_EQ(read_file("index.htm"), crlf(expected));

  // page_01.htm and page_02.htm in group 1, page_03.htm in group 2: three
  // words, once each.
  make_word_tables({word_record("one", "page_01.htm", 1, 5), word_record("two", "page_02.htm", 1, 5),
                    word_record("three", "page_03.htm", 1, 5)},
                   2);
  EXPECT_EQ(write_index(), "processed 70%\nprocessed 80%\n");
  expected = index_head();
  append(expected, {"one", entry("id00000000", 1, 1), "<br>", "three", entry("id00000001", 2, 1), "<br>", "two",
                    entry("id00000002", 1, 1), "</body>", "</html>"});
  EXPECT_EQ(read_file("index.htm"), crlf(expected));
}

TEST_F(all_words_index_test, no_words_give_the_head_and_the_closing_lines) {
  make_word_tables({}, 1);
  EXPECT_EQ(write_index(), "processed 70%\n");
  std::vector<std::string> expected = index_head();
  append(expected, {"</body>", "</html>"});
  EXPECT_EQ(read_file("index.htm"), crlf(expected));
}

// Under a budget the index is written in parts by the ranges of word ids
// settled before: each part within the budget and all but the last at least
// half full, index.htm beginning with a link to every part with its first and
// last word, and every word in the part that its links name.
TEST_F(all_words_index_test, under_a_budget_the_index_comes_in_parts) {
  std::vector<std::string> records;
  for (int page = 1; page <= 3; ++page)
    for (int word = 0; word < 300; ++word)
      records.push_back(
          word_record("word" + std::to_string(1000 + word), "page_0" + std::to_string(page) + ".htm", word + 1, 5));
  make_word_tables(records, 2);
  ASSERT_EQ(the_run().group_count, 2);
  const std::uint64_t budget = 16 << 10;
  the_run().front_door.max_page_size = budget;
  settle_index_parts();
  write_index();

  const index_part_files parts;
  ASSERT_GT(parts.count(), 2u);
  const std::string first = read_file("index.htm");
  for (std::size_t k = 0; k < parts.count(); ++k) {
    const std::string name = k == 0 ? "index.htm" : "index_" + std::to_string(k + 1) + ".htm";
    EXPECT_EQ(parts.name(k), name);
    const std::uint64_t size = std::filesystem::file_size(name);
    EXPECT_LE(size, budget) << name;
    if (k + 1 < parts.count()) {
      EXPECT_GE(size, budget / 2) << name;
    }
    EXPECT_NE(first.find("<a href=\"" + name + "\">part " + std::to_string(k + 1) + ": " + parts.first_word(k) +
                         "</a> &ndash; " + parts.last_word(k) + "<br>"),
              std::string::npos)
        << name;
    if (k > 0) {
      EXPECT_NE(read_file(name).find("<a href=\"index.htm\">The parts of the index of all words</a><br><br>"),
                std::string::npos);
    }
  }
  EXPECT_FALSE(std::filesystem::exists("index_" + std::to_string(parts.count() + 1) + ".htm"));
  for (int word = 0; word < 300; ++word) {
    const std::string id = "id" + std::string(8 - std::to_string(word * 3).size(), '0') + std::to_string(word * 3);
    const std::string page = read_file(parts.file_of(id));
    EXPECT_NE(page.find("\" id=\"" + id + "\">"), std::string::npos) << id << " not in " << parts.file_of(id);
    EXPECT_NE(page.find("\nword" + std::to_string(1000 + word) + "\r\n" + entry(id, 1, 2) + "\r\n" + entry(id, 2, 1) +
                        "\r\n"),
              std::string::npos)
        << id;
  }
}

}  // namespace
}  // namespace docbase::testing
