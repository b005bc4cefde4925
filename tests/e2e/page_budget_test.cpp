// The front door's defaults on a collection that the page budget must split:
// a few hundred texts, one very long text, texts that hold markup, tabs and
// mail addresses in angle brackets. No page passes the budget, groups and
// parts are as full as it allows, every link leads to its anchor, and every
// text is named in the contents page and shows as written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/link_check.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t budget = std::uint64_t{256} << 10;

// Deterministic words: a vocabulary of made-up words, drawn unevenly.
class word_source {
 public:
  explicit word_source(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return state_ >> 33;
  }
  std::string word() {
    std::uint64_t n = next() % 4000;
    n = n * n / 4000;  // the low words more often
    std::string word;
    for (std::uint64_t k = n + 7; word.size() < 3 + n % 7; k = k * 31 + 17) word += static_cast<char>('a' + k % 26);
    return word;
  }
  std::string line(int words) {
    std::string line;
    for (int i = 0; i < words; ++i) line += (i > 0 ? " " : "") + word();
    return line + "\n";
  }

 private:
  std::uint64_t state_;
};

class page_budget_test : public temp_folder_test {
 protected:
  program_result docbase(const std::string& arguments) { return run_front_door(folder(), arguments); }
};

// Writes the collection into texts/ and gives the names of its texts.
std::vector<std::string> write_collection() {
  std::vector<std::string> names;
  word_source words(17);
  for (int t = 0; t < 300; ++t) {
    std::string text;
    for (int l = 0; l < 12 + static_cast<int>(words.next() % 30); ++l) text += words.line(4 + words.next() % 9);
    char name[32];
    std::snprintf(name, sizeof name, "text %03d.txt", t);
    write_file(fs::path("texts") / name, text);
    names.push_back(name);
  }
  std::string long_text;
  for (int l = 0; l < 6000; ++l) long_text += words.line(10);
  write_file("texts/long & winding.txt", long_text);
  names.push_back("long & winding.txt");
  write_file("texts/markup.txt",
             "Options: --conflict=<style> keeps going\n"
             "<script>alert('visible')</script> and <b>bold words</b> stay text\n"
             "Mail <john.smith@example.com> or <URL:https://example.com/x?a=1&b=2>\n"
             "\tindented\tcolumns\there -> & done\n"
             "words after the style tag are indexed\n");
  names.push_back("markup.txt");
  write_file("texts/no words.txt", "a b\n");
  names.push_back("no words.txt");
  return names;
}

