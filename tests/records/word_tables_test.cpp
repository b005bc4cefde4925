#include "records/word_tables.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "output/group_words.h"
#include "records/group_files.h"
#include "support/temp_folder.h"
#include "work_files/word_ids.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

std::string aligned(long long value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

struct word_at {
  std::string word;
  std::string page;
  long long line;
  long long column;
};

// A word record as word extraction writes it.
std::string word_record(const word_at& w) {
  return "\"" + w.word + "\",\"" + w.page + "\",\"" + aligned(w.line, 10) + "\",\"" + aligned(w.column, 6) + "\",\"" +
         w.word + "\"\r\n";
}

std::string word_records(const std::vector<word_at>& words) {
  std::string bytes;
  for (const word_at& w : words) bytes += word_record(w);
  return bytes;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string fields(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& value : values) line += (line.empty() ? "\"" : ",\"") + value + "\"";
  return line;
}

// A group word file record: page, line, column, word, word id, occurrence,
// next page, last occurrence on the page.
std::string word_line(const word_at& w, const std::string& id, int occurrence, const std::string& next, int last) {
  return fields({w.page, aligned(w.line, 10), aligned(w.column, 6), w.word, id, std::to_string(occurrence), next,
                 std::to_string(last)});
}

// The group word records of group g as lines of eight fields: page, line,
// column, word, word id, occurrence number, next page, last occurrence on the
// page, each line with CR LF, as the reading pages and word search pages get
// them.
std::string group_words(int group) {
  group_word_reader reader(group);
  group_word word;
  std::string lines;
  while (reader.next(word))
    lines += fields({std::string(word.page), std::string(word.line), std::string(word.column), std::string(word.word),
                     std::string(word.word_id), std::string(word.occurrence), std::string(word.next_page),
                     std::to_string(word.last_on_page)}) +
             "\r\n";
  return lines;
}

class word_tables_test : public testing::temp_folder_test {
 protected:
  void TearDown() override {
    the_run() = run_values{};
    temp_folder_test::TearDown();
  }

  // Both stages on the records; the console they print.
  std::string build(const std::string& wrd_01, long long input_files) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    write_file("wrd_01.txt", wrd_01);
    the_run().input_file_count = input_files;
    ::testing::internal::CaptureStdout();
    build_word_tables();
    build_group_files();
    return ::testing::internal::GetCapturedStdout();
  }

  // The files the output pages read.
  std::map<std::string, std::string> tables() const {
    std::map<std::string, std::string> files;
    files["group_page_all_sort.txt"] = read_file("group_page_all_sort.txt");
    files["word_groups.txt"] = read_file("word_groups.txt");
    for (int g = 1; g <= the_run().group_count; ++g)
      for (const char* stem : {"word_pages_", "wrd_24_"}) {
        std::string name = stem + std::to_string(g) + ".txt";
        EXPECT_TRUE(fs::exists(name)) << name;
        files[name] = stem == std::string("wrd_24_") ? group_words(g) : read_file(name);
      }
    return files;
  }
};

// Apple on page_01.htm twice and on page_03.htm once, zed on page_02.htm, two
// input files: the groups page_01, page_02 and page_03. Apple's first record
// is the first in key order (id00000000), zed's the fourth (id00000003).
TEST_F(word_tables_test, words_get_ids_numbers_next_pages_and_group_tables) {
  const word_at apple_1{"Apple", "page_01.htm", 1, 1}, apple_2{"apple", "page_01.htm", 2, 5},
      zed{"zed", "page_02.htm", 1, 1}, apple_3{"APPLE", "page_03.htm", 1, 1};
  EXPECT_EQ(build(word_records({apple_1, apple_2, zed, apple_3}), 2), "processed 20%\nprocessed 30%\nprocessed 40%\n");
  EXPECT_EQ(the_run().group_count, 2);
  EXPECT_EQ(read_file("group_page_all_sort.txt"), crlf({"page_01.htm", "page_02.htm", "page_03.htm"}));
  EXPECT_EQ(group_words(1),
            crlf({word_line(apple_1, "id00000000", 1, "page_03.htm", 2),
                  word_line(apple_2, "id00000000", 2, "page_03.htm", 2), word_line(zed, "id00000003", 1, "", 1)}));
  EXPECT_EQ(group_words(2), crlf({word_line(apple_3, "id00000000", 3, "", 3)}));
  EXPECT_EQ(read_file("word_pages_1.txt"), crlf({fields({"id00000000", "page_01.htm", "Apple", "1", "2"}),
                                                 fields({"id00000003", "page_02.htm", "zed", "1", "1"})}));
  EXPECT_EQ(read_file("word_pages_2.txt"), crlf({fields({"id00000000", "page_03.htm", "APPLE", "3", "1"})}));
  EXPECT_EQ(read_file("word_groups.txt"),
            crlf({fields({"id00000000", "1", "2", "Apple"}), fields({"id00000000", "2", "1", "Apple"}),
                  fields({"id00000003", "1", "1", "zed"})}));
  // Nothing but the tables is left of the work files.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().starts_with("word_run_") ||
                 entry.path().filename().string().starts_with("word_numbers_"))
        << entry.path();
}

