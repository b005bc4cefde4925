/*
 * Writes f_promote.htm as an HTML page whose charset is the run's code page and whose body is the
 * promotional block, then copies it into htm_in.
 */
#include "pages/promote_page.h"

#include <string>

#include "ground/promotional_block.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "workspace/shell.h"

namespace docbase {

void write_promote_page() {
  record_writer page;
  page.open_for_output("f_promote.htm");
  page.write_line("<html>");
  page.write_line("<head>");
  page.write_line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + the_run().code_page + "\">");
  page.write_line("<title>advertising message</title>");
  page.write_line("</head>");
  page.write_line("<body>");
  write_promotional_block(page);
  page.write_line("</body>");
  page.write_line("<br>");
  page.write_line("<br>");
  page.write_line("</html>");
  page.close();
  // With /y the copy overwrites any earlier f_promote.htm in htm_in, and build_page_list then
  // lists it first.
  run_shell("copy /y f_promote.htm htm_in\\f_promote.htm > out_null.list");
}

}  // namespace docbase
