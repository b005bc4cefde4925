/*
 * Splits the contents page into parts by walking page_labels.txt and starting a new part whenever
 * the next page's line would overflow the room that the budget leaves. settle_contents_parts
 * leaves it to page_bound::cut_with_room_for_the_list to choose the first part's reserve for its
 * list of parts, which part_lines measures.
 */
#include "pages/contents_parts.h"

#include <string>
#include <string_view>

#include "ground/page_budget.h"
#include "work_files/text_names_files.h"

namespace docbase {

namespace {

// The byte size of the list of parts, one line per part, each line sized from that part's first
// and last labels.
std::uint64_t part_lines(const std::vector<contents_part>& parts) {
  std::uint64_t bytes = 0;
  for (const contents_part& part : parts)
    bytes += page_bound::contents_part_line(part.first_label.size(), part.last_label.size());
  return bytes;
}

}  // namespace

std::vector<contents_part> cut_contents_parts(std::uint64_t budget, std::uint64_t first_part_reserve) {
  std::vector<contents_part> parts;
  const std::uint64_t frame = page_bound::contents_frame();
  name_pairs_reader labels;
  labels.open(page_labels_file_name);
  std::uint64_t size = 0;
  for (name_pair page; labels.next(page);) {
    // The reserve applies while exactly one part exists. If the budget does not exceed frame plus
    // reserve, room becomes 1 and every later page of a part starts a new part.
    const std::uint64_t reserve = parts.size() == 1 ? first_part_reserve : 0;
    const std::uint64_t room = budget > frame + reserve ? budget - frame - reserve : 1;
    const std::uint64_t line = page_bound::contents_entry(page.name.size(), page.shown.size());
    // The promotional page has no text: the list of parts names it by itself.
    const std::string_view label = page.shown.empty() ? page.name : page.shown;
    // A part takes at least one page even when that page's line alone exceeds the room.
    if (parts.empty() || (size > 0 && size + line > room)) {
      parts.push_back({std::string(page.name), {}, std::string(label), {}});
      size = 0;
    }
    parts.back().last_page = page.name;
    parts.back().last_label = label;
    size += line;
  }
  return parts;
}

void settle_contents_parts() {
  const std::uint64_t budget = page_bound::budget();
  // A budget of 0 writes no parts file.
  if (budget == 0) return;
  // files_list.htm begins with a line per part.
  write_contents_parts_file(page_bound::cut_with_room_for_the_list(
      [budget](std::uint64_t reserve) { return cut_contents_parts(budget, reserve); }, part_lines));
}

}  // namespace docbase