// abc! before abc (its '!' is below the quote that closes abc); The, the and
// THE one word; &nbsp; no word; occurrences numbered page by page.
TEST_F(word_tables_test, key_order_gives_the_ids_and_the_occurrence_numbers) {
  const word_at the_1{"The", "page_01.htm", 1, 1}, abc{"abc", "page_01.htm", 1, 5},
      nbsp{"&NBSP;x", "page_01.htm", 1, 9}, abc_bang{"abc!", "page_01.htm", 9, 1}, the_2{"THE", "page_01.htm", 9, 7},
      nbsp_2{"a&nbsp;b", "page_01.htm", 12, 1}, the_3{"the", "page_01.htm", 12, 10}, the_4{"the", "page_02.htm", 5, 1};
  build(word_records({the_1, abc, nbsp, abc_bang, the_2, nbsp_2, the_3, the_4}), 1);
  EXPECT_EQ(group_words(1),
            crlf({word_line(the_1, "id00000002", 1, "page_02.htm", 3), word_line(abc, "id00000001", 1, "", 1),
                  word_line(abc_bang, "id00000000", 1, "", 1), word_line(the_2, "id00000002", 2, "page_02.htm", 3),
                  word_line(the_3, "id00000002", 3, "page_02.htm", 3), word_line(the_4, "id00000002", 4, "", 4)}));

  // A word whose first record is the 124th gets id00000123.
  std::vector<word_at> words;
  for (int line = 1; line <= 123; ++line) words.push_back({"aaa", "page_01.htm", line, 1});
  words.push_back({"bbb", "page_01.htm", 124, 1});
  build(word_records(words), 1);
  std::string table = group_words(1);
  EXPECT_TRUE(table.ends_with(word_line(words.back(), "id00000123", 1, "", 1) + "\r\n"))
      << table.substr(table.size() - 200);
  EXPECT_EQ(make_word_id(0), "id00000000");
  EXPECT_EQ(make_word_id(123456789), "id123456789");
}

// On one line the key order puts THE before The before the: the at column 1,
// The at 5 and THE at 9 are numbered THE 1, The 2, the 3; the page's entry
// shows the first by place, the (3).
TEST_F(word_tables_test, case_forms_on_one_line_are_numbered_by_form) {
  const word_at a{"the", "page_01.htm", 1, 1}, b{"The", "page_01.htm", 1, 5}, c{"THE", "page_01.htm", 1, 9};
  build(word_records({a, b, c}), 1);
  EXPECT_EQ(group_words(1), crlf({word_line(a, "id00000000", 3, "", 3), word_line(b, "id00000000", 2, "", 3),
                                  word_line(c, "id00000000", 1, "", 3)}));
  EXPECT_EQ(read_file("word_pages_1.txt"), crlf({fields({"id00000000", "page_01.htm", "the", "3", "3"})}));
  EXPECT_EQ(read_file("word_groups.txt"), crlf({fields({"id00000000", "1", "3", "the"})}));
}

// The next page of a word is the next page that holds the word itself: a
// word that merely holds another word's id text ("xid00000000x") never makes
// a page the next page of that word.
TEST_F(word_tables_test, the_next_page_is_one_that_holds_the_word) {
  const std::vector<word_at> aaa = {
      {"aaa", "page_01.htm", 1, 1}, {"aaa", "page_02.htm", 1, 1}, {"aaa", "page_03.htm", 2, 1}};
  for (const char* holder : {"xid00000000x", "ID00000000"}) {
    SCOPED_TRACE(holder);
    std::vector<word_at> words = aaa;
    words.insert(words.begin() + 2, {holder, "page_02.htm", 3, 1});
    words.push_back({holder, "page_04.htm", 3, 1});
    build(word_records(words), 9);
    std::string table = group_words(1);
    EXPECT_NE(table.find(word_line(aaa[0], "id00000000", 1, "page_02.htm", 1)), std::string::npos) << table;
    EXPECT_NE(table.find(word_line(aaa[1], "id00000000", 2, "page_03.htm", 2)), std::string::npos) << table;
    EXPECT_NE(table.find(word_line(aaa[2], "id00000000", 3, "", 3)), std::string::npos) << table;
  }
}

