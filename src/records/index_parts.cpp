/*
 * Splits the all-words index into parts by reading word_groups.txt in order and totalling, per
 * word index, the estimated bytes of its word line and its group entries, then packing whole words
 * into parts until the room left by the page frame is used up. The first part's room is further
 * reduced by a reserve for the list of parts at its head, which settle_index_parts sizes through
 * part_lines.
 */
#include "records/index_parts.h"

#include <array>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/page_budget.h"
#include "ground/record_file.h"
#include "work_files/word_groups_file.h"
#include "work_files/word_ids.h"

namespace docbase {

namespace {

// Bytes that the list of parts takes in index.htm: one line per part, sized by the lengths of its
// first and last words.
std::uint64_t part_lines(const std::vector<index_part>& parts) {
  std::uint64_t bytes = 0;
  for (const index_part& part : parts)
    bytes += page_bound::all_words_part_line(part.first_word.size(), part.last_word.size());
  return bytes;
}

}  // namespace

std::vector<index_part> cut_index_parts(std::uint64_t budget, std::uint64_t first_part_reserve) {
  std::vector<index_part> parts;
  const std::uint64_t frame = page_bound::all_words_frame();
  word_groups_file_reader table;
  table.open();
  word_group record;
  std::uint64_t size = 0;
  index_part word;
  std::uint64_t word_bytes = 0;
  bool have_word = false;
  // Places the word gathered so far: it opens a new part when there is none yet or when the
  // current part already holds bytes and this word would pass its room, so a word larger than the
  // room still gets a part of its own.
  auto end_word = [&] {
    if (!have_word) return;
    // The reserve counts only while the first part is the one being filled; if budget does not
    // exceed frame plus reserve, room falls to 1 and each word takes its own part (budget 1000,
    // frame 100, reserve 0: room 900, a part at 800 rejects a 150-byte word).
    const std::uint64_t room = budget > frame + (parts.size() == 1 ? first_part_reserve : 0)
                                   ? budget - frame - (parts.size() == 1 ? first_part_reserve : 0)
                                   : 1;
    if (parts.empty() || (size > 0 && size + word_bytes > room)) {
      parts.push_back(word);
      size = 0;
    }
    parts.back().last = word.first;
    parts.back().last_word = word.first_word;
    size += word_bytes;
  };
  while (table.next(record)) {
    const std::uint64_t index = word_id_index(record.word_id);
    // Records of one word index stand together, so a change of index ends the word before.
    if (!have_word || index != word.first) {
      end_word();
      word = {index, index, std::string(record.word), std::string(record.word)};
      word_bytes = page_bound::all_words_word(record.word.size());
      have_word = true;
    }
    word_bytes += page_bound::all_words_entry(record.word_id.size(), std::to_string(record.group).size(),
                                              std::to_string(record.occurrences).size());
  }
  end_word();
  return parts;
}

void settle_index_parts() {
  const std::uint64_t budget = page_bound::budget();
  // A budget of 0 means no budget, so no parts are written.
  if (budget == 0) return;
  // index.htm begins with a line per part.
  write_index_parts_file(page_bound::cut_with_room_for_the_list(
      [budget](std::uint64_t reserve) { return cut_index_parts(budget, reserve); }, part_lines));
}

}  // namespace docbase
