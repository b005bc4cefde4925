/*
 * Writes s_[g].htm from the group's word records in reading order. Consecutive records that share
 * a page and line become one output line: the first word is an anchor plus an index link, and each
 * later word is a link into i_[g].htm. A line ends when the page or line changes or the records
 * run out. A link block then follows, whose web queries use a phrase that search_phrase builds
 * from that line's words. seeded_fractions supplies the random picks for long phrases, and its
 * fixed seed gives the same picks on every run.
 */
#include "output/word_search_page.h"

#include <array>
#include <cmath>

#include "ground/bytes.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/all_words_index.h"
#include "output/contents_page.h"
#include "output/group_words.h"
#include "output/html_blocks.h"

namespace docbase {

namespace {

// The most words a phrase holds; text returns the whole joined phrase up to this count.
constexpr std::size_t phrase_slots = 28;

// The link block of one finished line links to the key-word index entry of the line's first word,
// its all-words index part and the contents part of the page. It then adds web searches for the
// phrase: one within the target site and one within the program site, each only when that site is
// set, and one without a site. The phrase goes into the query unescaped, blanks included.
void write_link_block(record_writer& search, const std::string& group, const std::string& first_word_id,
                      const std::string& page, const std::string& phrase, const std::string& target_site,
                      const index_part_files& index_parts, const contents_part_files& contents_parts) {
  const run_values& run = the_run();
  search.write_line("<a href=\"i_", group, ".htm#", first_word_id, "\">i_", group, "</a>");
  search.write_line("&nbsp <a href=\"", index_parts.file_of(first_word_id), "#", first_word_id, "\">index</a>");
  search.write_line("&nbsp <a href=\"", contents_parts.file_of(page), "#", page, "\"> Content (", page, ")</a>");
  if (!target_site.empty()) {
    search.write_line("&nbsp <a href=\"", search_base, "/search?q=", phrase, " site:", target_site, "\"> ", target_site,
                      "</a>");
  }
  if (!run.program_site.empty()) {
    search.write_line("&nbsp <a href=\"", search_base, "/search?q=", phrase, " site:", run.program_site, "\"> ",
                      run.program_site, "</a>");
  }
  search.write_line("&nbsp <a href=\"", search_base, "/search?q=", phrase, "\"> web_search </a>");
  search.write_line("<br><br>");
}

}  // namespace

// Keeps where the newest word begins, so text can limit its random places to the words before it;
// after "a" and "bc", joined_ is "a bc " and length_before_last_ is 2.
void search_phrase::add_word(std::string_view word) {
  length_before_last_ = joined_.size();
  joined_ += trim_blanks(word);
  joined_ += ' ';
  ++words_;
}

// Empties the phrase so the next line starts fresh.
void search_phrase::clear() {
  joined_.clear();
  words_ = 0;
  length_before_last_ = 0;
}

// Each slot takes the blank at or after a random place among all words but the
// last, and the word after that blank.
std::string search_phrase::text(const random_fraction& next_random) const {
  // With at most 28 words the phrase is every trimmed word followed by one blank.
  if (words_ <= phrase_slots) return joined_;
  const std::string_view joined = joined_;
  const std::size_t limit = length_before_last_;
  std::array<std::string_view, phrase_slots> slots{};
  for (std::string_view& slot : slots) {
    // Traced example: with joined "a bc de " and limit 5, the fraction 0.5 gives place 2,
    // first_blank 1 and next_blank 4, so the slot is " bc". Place 0 is raised to 1 so that place -
    // 1 cannot wrap around.
    auto place = static_cast<std::size_t>(std::floor(next_random() * static_cast<double>(limit)));
    if (place == 0) place = 1;
    std::size_t first_blank = joined.find(' ', place - 1);
    // A blank at or past the limit would begin no word; a slot left empty adds nothing, so the
    // phrase can hold fewer than 28 words.
    if (first_blank == std::string_view::npos || first_blank + 1 > limit) continue;
    std::size_t next_blank = joined.find(' ', first_blank + 1);
    if (next_blank == std::string_view::npos) continue;
    slot = joined.substr(first_blank, next_blank - first_blank);
  }
  // Repeats are emptied by comparing the bytes of the views, so the same word picked from two
  // places appears only once.
  for (std::size_t i = 0; i + 1 < phrase_slots; ++i) {
    for (std::size_t j = i + 1; j < phrase_slots; ++j) {
      if (slots[j] == slots[i]) slots[j] = {};
    }
  }
  std::string phrase;
  for (std::string_view slot : slots) phrase += slot;
  return phrase;
}

// mt19937 yields 32-bit values, and dividing by 2^32 maps each to a fraction from 0 up to but not
// including 1.
double seeded_fractions::operator()() { return static_cast<double>(generator_()) / 4294967296.0; }

void write_word_search_page(int group, word_records* records) {
  const std::string group_text = std::to_string(group);
  record_writer search;
  search.open_for_output("s_" + group_text + ".htm");
  search.mark_finished_page();
  write_head_lines(search, "search.htm, content (only words) from input *.htm files");
  write_highlight_script(search);

  // The target site stands in the page as text and in an attribute: written
  // as HTML, an ordinary address keeps its bytes.
  const std::string target_site = escape_html(the_run().target_site);
  seeded_fractions fractions;
  // The lambda holds fractions by reference, so one generator's state runs on across every line of
  // the page.
  const random_fraction next_random = [&fractions] { return fractions(); };
  // A shared word_records reader continues through the run's groups in order; without one, this
  // reader reads wrd_01.txt on its own.
  group_word_reader words = records != nullptr ? group_word_reader(group, *records) : group_word_reader(group);
  const index_part_files index_parts;
  const contents_part_files contents_parts;
  group_word record;
  std::string page;
  std::string line;
  std::string first_word_id;
  search_phrase phrase;
  bool in_line = false;
  while (words.next(record)) {
    // Lines are compared as the record texts stand, so a change to either page or line text closes
    // the current line.
    if (in_line && (record.page != page || record.line != line)) {
      search.write_line("<br>");
      write_link_block(search, group_text, first_word_id, page, phrase.text(next_random), target_site, index_parts,
                       contents_parts);
      in_line = false;
    }
    if (!in_line) {
      // write_text keeps the output on the same line, and the line's first word shows twice: as
      // plain text inside its anchor, then as an index link.
      search.write_text("<span id=\"", record.word_id, "_", record.occurrence, "\">", record.word,
                        " &nbsp </span>&nbsp <a href=\"i_", group_text, ".htm#", record.word_id, "\">", record.word,
                        "</a></span>");
      page = record.page;
      line = record.line;
      first_word_id = record.word_id;
      phrase.clear();
      in_line = true;
    } else {
      search.write_text(" <span id=\"", record.word_id, "_", record.occurrence, "\"><a href=\"i_", group_text, ".htm#",
                        record.word_id, "\">", record.word, "</a></span>");
    }
    // Every word joins the phrase, the first one included.
    phrase.add_word(record.word);
  }
  // The last line has no later record to close it, so its link block is written here.
  if (in_line) {
    search.write_line("<br>");
    write_link_block(search, group_text, first_word_id, page, phrase.text(next_random), target_site, index_parts,
                     contents_parts);
  }
  search.write_line("</body> <br>");
  search.write_line("</html> <br>");
  search.close();
}

}  // namespace docbase