// Words of 4096 and 5000 bytes beside a word that holds a word id's text:
// every record and every page is there, nothing shifted.
TEST_F(word_tables_test, long_words_beside_id_texts_lose_no_record) {
  const std::string word_4096(4096, 'w'), word_5000(5000, 'v');
  std::vector<word_at> words = {{"alpha", "page_01.htm", 1, 1},      {word_4096, "page_01.htm", 1, 7},
                                {"ID00000000", "page_02.htm", 1, 1}, {word_5000, "page_03.htm", 1, 1},
                                {"omega", "page_03.htm", 2, 1},      {"alpha", "page_04.htm", 1, 1}};
  build(word_records(words), 2);
  EXPECT_EQ(read_file("group_page_all_sort.txt"), crlf({"page_01.htm", "page_02.htm", "page_03.htm", "page_04.htm"}));
  std::string all = group_words(1) + group_words(2);
  for (const word_at& w : words)
    EXPECT_NE(all.find(fields({w.page, aligned(w.line, 10), aligned(w.column, 6), w.word})), std::string::npos);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 6);
}

TEST_F(word_tables_test, groups_hold_as_many_pages_as_there_are_input_files) {
  const std::vector<word_at> words = {
      {"one", "page_01.htm", 1, 1}, {"two", "page_02.htm", 1, 1}, {"three", "page_03.htm", 1, 1}};
  struct case_ {
    long long input_files;
    std::vector<std::string> pages;  // per group
  };
  const std::vector<case_> cases = {
      // One input file: no group is ever closed, as the first page is not counted against the size.
      {1, {"page_01.htm page_02.htm page_03.htm"}},
      {2, {"page_01.htm page_02.htm", "page_03.htm"}},
      // Pages a multiple of the group size: the last group is empty.
      {3, {"page_01.htm page_02.htm page_03.htm", ""}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.input_files);
    build(word_records(words), c.input_files);
    ASSERT_EQ(the_run().group_count, static_cast<int>(c.pages.size()));
    for (std::size_t g = 0; g < c.pages.size(); ++g) {
      std::string pages;
      std::string table = group_words(static_cast<int>(g) + 1);
      for (std::size_t at = 0; (at = table.find("\"page_", at)) != std::string::npos; at = table.find('\n', at))
        pages += (pages.empty() ? "" : " ") + table.substr(at + 1, 11);
      EXPECT_EQ(pages, c.pages[g]);
      EXPECT_TRUE(fs::exists("word_pages_" + std::to_string(g + 1) + ".txt"));
    }
  }
}

// With room given, a group that holds pages closes before a page whose share
// would take it past the room of its key-word index page or of its word search
// page; a page past the room alone is a group of its own; the group size
// still closes groups as before.
TEST(page_grouping, closes_a_group_before_a_page_that_would_pass_its_room) {
  page_grouping grouping(100, 1000, 500);
  const struct {
    std::uint64_t key_words, search;
    int group;
  } pages[] = {{400, 100, 1}, {400, 100, 1}, {300, 100, 2}, {100, 350, 2}, {10, 100, 3},
               {5000, 0, 4},  {1, 1, 5},     {600, 0, 5},   {399, 0, 5},   {2, 0, 6}};
  for (const auto& page : pages) EXPECT_EQ(grouping.add_page(page.key_words, page.search), page.group);
  EXPECT_EQ(grouping.group_count(), 6);

  page_grouping by_size(2, 1000, 1000);
  EXPECT_EQ(by_size.add_page(1, 1), 1);
  EXPECT_EQ(by_size.add_page(1, 1), 1);
  EXPECT_EQ(by_size.add_page(1, 1), 2);
  EXPECT_EQ(by_size.add_page(1000, 1), 3);
  EXPECT_EQ(by_size.group_count(), 3);
}

