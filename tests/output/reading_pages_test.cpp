#include "output/reading_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "output_fixture.h"

namespace docbase::testing {
namespace {

std::string target(const std::string& id, const std::string& page, const std::string& word) {
  return "<span id=\"" + id + "\" type = \"text/javascript\"ondblclick = \"window.open('" + page + "#" + id +
         "'); window.event.cancelbubble = true;\">" + word + "</span>";
}

class reading_pages_test : public output_test {};

// A run of one text: the promotional page page_01.htm and page_02.htm, both in
// group 1, as the normalised pages hold them. The word ids follow the words'
// order: Apples 0, are 1, here 2, htm_wrk\notes.htm 3, red. 4, Welcome 5.
TEST_F(reading_pages_test, one_text_run_gives_the_reading_pages_line_by_line) {
  the_run().find_word = 0;
  write_file("page_01.htm", crlf({"<br><html>", "<br><body>", "<br>Welcome here", "<br></body>", "<br></html>"}));
  write_file("page_02.htm", crlf({"<br><HTML>", "<br><head>",
                                  "<br><meta http-equiv=\"content-type\"  content=\"text/HTML; charset=utf-8\">",
                                  "<br><title>", "<br>htm_wrk\\notes.htm", "<br></title>", "<br></head>", "<br><body>",
                                  "<br>Apples are red.", "<br></body>", "<br></html>"}));
  make_word_tables({word_record("Welcome", "page_01.htm", 3, 5), word_record("here", "page_01.htm", 3, 13),
                    word_record("htm_wrk\\notes.htm", "page_02.htm", 5, 5), word_record("Apples", "page_02.htm", 9, 5),
                    word_record("are", "page_02.htm", 9, 12), word_record("red.", "page_02.htm", 9, 16)},
                   1);

  write_reading_pages(1);

  std::vector<std::string> first = {"<br><html>"};
  append(first, script_lines(false));
  append(first,
         {"<br>", "<a href=\"page_02.htm\"> Next </a> ", "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>",
          "<br>", target("id00000005", "page_01.htm", "Welcome"), " ", target("id00000002", "page_01.htm", "here"), "",
          // Finished because the next record names another page: Next without a blank.
          "<br>", "<a href=\"page_02.htm\"> Next </a>", "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>",
          "<br></html>"});
  EXPECT_EQ(read_file("page_01.htm"), crlf(first));

  std::vector<std::string> second = {"<br><HTML>",
                                     "<br><head>",
                                     "<br><meta http-equiv=\"content-type\"  content=\"text/HTML; charset=utf-8\">",
                                     "<br><title>",
                                     "<br>",
                                     target("id00000003", "page_02.htm", "htm_wrk\\notes.htm"),
                                     "",
                                     "<br></title>",
                                     "<br></head>"};
  append(second, script_lines(false));
  append(second,
         {"<br>", "<a href=\"page_01.htm\"> Before </a> ", "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>",
          "<br>", target("id00000000", "page_02.htm", "Apples"), " ", target("id00000001", "page_02.htm", "are"), " ",
          target("id00000004", "page_02.htm", "red."), "", "<br>", "<a href=\"page_01.htm\"> Before </a> ",
          "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>", "<br></html>"});
  EXPECT_EQ(read_file("page_02.htm"), crlf(second));

  // Each page was made in its work file, which took the page's name.
  EXPECT_FALSE(std::filesystem::exists("page_01_02.htm"));
  EXPECT_FALSE(std::filesystem::exists("page_02_02.htm"));
}

// Words at column 1, text that stays unindexed, and the last page of a group
// that has a next page in the contents list: its bottom Next ends with a blank.
// Two texts: page_01.htm and page_02.htm form group 1, page_03.htm group 2;
// the ids are first 0, He 1, said 2, third 3.
TEST_F(reading_pages_test, he_said_hello_on_the_last_page_of_a_group) {
  the_run().find_word = 0;
  write_file("page_01.htm", crlf({"<br><body>", "<br>first", "<br></body>"}));
  write_file("page_02.htm", crlf({"<br><body>", "He said hello.", "<br></body>"}));
  write_file("page_03.htm", crlf({"<br><body>", "<br>third", "<br></body>"}));
  make_word_tables({word_record("first", "page_01.htm", 2, 5), word_record("He", "page_02.htm", 2, 1),
                    word_record("said", "page_02.htm", 2, 4), word_record("third", "page_03.htm", 2, 5)},
                   2);

  write_reading_pages(1);

  std::vector<std::string> expected = script_lines(false);
  append(expected,
         {"<br>", "<a href=\"page_01.htm\"> Before </a> ", "<a href=\"page_03.htm\"> Next </a> ",
          "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>", "", target("id00000001", "page_02.htm", "He"),
          " ", target("id00000002", "page_02.htm", "said"), " hello.", "<br>", "<a href=\"page_01.htm\"> Before </a> ",
          "<a href=\"page_03.htm\"> Next </a> ", "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>"});
  EXPECT_EQ(read_file("page_02.htm"), crlf(expected));
  // The next group's page is left as it was.
  EXPECT_EQ(read_file("page_03.htm"), crlf({"<br><body>", "<br>third", "<br></body>"}));
}

// The hidden navigation after an occurrence: its number, a link to the next
// number when the page has one, links to the group's index and search pages
// and the contents page, and the next page that has the word, if any.
std::vector<std::string> hidden(const std::string& id, const std::string& n, const std::string& step,
                                const std::string& next_page) {
  std::vector<std::string> lines = {
      "<span hidden id=\"" + id + "\">",
      "(" + n + ")(<a href=\"#" + id + "_" + step + (step == n ? "\"></a>" : "\">&gt;</a>,"),
      "<a href=\"i_2.htm#" + id + "\">i</a>,", "<a href=\"s_2.htm#" + id + "_" + n + "\">s</a>,"};
  if (next_page.empty()) {
    lines.push_back("<a href=\"files_list.htm\">c)</a></span>");
  } else {
    lines.push_back("<a href=\"files_list.htm\">c</a>,");
    lines.push_back("<a href=\"" + next_page + "#" + id + "\">&gt;&gt;)</a></span>");
  }
  lines.push_back("<span id=\"" + id + "_" + n + "\"></span>");
  return lines;
}

// Groups of two pages, as a run of two texts makes them: page_01.htm and
// page_02.htm form group 1, page_03.htm and page_04.htm group 2, page_05.htm
// group 3. In key order (word, page, line, word bytes, column) echo is 0
// (page_01.htm), 1 and 2 (page_02.htm), 3 ECHO, 4 Echo, 5 echo (page_03.htm)
// and 6 (page_05.htm); pages_list is 7 Pages_list, 8 pages_list (page_03.htm)
// and 9 (page_04.htm); solo is 10. So on page_03.htm ECHO is occurrence 4, Echo
// 5 and echo 6, the last on the page, each leading on to page_05.htm;
// pages_list leads on to page_04.htm, where its occurrence 3 is the last of
// all. The word Pages_list itself gets no hidden navigation.
void check_hidden_navigation() {
  write_file("page_01.htm", crlf({"<br><body>", "<br>echo", "<br></body>"}));
  write_file("page_02.htm", crlf({"<br><body>", "<br>echo echo", "<br></body>"}));
  write_file("page_03.htm",
             crlf({"<br><body>", "<br>Echo echo ECHO Pages_list pages_list", "<br>solo", "<br></body>"}));
  write_file("page_04.htm", crlf({"<br><body>", "<br>pages_list", "<br></body>"}));
  write_file("page_05.htm", crlf({"<br><body>", "<br>echo", "<br></body>"}));
  make_word_tables({word_record("echo", "page_01.htm", 2, 5), word_record("echo", "page_02.htm", 2, 5),
                    word_record("echo", "page_02.htm", 2, 10), word_record("Echo", "page_03.htm", 2, 5),
                    word_record("echo", "page_03.htm", 2, 10), word_record("ECHO", "page_03.htm", 2, 15),
                    word_record("Pages_list", "page_03.htm", 2, 20), word_record("pages_list", "page_03.htm", 2, 31),
                    word_record("solo", "page_03.htm", 3, 5), word_record("pages_list", "page_04.htm", 2, 5),
                    word_record("echo", "page_05.htm", 2, 5)},
                   2);
  ASSERT_EQ(the_run().group_count, 3);

  write_reading_pages(2);

  std::vector<std::string> expected = script_lines(true);
  append(expected, {"<br>", "<a href=\"page_02.htm\"> Before </a> ", "<a href=\"page_04.htm\"> Next </a> ",
                    "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>", "<br>",
                    target("id00000000", "page_03.htm", "Echo")});
  append(expected, hidden("id00000000", "5", "6", "page_05.htm"));
  append(expected, {" ", target("id00000000", "page_03.htm", "echo")});
  append(expected, hidden("id00000000", "6", "6", "page_05.htm"));
  append(expected, {" ", target("id00000000", "page_03.htm", "ECHO")});
  append(expected, hidden("id00000000", "4", "5", "page_05.htm"));
  append(expected, {" ", target("id00000007", "page_03.htm", "Pages_list"), " ",
                    target("id00000007", "page_03.htm", "pages_list")});
  append(expected, hidden("id00000007", "2", "2", "page_04.htm"));
  append(expected, {"", "<br>", target("id00000010", "page_03.htm", "solo")});
  append(expected, hidden("id00000010", "1", "1", ""));
  append(expected, {"", "<br>", "<a href=\"page_02.htm\"> Before </a> ", "<a href=\"page_04.htm\"> Next </a>",
                    "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>"});
  EXPECT_EQ(read_file("page_03.htm"), crlf(expected));

  std::vector<std::string> last = script_lines(true);
  append(last, {"<br>", "<a href=\"page_03.htm\"> Before </a> ", "<a href=\"page_05.htm\"> Next </a> ",
                "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>", "<br>",
                target("id00000007", "page_04.htm", "pages_list")});
  append(last, hidden("id00000007", "3", "3", ""));
  append(last, {"", "<br>", "<a href=\"page_03.htm\"> Before </a> ", "<a href=\"page_05.htm\"> Next </a> ",
                "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>"});
  EXPECT_EQ(read_file("page_04.htm"), crlf(last));
}

// The same pages also when the tables are made a record at a time.
// A double quote inside a word is an apostrophe in its record. The console
// program's page shows the record's word; a plain text taken in with its
// markup escaped shows the line's own bytes, as written.
TEST_F(reading_pages_test, a_plain_text_shows_a_word_with_double_quotes_as_written) {
  the_run().find_word = 0;
  for (const bool as_written : {false, true}) {
    SCOPED_TRACE(as_written);
    the_run().front_door.escape_markup = as_written;
    write_file("page_01.htm", crlf({"<br><body>", "<br>key=\"value\" set", "<br></body>"}));
    make_word_tables({word_record("key='value'", "page_01.htm", 2, 5), word_record("set", "page_01.htm", 2, 17)}, 1);
    write_reading_pages(1);
    const std::string page = read_file("page_01.htm");
    const std::string shown = as_written ? "key=\"value\"" : "key='value'";
    EXPECT_NE(page.find("\r\n<br>\r\n" + target("id00000000", "page_01.htm", shown) + "\r\n \r\n" +
                        target("id00000001", "page_01.htm", "set") + "\r\n"),
              std::string::npos)
        << page;
  }
}

TEST_F(reading_pages_test, hidden_navigation_links_the_occurrences_of_a_page) {
  for (bool small_limits : {false, true}) {
    SCOPED_TRACE(small_limits);
    if (small_limits) {
      // The tables made a record at a time, through their work files.
      the_run().limits.sort_run_bytes = 1;
      the_run().limits.word_number_chunk = 1;
      the_run().limits.page_run_entries = 1;
    }
    check_hidden_navigation();
  }
}

// The top navigation goes before the body-start line also when that line holds
// the page's first word; the pieces of the line follow it.
TEST_F(reading_pages_test, first_word_on_the_body_line_itself) {
  the_run().find_word = 0;
  write_file("page_01.htm", crlf({"<br><body>Start", "<br></body>"}));
  make_word_tables({word_record("Start", "page_01.htm", 1, 11)}, 1);

  write_reading_pages(1);

  std::vector<std::string> expected = script_lines(false);
  append(expected, {"<br>", "<a href=\"files_list.htm\"> Content </a><br>", "<br><body>",
                    target("id00000000", "page_01.htm", "Start"), "", "<br>",
                    "<a href=\"files_list.htm\"> Content </a><br>", "<br></body>"});
  EXPECT_EQ(read_file("page_01.htm"), crlf(expected));
}

TEST_F(reading_pages_test, an_empty_group_word_file_touches_no_page) {
  write_file("page_01.htm", crlf({"<br><body>", "<br>Nothing here", "<br></body>"}));
  write_file("wrd_24_2.txt", "");
  write_file("group_page_all_sort.txt", crlf({"page_01.htm"}));

  write_reading_pages(2);

  EXPECT_EQ(read_file("page_01.htm"), crlf({"<br><body>", "<br>Nothing here", "<br></body>"}));
  EXPECT_FALSE(std::filesystem::exists("page_01_02.htm"));
}

TEST_F(reading_pages_test, group_word_files_are_kept_in_wrd_24_and_stay_as_they_were) {
  const std::string first = "\"page_01.htm\",\"         3\",\"     5\",\"Welcome\",\"id00000004\",\"1\",\"\",\"1\"\r\n";
  const std::string second = "\"page_02.htm\",\"         3\",\"     5\",\"Other\",\"id00000005\",\"1\",\"\",\"1\"\r\n";
  write_file("wrd_24_1.txt", first);
  write_file("wrd_24_2.txt", second);
  keep_group_copies();
  EXPECT_EQ(read_file("wrd_24/wrd_24_1.txt"), first);
  EXPECT_EQ(read_file("wrd_24/wrd_24_2.txt"), second);

  // A second time the folder exists: it is emptied and filled again.
  write_file("wrd_24/wrd_24_9.txt", "left from an earlier run");
  write_file("wrd_24_2.txt", "");
  keep_group_copies();
  EXPECT_FALSE(std::filesystem::exists("wrd_24/wrd_24_9.txt"));
  EXPECT_EQ(read_file("wrd_24/wrd_24_2.txt"), "");
  EXPECT_EQ(read_file("wrd_24_1.txt"), first);
}

TEST(body_start_line, is_a_body_tag_after_a_bracket_and_blanks_only) {
  struct example {
    const char* line;
    bool body_start;
  };
  const example examples[] = {
      {"<body>", true},   {"<br><BODY>", true},     {"< body>", true}, {"<  Body bgcolor=x>", true},
      {"<p>body", false}, {"nobody <body>", false}, {"body <", false}, {"", false},
      {"<br>", false},    {"<a>somebody", false},
  };
  for (const example& e : examples) EXPECT_EQ(is_body_start_line(e.line), e.body_start) << e.line;
}

TEST_F(reading_pages_test, neighbours_come_from_the_contents_list_in_lower_case) {
  write_file("list.txt", crlf({"page_01.htm", "PAGE_02.htm", "page_03.htm"}));
  neighbour_index index;
  index.load("list.txt");
  std::string before = "x";
  std::string next = "y";
  index.find("page_01.htm", before, next);
  EXPECT_EQ(before, "");
  EXPECT_EQ(next, "page_02.htm");
  index.find("page_02.htm", before, next);
  EXPECT_EQ(before, "page_01.htm");
  EXPECT_EQ(next, "page_03.htm");
  index.find("page_03.htm", before, next);
  EXPECT_EQ(before, "page_02.htm");
  EXPECT_EQ(next, "");
  // A page that is not listed leaves both as they were.
  before = "kept";
  next = "also kept";
  index.find("page_09.htm", before, next);
  EXPECT_EQ(before, "kept");
  EXPECT_EQ(next, "also kept");
}

}  // namespace
}  // namespace docbase::testing