TEST_F(page_budget_test, no_page_passes_the_budget_and_every_link_and_text_is_there) {
  const std::vector<std::string> names = write_collection();
  program_result result = docbase("--yes --max-page-size 256K texts -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("over the page budget"), std::string::npos) << result.out;
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\ndocbase: the largest page is [a-z_0-9]+\\.htm \\([0-9.]+ "
                                                       "KiB; page budget 256\\.0 KiB\\)\n$")))
      << result.out;

  std::map<std::string, std::uint64_t> sizes;
  for (const auto& entry : fs::directory_iterator("out")) sizes[entry.path().filename().string()] = entry.file_size();
  std::uint64_t largest = 0;
  for (const auto& [name, size] : sizes) {
    EXPECT_LE(size, budget) << name;
    largest = std::max(largest, size);
  }
  EXPECT_GT(largest, budget / 2);

  // Groups: every group but the last fills its key-word index page or its
  // word search page at least half.
  int groups = 0;
  while (sizes.count("i_" + std::to_string(groups + 1) + ".htm")) ++groups;
  ASSERT_GT(groups, 3);
  for (int g = 1; g < groups; ++g) {
    const std::string n = std::to_string(g);
    EXPECT_GE(std::max(sizes["i_" + n + ".htm"], sizes["s_" + n + ".htm"]), budget / 2) << "group " << n;
  }
  // Parts of the all-words index: all but the last at least half full, and
  // index.htm begins with a link to every part.
  int index_parts = 1;
  while (sizes.count("index_" + std::to_string(index_parts + 1) + ".htm")) ++index_parts;
  ASSERT_GT(index_parts, 1);
  EXPECT_GE(sizes["index.htm"], budget / 2);
  for (int k = 2; k < index_parts; ++k) {
    EXPECT_GE(sizes["index_" + std::to_string(k) + ".htm"], budget / 2) << k;
  }
  const std::string index = read_file("out/index.htm");
  for (int k = 1; k <= index_parts; ++k) {
    const std::string name = k == 1 ? "index.htm" : "index_" + std::to_string(k) + ".htm";
    EXPECT_NE(index.find("<a href=\"" + name + "\">part " + std::to_string(k) + ": "), std::string::npos) << name;
  }

  // The contents page names every text after its page's link, the long one
  // once per part, and every part but the last is at least half full.
  const std::string contents = read_file("out/files_list.htm");
  for (const std::string& name : names) {
    if (name.starts_with("long")) continue;
    EXPECT_NE(contents.find("</span></a> " + name + "<br>"), std::string::npos) << name;
  }
  const std::regex part(
      R"re(<a href="(page_[0-9]+\.htm)">[^\n]*</a> long &amp; winding\.txt, part ([0-9]+) of ([0-9]+)<br>)re");
  int parts = 0, of = 0;
  for (std::sregex_iterator it(contents.begin(), contents.end(), part), end; it != end; ++it) {
    ++parts;
    of = std::stoi((*it)[3].str());
    EXPECT_EQ(std::stoi((*it)[2].str()), parts);
    if (parts < of) {
      EXPECT_GE(sizes[(*it)[1].str()], budget / 2) << (*it)[1].str();
    }
  }
  EXPECT_GT(parts, 3);
  EXPECT_EQ(parts, of);

  // The markup of a text shows as written: its words with angle brackets are
  // on its page and in the index, and nothing after "<style>" is lost.
  std::smatch markup_page;
  ASSERT_TRUE(std::regex_search(contents, markup_page,
                                std::regex(R"re(<a href="(page_[0-9]+\.htm)">[^\n]*</a> markup\.txt<br>)re")));
  const std::string page = read_file("out/" + markup_page[1].str());
  for (const char* shown : {">--conflict=&lt;style&gt;</span>", ">&lt;john.smith@example.com&gt;</span>",
                            ">&lt;b&gt;bold</span>", ">words</span>", ">indexed</span>", ">columns</span>"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  EXPECT_EQ(page.find("<style>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find('\t'), std::string::npos);
  // A lone "&" and "->" are no words.
  EXPECT_EQ(page.find(">&amp;</span>"), std::string::npos);
  EXPECT_EQ(page.find(">-&gt;</span>"), std::string::npos);

  std::size_t checked = 0;
  for (const std::string& broken : broken_links("out", checked)) ADD_FAILURE() << broken;
  EXPECT_GT(checked, 1000u);
}

// Only a page made of a single text line longer than the budget passes it
// (with the group pages it fills), and the run says so.
TEST_F(page_budget_test, a_single_line_longer_than_the_budget_passes_it_and_the_run_says_so) {
  std::string line;
  for (int word = 0; word < 3000; ++word) line += "word" + std::to_string(word) + " ";
  write_file("texts/one line.txt", "a first line\n" + line + "\na last line\n");
  program_result result = docbase("--yes --max-page-size 256K texts -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("docbase: one line.txt, line 2: a single line longer than the page budget; its page "
                            "passes it\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("\ndocbase: page_03.htm ("), std::string::npos) << result.out;
  EXPECT_TRUE(
      std::regex_search(result.out, std::regex("\\) is over the page budget\ndocbase: the largest page is "
                                               "[a-z_0-9]+\\.htm \\([0-9.]+ MiB; page budget 256\\.0 KiB\\)\n$")))
      << result.out;
  EXPECT_NE(read_file("out/files_list.htm").find("</span></a> one line.txt, part 2 of 3<br>"), std::string::npos);
  for (const auto& entry : fs::directory_iterator("out"))
    if (entry.file_size() > budget) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "page_03.htm" || name.starts_with("i_") || name.starts_with("s_")) << name;
    }
}

// A text whose name leaves room for its page's name ("_01.htm" in place of
// ".txt") but not for its parts' (".p2_01.htm") is taken in under a shorter
// name, and the contents page names every part by the user's name.
TEST_F(page_budget_test, a_text_with_a_name_near_the_longest_is_cut_into_parts_all_the_same) {
  const std::string name = std::string(248, 'n') + ".txt";
  std::string line;
  for (int word = 0; word < 3000; ++word) line += "word" + std::to_string(word) + " ";
  write_file(fs::path("texts") / name, "a first line\n" + line + "\na last line\n");
  program_result result = docbase("--yes --max-page-size 256K texts -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("a text whose name is too long for the pages made from it is taken in as nnn"),
            std::string::npos)
      << result.err;
  const std::string contents = read_file("out/files_list.htm");
  for (const char* part : {", part 1 of 3<br>", ", part 2 of 3<br>", ", part 3 of 3<br>"})
    EXPECT_NE(contents.find("</span></a> " + name + part), std::string::npos) << part;
}

// The contents page of very many texts comes in parts within the budget:
// files_list.htm begins with a line per part, naming its first and last
// text, every text is named once, and the key-word index pages and word
// search pages link to the part that holds a page's line.
TEST_F(page_budget_test, the_contents_page_of_very_many_texts_comes_in_parts) {
  for (int t = 0; t < 3000; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "note %04d.txt", t);
    write_file(fs::path("texts") / name, "word" + std::to_string(t) + " alpha beta\n");
  }
  program_result result = docbase("--yes --max-page-size 256K texts -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("over the page budget"), std::string::npos) << result.out;
  ASSERT_TRUE(fs::exists("out/files_list_2.htm"));
  EXPECT_FALSE(fs::exists("out/files_list_3.htm"));

  // Each part's lines, in order: every text once, the promotional page first.
  std::vector<std::string> lines[2];
  const std::regex line(R"re(<a href="(page_[0-9]+\.htm)"><span id = "\1" >\1</span></a>( ([^<\n]*))?<br>)re");
  for (int k = 0; k < 2; ++k) {
    const std::string part = read_file(k == 0 ? "out/files_list.htm" : "out/files_list_2.htm");
    EXPECT_LE(part.size(), budget) << k;
    EXPECT_GT(part.size(), budget / 8) << k;
    for (std::sregex_iterator it(part.begin(), part.end(), line), end; it != end; ++it)
      lines[k].push_back((*it)[3].matched ? (*it)[3].str() : (*it)[1].str());
  }
  ASSERT_FALSE(lines[0].empty());
  ASSERT_FALSE(lines[1].empty());
  EXPECT_TRUE(lines[0].front().starts_with("page_")) << lines[0].front();
  std::vector<std::string> named(lines[0].begin() + 1, lines[0].end());
  named.insert(named.end(), lines[1].begin(), lines[1].end());
  ASSERT_EQ(named.size(), 3000u);
  for (int t = 0; t < 3000; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "note %04d.txt", t);
    EXPECT_EQ(named[static_cast<std::size_t>(t)], name);
  }
  const std::string first = read_file("out/files_list.htm");
  EXPECT_NE(first.find("<body>\r\n<a href=\"files_list.htm\">part 1: " + lines[0].front() + "</a> &ndash; " +
                       lines[0].back() + "<br>\r\n<a href=\"files_list_2.htm\">part 2: " + lines[1].front() +
                       "</a> &ndash; " + lines[1].back() + "<br>\r\n"),
            std::string::npos);
  EXPECT_NE(read_file("out/files_list_2.htm").find("<a href=\"files_list.htm\">The parts of the contents</a>"),
            std::string::npos);

  // The last texts are in the second part, and the last group's pages link
  // there.
  int groups = 0;
  while (fs::exists("out/i_" + std::to_string(groups + 1) + ".htm")) ++groups;
  const std::string last = std::to_string(groups) + ".htm";
  EXPECT_NE(read_file("out/i_" + last).find("<a href=\"files_list_2.htm#page_"), std::string::npos);
  EXPECT_NE(read_file("out/s_" + last).find("<a href=\"files_list_2.htm#page_"), std::string::npos);
  std::size_t checked = 0;
  for (const std::string& broken : broken_links("out", checked)) ADD_FAILURE() << broken;
  EXPECT_GT(checked, 10000u);
}

}  // namespace
}  // namespace docbase::testing
