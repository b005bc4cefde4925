/*
 * Writes the promotional block line by line to a record writer: a heading, the lines about
 * placement and search phrases, and the two links to the maker's web sites.
 */
#include "ground/promotional_block.h"

#include "ground/run_values.h"

namespace docbase {

void write_promotional_block(record_writer& page) {
  const std::string_view maker_1 = maker_address_1;
  const std::string_view maker_2 = maker_address_2;
  page.write_line("<br>");
  page.write_line("<br> <b> PROMOTE YOUR BRAND WITH OUR PROGRAMS </b>");
  page.write_line("<br>");
  page.write_line(
      "<br> Our programs are intended for companis who want to consolidate their brand through free distribution "
      "of the programs.");
  page.write_line(
      "<br> Advertising messages and search links in the programs are tailored to each customer individually.");
  page.write_line("<br>");
  page.write_line("<br> PLACEMENT OF ADVERTISING MESSAGES");
  page.write_line(
      "<br> The programs read advertising messages from the web address specified by the buyer when ordering.");
  page.write_line("<br> Advertisement messages are placed in the all-words index and other output files.");
  page.write_line("<br>");
  page.write_line("<br> GOOGLE SEARCH PHRASES");
  page.write_line(
      "<br> The programs generate Google search strings for all words in the all-words index and target the web "
      "address specified by the buyer when ordering.");
  page.write_line("<br>");
  page.write_line(
      "<br> Remember: the all-words index file is accessible while reading output file, just by double-clicking on "
      "any word.");
  page.write_line("<br> More info at:");
  // Each address is written twice on its line, as the link target and as its text, which stays
  // within the room page_bound::promotional_block allows for them.
  page.write_line("<br> <a href=\"", maker_1, "\">", maker_1, "</a>");
  page.write_line("<br> <a href=\"", maker_2, "\">", maker_2, "</a>");
  page.write_line("<br>");
}

}  // namespace docbase
