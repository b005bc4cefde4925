#include "output/contents_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/html_blocks.h"
#include "work_files/page_lists_file.h"
#include "work_files/text_names_files.h"

namespace docbase {

namespace {

// Opens a part and writes what stands before its lines: files_list.htm
// begins with a link to every part, the others with a link to
// files_list.htm.
void begin_part(record_writer& contents, const contents_part_files& parts, std::size_t k) {
  contents.open_for_output(parts.name(k));
  write_head_lines(contents, "index of key words");
  if (parts.count() > 1) {
    if (k == 0) {
      for (std::size_t p = 0; p < parts.count(); ++p)
        contents.write_line("<a href=\"", parts.name(p), "\">part ", std::to_string(p + 1), ": ",
                            parts.part(p).first_label, "</a> &ndash; ", parts.part(p).last_label, "<br>");
    } else {
      contents.write_line("<a href=\"files_list.htm\">The parts of the contents</a><br><br>");
    }
  }
  write_description_block(contents);
  contents.write_line("<br>");
}

void end_part(record_writer& contents) {
  contents.write_line("<br><br>");
  contents.write_line("</body>");
  contents.write_line("</html>");
  contents.close();
}

}  // namespace

contents_part_files::contents_part_files() : parts_(read_contents_parts_file()) {
  if (parts_.empty()) parts_.emplace_back();
  for (std::size_t k = 0; k < parts_.size(); ++k)
    names_.push_back(k == 0 ? "files_list.htm" : "files_list_" + std::to_string(k + 1) + ".htm");
}

const std::string& contents_part_files::file_of(std::string_view page) const {
  if (names_.size() == 1) return names_.front();
  // The page names of a run are of one width: their byte order is their
  // order.
  auto after =
      std::upper_bound(parts_.begin(), parts_.end(), page,
                       [](std::string_view name, const contents_part& part) { return name < part.first_page; });
  return names_[after == parts_.begin() ? 0 : static_cast<std::size_t>(after - parts_.begin() - 1)];
}

void write_contents_page() {
  const contents_part_files parts;
  record_writer contents;
  std::size_t part = 0;
  begin_part(contents, parts, part);
  if (the_run().front_door.name_texts) {
    // Every page, with words or without, and after its link the name of its
    // text and part.
    name_pairs_reader labels;
    labels.open(page_labels_file_name);
    for (name_pair label; labels.next(label);) {
      const std::string_view page = label.name;
      if (part + 1 < parts.count() && page == parts.part(part + 1).first_page) {
        end_part(contents);
        begin_part(contents, parts, ++part);
      }
      contents.write_line("<a href=\"", page, "\"><span id = \"", page, "\" >", page, "</span></a>",
                          label.shown.empty() ? "" : " ", label.shown, "<br>");
    }
  } else {
    page_list_reader pages;
    pages.open(contents_list_file_name);
    for (std::string_view page; pages.next(page);) {
      contents.write_line("<a href=\"", page, "\"><span id = \"", page, "\" >", page, "</span></a><br>");
    }
  }
  end_part(contents);
}

}  // namespace docbase
