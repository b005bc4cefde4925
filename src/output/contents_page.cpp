#include "output/contents_page.h"

#include <array>
#include <string>

#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/html_blocks.h"
#include "work_files/page_lists_file.h"

namespace docbase {

void write_contents_page() {
  record_writer contents;
  contents.open_for_output("files_list.htm");
  write_head_lines(contents, "index of key words");
  write_description_block(contents);
  contents.write_line("<br>");
  record_reader list;
  if (the_run().front_door.name_texts) {
    // Every page, with words or without, and after its link the name of its
    // text and part.
    list.open_for_reading("page_labels.txt");
    std::array<std::string_view, 2> fields;  // page, name
    while (!list.at_end_of_file()) {
      list.read_record(fields);
      const std::string_view page = fields[0];
      contents.write_line("<a href=\"", page, "\"><span id = \"", page, "\" >", page, "</span></a>",
                          fields[1].empty() ? "" : " ", fields[1], "<br>");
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
