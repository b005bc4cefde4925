#pragma once
// The contents page files_list.htm: every page that has indexed words, each a
// link to the page and an anchor named by the page. Under a page budget it
// may come in parts, files_list.htm, files_list_2.htm, ..., the first of
// which begins with a line per part.

#include <string>
#include <string_view>
#include <vector>

#include "work_files/contents_parts_file.h"

namespace docbase {

// Writes files_list.htm anew from the contents list group_page_all_sort.txt;
// where the texts are named, from page_labels.txt: every page, each followed
// by the name of its text and part, in the parts of contents_parts.txt.
void write_contents_page();

// The parts of the contents page, as contents_parts.txt settled them.
class contents_part_files {
 public:
  // Reads contents_parts.txt; without it there is one part, files_list.htm.
  contents_part_files();
  // The file name of the part that holds the page's line: "files_list.htm"
  // or "files_list_[k].htm".
  const std::string& file_of(std::string_view page) const;
  std::size_t count() const { return names_.size(); }
  const std::string& name(std::size_t part) const { return names_[part]; }
  const contents_part& part(std::size_t k) const { return parts_[k]; }

 private:
  std::vector<contents_part> parts_;
  std::vector<std::string> names_;
};

}  // namespace docbase