TEST_F(word_tables_test, no_words_give_one_empty_group) {
  EXPECT_EQ(build("", 2), "processed 20%\nprocessed 30%\nprocessed 40%\n");
  EXPECT_EQ(the_run().group_count, 1);
  for (const auto& [name, bytes] : tables()) EXPECT_EQ(bytes, "") << name;
}

// Records lost on the way through the work files end the run as a sort that
// loses lines does.
TEST_F(word_tables_test, records_lost_on_disk_end_the_run) {
  the_run().limits.word_number_chunk = 3;
  write_file("wrd_01.txt", word_records({{"aa1", "page_01.htm", 1, 1},
                                         {"aa2", "page_01.htm", 1, 5},
                                         {"aa3", "page_01.htm", 1, 9},
                                         {"aa4", "page_01.htm", 2, 1}}));
  the_run().input_file_count = 1;
  ::testing::internal::CaptureStdout();
  build_word_tables();
  ASSERT_TRUE(fs::exists("word_numbers_2.txt"));
  write_file("word_numbers_2.txt", "");
  EXPECT_THROW(build_group_files(), run_ended);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "processed 20%\nprocessed 30%\nprocessed 40%\nsort error\n");
}

// The tables as a literal reading of the rules gives them, made in memory: the
// records as lines "key","page","line","word","column" sorted in byte order,
// numbered in that order; the next page of a word on a page is the next page
// that holds the word.
std::map<std::string, std::string> reference_tables(const std::vector<word_at>& all_words, long long input_files) {
  std::vector<word_at> words;
  for (const word_at& w : all_words)
    if (!contains(lower_ascii(w.word), "&nbsp;")) words.push_back(w);
  std::vector<std::string> pages;
  std::map<std::string, int> group_of;
  int group = 1;
  long long in_group = 0;
  for (const word_at& w : words) {
    if (!pages.empty() && pages.back() == w.page) continue;
    pages.push_back(w.page);
    group_of[w.page] = group;
    if (++in_group == input_files && pages.size() > 1) {
      in_group = 0;
      ++group;
    }
  }
  const int groups = group;
  std::vector<std::pair<std::string, std::size_t>> keyed;
  for (std::size_t i = 0; i < words.size(); ++i)
    keyed.emplace_back(fields({lower_ascii(words[i].word), words[i].page, aligned(words[i].line, 10), words[i].word,
                               aligned(words[i].column, 6)}),
                       i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A word's id holds the index of its first record in key order; its
  // occurrences are counted in that order.
  std::vector<std::string> id(words.size());
  std::vector<int> occurrence(words.size());
  std::map<std::pair<std::string, std::string>, int> last;  // by word id and page
  std::map<std::pair<std::string, std::string>, std::string> next;
  std::map<std::string, std::vector<std::string>> pages_of;  // by word id, in page order
  std::vector<std::string> ids_in_order;
  std::string key;
  int counted = 0;
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    std::size_t index = keyed[k].second;
    const word_at& w = words[index];
    if (k == 0 || lower_ascii(w.word) != key) {
      key = lower_ascii(w.word);
      ids_in_order.push_back(make_word_id(k));
      counted = 0;
    }
    id[index] = ids_in_order.back();
    occurrence[index] = ++counted;
    last[{id[index], w.page}] = occurrence[index];
    std::vector<std::string>& word_pages = pages_of[id[index]];
    if (word_pages.empty() || word_pages.back() != w.page) word_pages.push_back(w.page);
  }
  for (const auto& [word_id, word_pages] : pages_of)
    for (std::size_t p = 0; p + 1 < word_pages.size(); ++p) next[{word_id, word_pages[p]}] = word_pages[p + 1];

  std::map<std::string, std::string> files;
  std::vector<std::string> sorted_pages = pages;
  std::sort(sorted_pages.begin(), sorted_pages.end());
  files["group_page_all_sort.txt"] = crlf(sorted_pages);
  for (int g = 1; g <= groups; ++g) files["wrd_24_" + std::to_string(g) + ".txt"] = "";
  for (std::size_t i = 0; i < words.size(); ++i)
    files["wrd_24_" + std::to_string(group_of[words[i].page]) + ".txt"] +=
        word_line(words[i], id[i], occurrence[i], next[{id[i], words[i].page}], last[{id[i], words[i].page}]) + "\r\n";
  // Per word and page, and per word and group, in word id order.
  for (int g = 1; g <= groups; ++g) files["word_pages_" + std::to_string(g) + ".txt"] = "";
  files["word_groups.txt"] = "";
  for (const std::string& word_id : ids_in_order) {
    std::string first_form;
    std::map<int, int> per_group;
    for (const std::string& page : pages_of[word_id]) {
      const word_at* first = nullptr;
      std::size_t first_index = 0;
      int count = 0;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (id[i] != word_id || words[i].page != page) continue;
        ++count;
        if (first == nullptr) {
          first = &words[i];
          first_index = i;
        }
      }
      if (first_form.empty()) first_form = first->word;
      per_group[group_of[page]] += count;
      files["word_pages_" + std::to_string(group_of[page]) + ".txt"] +=
          fields({word_id, page, first->word, std::to_string(occurrence[first_index]), std::to_string(count)}) + "\r\n";
    }
    for (const auto& [g, count] : per_group)
      files["word_groups.txt"] += fields({word_id, std::to_string(g), std::to_string(count), first_form}) + "\r\n";
  }
  return files;
}

