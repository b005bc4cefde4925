#include "output/all_words_index.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "output/html_blocks.h"
#include "work_files/index_parts_file.h"
#include "work_files/word_groups_file.h"
#include "work_files/word_ids.h"

namespace docbase {

namespace {

// The link to a word's entry in one group's key-word index page, with the
// number of its occurrences in that group's pages.
void write_entry(record_writer& index, std::string_view word_id, std::string_view group, std::string_view occurrences) {
  index.write_line("&nbsp;&nbsp;<a href=\"i_", group, ".htm#", word_id, "\" id=\"", word_id, "\">(i_", group,
                   ",&nbsp;&nbsp;", occurrences, ")</a>");
}

// Whether the words occur at least three times in all.
bool three_or_more_occurrences() {
  word_groups_file_reader table;
  table.open();
  word_group record;
  std::uint64_t occurrences = 0;
  while (occurrences < 3 && table.next(record)) occurrences += record.occurrences;
  return occurrences >= 3;
}

// Opens a part and writes what stands before its words: index.htm begins
// with a link to every part, the others with a link to index.htm.
void begin_part(record_writer& index, const index_part_files& parts, std::size_t part) {
  index.open_for_output(parts.name(part));
  index.mark_finished_page();
  write_head_lines(index, "index of key words");
  if (parts.count() > 1) {
    if (part == 0) {
      for (std::size_t k = 0; k < parts.count(); ++k)
        index.write_line("<a href=\"", parts.name(k), "\">part ", std::to_string(k + 1), ": ", parts.first_word(k),
                         "</a> &ndash; ", parts.last_word(k), "<br>");
    } else {
      index.write_line("<a href=\"index.htm\">The parts of the index of all words</a><br><br>");
    }
  }
  write_description_block(index);
  index.write_line("<br><br>");
  index.write_line("Use a combination of two keys (CTRL + F) to search.");
  index.write_line("<br><br>");
}

void end_part(record_writer& index) {
  index.write_line("</body>");
  index.write_line("</html>");
  index.close();
}

}  // namespace

index_part_files::index_part_files() {
  for (index_part& part : read_index_parts_file()) {
    firsts_.push_back(part.first);
    names_.push_back(names_.empty() ? "index.htm" : "index_" + std::to_string(names_.size() + 1) + ".htm");
    first_words_.push_back(std::move(part.first_word));
    last_words_.push_back(std::move(part.last_word));
  }
  if (names_.empty()) {
    firsts_.push_back(0);
    names_.push_back("index.htm");
    first_words_.emplace_back();
    last_words_.emplace_back();
  }
}

std::size_t index_part_files::part_of(std::uint64_t index) const {
  auto after = std::upper_bound(firsts_.begin(), firsts_.end(), index);
  return after == firsts_.begin() ? 0 : static_cast<std::size_t>(after - firsts_.begin() - 1);
}

const std::string& index_part_files::file_of(std::string_view word_id) const {
  if (names_.size() == 1) return names_.front();
  return names_[part_of(word_id_index(word_id))];
}

// A word's records in word_groups.txt stand together, one per group in group
// order, each with the word's form in reading order.
void write_all_words_index() {
  const bool three_or_more = three_or_more_occurrences();
  write_progress(70);

  const index_part_files parts;
  record_writer index;
  std::size_t part = 0;
  begin_part(index, parts, part);

  word_groups_file_reader table;
  table.open();
  word_group record;
  std::string word_id;
  bool first = true;
  bool first_of_part = true;
  while (table.next(record)) {
    if (first && three_or_more) write_progress(80);
    const bool new_word = first || record.word_id != word_id;
    if (new_word && parts.count() > 1) {
      const std::size_t its_part = parts.part_of(word_id_index(record.word_id));
      if (its_part != part) {
        end_part(index);
        part = its_part;
        begin_part(index, parts, part);
        first_of_part = true;
      }
    }
    if (new_word) {
      if (!first_of_part) index.write_line("<br>");
      index.write_line(record.word);
      word_id = record.word_id;
    }
    first = false;
    first_of_part = false;
    write_entry(index, record.word_id, std::to_string(record.group), std::to_string(record.occurrences));
  }
  end_part(index);
}

}  // namespace docbase
