/*
 * Writes the HTML blocks that output pages share, one record_writer line at a time, and formats
 * the date and time the description block shows. Both date_text and time_text take a fresh clock
 * reading on each call, from the run's clock hook when one is set and from the local clock
 * otherwise. write_description_block calls them one after the other, so its date and its time come
 * from two separate readings.
 */
#include "output/html_blocks.h"

#include <cstdio>
#include <ctime>

#include "ground/run_values.h"

namespace docbase {

namespace {

// tm_year counts years since 1900 and tm_mon counts months from 0, so both are shifted to give the
// full year and a month from 1 to 12.
clock_reading local_clock() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

// Pads with zeros to at least two digits: 7 gives "07" and 12 stays "12"; a wider value is kept
// whole, and the 16-byte buffer has room for any int.
std::string two_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Same as two_digits with a width of four: 987 gives "0987".
std::string four_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

}  // namespace

std::string date_text() {
  // When the run values hold a clock, its reading replaces the local clock's, here and in
  // time_text.
  clock_reading now = the_run().clock != nullptr ? the_run().clock() : local_clock();
  return two_digits(now.month) + "-" + two_digits(now.day) + "-" + four_digits(now.year);
}

std::string time_text() {
  clock_reading now = the_run().clock != nullptr ? the_run().clock() : local_clock();
  return two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

// The run's code page goes into the meta line as the charset, and every tag has a line of its own.
void write_head_lines(record_writer& page, std::string_view title) {
  page.write_line("<html>");
  page.write_line("<br>");
  page.write_line("<head>");
  page.write_line("<br>");
  page.write_line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=", the_run().code_page, "\">");
  page.write_line("<br>");
  page.write_line("<title>", title, "</title>");
  page.write_line("<br>");
  page.write_line("</head>");
  page.write_line("<br>");
  page.write_line("<body>");
}

// The script runs in the browser and writes style rules whose selector is self.location.hash, the
// address fragment with its "#". That makes them id selectors that style only the element the
// address points to. Colour and size are written exactly as the run values hold them, and the
// display rule appears only when find_word equals 1.
void write_highlight_script(record_writer& page) {
  const run_values& run = the_run();
  page.write_line("<script language=\"javascript\">");
  page.write_line("if (history.length > 0)");
  page.write_line("{");
  page.write_line("document.writeln(\"<style type=\\\"text/css\\\">\");");
  page.write_line("document.writeln(self.location.hash + \" { color: ", run.font_color, " } \");");
  page.write_line("document.writeln(self.location.hash + \" { font-size: ", run.font_size, " } \");");
  page.write_line("document.writeln(self.location.hash + \" { font-weight: bold } \");");
  if (run.find_word == 1) page.write_line("document.writeln(self.location.hash + \" { display: inline } \");");
  page.write_line("document.writeln(\"</style>\");");
  page.write_line("}");
  page.write_line("</script>");
}

void write_description_block(record_writer& page) {
  // The address is written twice on the link line, once as the target and once as the shown text.
  const std::string_view maker_2 = maker_address_2;
  page.write_line("<br>");
  page.write_line("QUICK AND EASY INFORMATION SEARCH");
  page.write_line("<br>");
  page.write_line(
      "We offer users a fast and efficient way to search for information in input files, and they can also continue "
      "their search with the help of program-defined Google search phrases.");
  page.write_line("<br>");
  page.write_line("Just double-clicking on any word is enough to access the index of all words.");
  page.write_line("<br>");
  page.write_line("<br>");
  page.write_line("Details:");
  page.write_line("<br>");
  page.write_line("<a href=\"", maker_2, "\">", maker_2, "</a>");
  page.write_line("<br><br>");
  // Each call reads the clock again.
  page.write_line("Date (mm-dd-yy) = ", date_text(), "<br>");
  page.write_line("Time (h:m:s)    = ", time_text(), "<br>");
}

}  // namespace docbase
