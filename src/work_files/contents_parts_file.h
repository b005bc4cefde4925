#pragma once
// contents_parts.txt, the parts of the contents page under a page budget:
// written by settle_contents_parts (pages/contents_parts.h), read by
// contents_part_files (output/contents_page.h) for the contents page and for
// the links of the key-word index pages and word search pages to a page's
// line there. Without a budget there is no such file.
//
// A record file (ground/record_file.h) of one record per part, in order, its
// fields those of contents_part in their order.

#include <string>
#include <string_view>
#include <vector>

namespace docbase {

inline constexpr std::string_view contents_parts_file_name = "contents_parts.txt";

// One part: the names of its first and last page, and those pages as the
// list of parts shows them (the name of the text and part, or the page's own
// name where it has none).
struct contents_part {
  std::string first_page;
  std::string last_page;
  std::string first_label;
  std::string last_label;
};

void write_contents_parts_file(const std::vector<contents_part>& parts);
// The parts; none when there is no file.
std::vector<contents_part> read_contents_parts_file();

}  // namespace docbase
