#pragma once
// Conversion of one text file into a page in the fixed HTML frame.

#include <string>
#include <string_view>
#include <vector>

namespace docbase {

// The stage: converts every text of txt_wrk into a page in htm_wrk, shows the
// page listing and "number of files =", asks to go on, and makes htm_in ready.
void convert_texts();

// The page name for a listed text name: the name, trimmed of blanks, up to and
// including the dot of its first ".txt" (in any case), then "htm". A line
// without ".txt" gives "".
std::string text_page_name(std::string_view line);

// Writes the page for one text: the frame, then every text line with its
// trailing blanks removed, one line read at a time. A text that cannot be
// opened gives the frame alone. With escaped markup every line is first made
// plain (plain_text_line).
void write_text_page(std::string_view text_path, std::string_view page_path);

// A page of a text that is taken in as parts: its path, the title its frame
// holds ("" for the page's own path), and the line at which it begins.
struct text_part {
  std::string page_path;
  std::string title;
  long long first_line = 1;
};

// Writes the pages of the parts of a text in one reading of it, each in the
// frame of write_text_page, a part ending before the next one's first line.
void write_text_parts(std::string_view text_path, const std::vector<text_part>& parts);

// A text line as it shows in a browser: every tab becomes the blanks up to the
// next multiple of 8 columns (a column for every character, not for every
// byte of one), then "&", "<" and ">" become "&amp;", "&lt;" and "&gt;".
std::string plain_text_line(std::string_view line);

// The lines at which the parts of a text begin, counting from 1: so many
// lines that the part's reading page, and its share of a key-word index page
// and of a word search page, stay within the page budget, as estimated from
// above (ground/page_budget.h) from the lines as the page will hold them. A
// part of a single line may pass the budget; its line numbers are added to
// over_budget. With no budget, or a text that fits, { 1 }.
std::vector<long long> part_starts(std::string_view text_path, std::size_t title_bytes,
                                   std::vector<long long>& over_budget);

}  // namespace docbase
