#include "output/all_words_index.h"

#include <array>
#include <string>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "output/html_blocks.h"

namespace docbase {

namespace {

constexpr const char* word_groups = "word_groups.txt";

// The link to a word's entry in one group's key-word index page, with the
// number of its occurrences in that group's pages.
void write_entry(record_writer& index, std::string_view word_id, std::string_view group, std::string_view occurrences) {
  index.write_line("&nbsp;&nbsp;<a href=\"i_", group, ".htm#", word_id, "\" id=\"", word_id, "\">(i_", group,
                   ",&nbsp;&nbsp;", occurrences, ")</a>");
}

// Whether the words occur at least three times in all.
bool three_or_more_occurrences() {
  record_reader table;
  table.open_for_reading(word_groups);
  std::array<std::string_view, 4> fields;
  long long occurrences = 0;
  while (!table.at_end_of_file() && occurrences < 3) {
    table.read_record(fields);
    occurrences += leading_number(fields[2]);
  }
  return occurrences >= 3;
}

}  // namespace

// A word's records in word_groups.txt stand together, one per group in group
// order, each with the word's form in reading order.
void write_all_words_index() {
  const bool three_or_more = three_or_more_occurrences();
  write_progress(70);

  record_writer index;
  index.open_for_output("index.htm");
  index.mark_finished_page();
  write_head_lines(index, "index of key words");
  write_description_block(index);
  index.write_line("<br><br>");
  index.write_line("Use a combination of two keys (CTRL + F) to search.");
  index.write_line("<br><br>");

  record_reader table;
  table.open_for_reading(word_groups);
  std::array<std::string_view, 4> fields;  // word id, group, occurrences, word
  std::string word_id;
  bool first = true;
  while (!table.at_end_of_file()) {
    table.read_record(fields);
    if (first) {
      if (three_or_more) write_progress(80);
    } else if (fields[0] != word_id) {
      index.write_line("<br>");
    }
    if (first || fields[0] != word_id) {
      index.write_line(fields[3]);
      word_id = fields[0];
    }
    first = false;
    write_entry(index, fields[0], fields[1], fields[2]);
  }
  index.write_line("</body>");
  index.write_line("</html>");
  index.close();
}

}  // namespace docbase
