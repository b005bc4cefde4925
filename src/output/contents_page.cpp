#include "output/contents_page.h"

#include <array>
#include <string>

#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/html_blocks.h"
#include "work_files/page_lists_file.h"
#include "work_files/text_names_files.h"

namespace docbase {

void write_contents_page() {
  record_writer contents;
  contents.open_for_output("files_list.htm");
  write_head_lines(contents, "index of key words");
  write_description_block(contents);
  contents.write_line("<br>");
  if (the_run().front_door.name_texts) {
    // Every page, with words or without, and after its link the name of its
    // text and part.
    name_pairs_reader labels;
    labels.open(page_labels_file_name);
    for (name_pair label; labels.next(label);) {
      const std::string_view page = label.name;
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
  contents.write_line("<br><br>");
  contents.write_line("</body>");
  contents.write_line("</html>");
  contents.close();
}

}  // namespace docbase