// Words in reading order over several pages: case forms on one line, words
// that sort before and after others by their closing quote, non-ASCII bytes,
// entities, frequent words.
std::vector<word_at> sample_words(int pages, int lines_per_page, std::uint64_t seed) {
  static const std::vector<std::string> vocabulary = {"The",
                                                      "the",
                                                      "THE",
                                                      "abc",
                                                      "abc!",
                                                      "Abc",
                                                      "abc d",
                                                      "zed",
                                                      "Zed,",
                                                      "\xC3\xA9t\xC3\xA9",
                                                      "\xC3\x89T\xC3\x89",
                                                      "a&nbsp;b",
                                                      "&NBSP;x",
                                                      "[bracket]",
                                                      "_under",
                                                      "word's",
                                                      "12345",
                                                      "page",
                                                      "ID-card",
                                                      "id00000003"};
  std::vector<word_at> words;
  std::uint64_t state = seed;
  auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int page = 1; page <= pages; ++page) {
    std::string digits = std::to_string(page);
    std::string name = "page_" + std::string((pages > 99 ? 3 : 2) - digits.size(), '0') + digits + ".htm";
    for (int line = 1; line <= lines_per_page; ++line) {
      long long column = 1 + static_cast<long long>(next(3));
      for (std::uint64_t i = 0, n = next(7); i < n; ++i) {
        const std::string& word = vocabulary[next(4) == 0 ? next(vocabulary.size()) : next(3)];
        words.push_back({word, name, line, column});
        column += static_cast<long long>(word.size()) + 1 + static_cast<long long>(next(2));
      }
    }
  }
  return words;
}

TEST_F(word_tables_test, give_what_a_literal_reading_of_the_rules_gives) {
  for (long long input_files : {1, 2, 3, 4}) {
    SCOPED_TRACE(input_files);
    std::vector<word_at> words = sample_words(4, 30, 7 + static_cast<std::uint64_t>(input_files));
    build(word_records(words), input_files);
    EXPECT_EQ(tables(), reference_tables(words, input_files));
  }
}

// Past 64 groups the group tables are written through a sort by group, one
// file after another; they hold the same.
TEST_F(word_tables_test, give_the_same_with_many_groups) {
  std::vector<word_at> words = sample_words(150, 4, 11);
  the_run().limits.sort_run_bytes = 2000;
  build(word_records(words), 2);
  ASSERT_EQ(the_run().group_count, 75);
  EXPECT_EQ(tables(), reference_tables(words, 2));
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().starts_with("word_pages_run_")) << entry.path() << " left behind";
}

// Tiny limits: sort runs merged in more than one pass, word numbers kept in
// many chunk files, a word's occurrences on one page spilled to disk.
TEST_F(word_tables_test, give_the_same_with_everything_on_disk) {
  std::vector<word_at> words = sample_words(3, 120, 3);
  for (long long column = 1; column < 60; column += 4)
    words.push_back({column % 8 == 1 ? "The" : "the", "page_04.htm", 1, column});
  the_run().limits.sort_run_bytes = 300;
  the_run().limits.word_number_chunk = 7;
  the_run().limits.page_run_entries = 2;
  build(word_records(words), 2);
  EXPECT_EQ(tables(), reference_tables(words, 2));
  for (const auto& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("word_run_") || name.starts_with("word_numbers_") ||
                 name.starts_with("word_page_run"))
        << name << " left behind";
  }
}

}  // namespace
}  // namespace docbase
