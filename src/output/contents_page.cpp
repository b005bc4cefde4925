#include "output/contents_page.h"

#include <string>

#include "ground/record_file.h"
#include "output/html_blocks.h"

namespace docbase {

void write_contents_page() {
  record_writer contents;
  contents.open_for_output("files_list.htm");
  write_head_lines(contents, "index of key words");
  write_description_block(contents);
  contents.write_line("<br>");
  record_reader list;
  list.open_for_reading("group_page_all_sort.txt");
  while (!list.at_end_of_file()) {
    std::string_view page = list.read_line();
    contents.write_line("<a href=\"", page, "\"><span id = \"", page, "\" >", page, "</span></a><br>");
  }
  contents.write_line("<br><br>");
  contents.write_line("</body>");
  contents.write_line("</html>");
  contents.close();
}

}  // namespace docbase
