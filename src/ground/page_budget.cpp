#include "ground/page_budget.h"

#include <algorithm>
#include <cstdio>

#include "ground/run_values.h"

namespace docbase::page_bound {

namespace {

constexpr std::size_t line_end = 2;
// Short aliases for the widest word id, number and page name, so the long sums stay readable.
constexpr std::size_t I = word_id, N = number, P = page_name;

// For example, L("<br>") is 4 + 2 = 6, while T("<br>") is 4.
constexpr std::size_t L(std::string_view text) { return text.size() + line_end; }
constexpr std::size_t T(std::string_view text) { return text.size(); }

// The values of the presentation parameters are not settled when texts are
// split; they are short words such as "red" and "140%".
constexpr std::size_t parameter = 64;

// Bound of the web search links after a search line: one link per site that is set, each naming
// the search phrase and the site twice.
std::size_t site_lines(std::size_t phrase_bytes) {
  const run_values& run = the_run();
  std::size_t bytes = 0;
  // The target site is written with "&" as "&amp;".
  std::size_t sites[] = {5 * std::max(run.target_site.size(), run.front_door.target_site.size()),
                         run.program_site.size()};
  // A site of size 0 is not written, so it adds nothing; with both sites empty the result is 0.
  for (std::size_t site : sites)
    if (site > 0)
      bytes += L("&nbsp <a href=\"") + T(search_base) + T("/search?q=") + phrase_bytes + T(" site:") + site +
               T("\"> ") + site + T("</a>");
  return bytes;
}

// The script that styles the element named in the page's location hash, with room for the colour
// and font-size values it is given.
std::size_t highlight_script() {
  return L("<script language=\"javascript\">") + L("if (history.length > 0)") + L("{") +
         L("document.writeln(\"<style type=\\\"text/css\\\">\");") +
         L("document.writeln(self.location.hash + \" { color:  } \");") + parameter +
         L("document.writeln(self.location.hash + \" { font-size:  } \");") + parameter +
         L("document.writeln(self.location.hash + \" { font-weight: bold } \");") +
         L("document.writeln(self.location.hash + \" { display: inline } \");") + L("document.writeln(\"</style>\");") +
         L("}") + L("</script>");
}

// The page's opening lines; the title is counted apart, because the literal holds an empty
// <title></title>.
std::size_t head_lines(std::string_view title) {
  return L("<html>") + L("<br>") + L("<head>") + L("<br>") +
         L("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=\">") + parameter + L("<br>") +
         L("<title></title>") + title.size() + L("<br>") + L("</head>") + L("<br>") + L("<body>");
}

// The promotional block and the description block, with room for their web
// addresses and for the date and time.
std::size_t promotional_block() { return 1400 + 4 * T(maker_address_1) + 4 * T(maker_address_2); }
std::size_t description_block() { return 600 + 2 * T(maker_address_2); }

}  // namespace

// The budget comes straight from the run values, so every bound is checked against the same number
// in all stages.
std::uint64_t budget() { return the_run().front_door.max_page_size; }

std::size_t part_suffix_room() { return budget() > 0 ? 2 + 8 : 0; }

// Each leading blank becomes "&nbsp;", which is 6 bytes; a line of 20 bytes with 3 leading blanks
// takes 4 + 18 + 20 + 2 = 44.
std::size_t reading_line(std::size_t bytes, std::size_t leading_blanks) {
  return T("<br>") + 6 * leading_blanks + bytes + line_end;
}

// The target span holds two word ids and a page name, and the hidden span holds the links back, to
// the index and to the search page, with their ids, numbers and page name at the widest.
std::size_t reading_word() {
  const std::size_t target = L("<span id=\"\" type = \"text/javascript\"ondblclick = \"window.open('#'); "
                               "window.event.cancelbubble = true;\"></span>") +
                             2 * I + P;
  const std::size_t hidden = L("<span hidden id=\"\">") + I + L("()(<a href=\"#_\">&gt;</a>,") + 2 * N + I +
                             L("<a href=\"i_.htm#\">i</a>,") + N + I + L("<a href=\"s_.htm#_\">s</a>,") + 2 * N + I +
                             L("<a href=\"files_list.htm\">c</a>,") + L("<a href=\"#\">&gt;&gt;)</a></span>") + P + I +
                             L("<span id=\"_\"></span>") + I + N;
  return target + hidden + line_end;
}

std::size_t reading_frame(std::size_t title_bytes) {
  const std::size_t frame = L("<br><HTML>") + L("<br><head>") +
                            L("<br><meta http-equiv=\"content-type\"  content=\"text/HTML; charset=utf-8\">") +
                            L("<br><title>") + L("<br>") + title_bytes + L("<br></title>") + L("<br></head>") +
                            L("<br><body>") + L("<br></body>") + L("<br></html>");
  // The Before and Next links are counted with empty targets, so the two page names are added as 2
  // * P.
  const std::size_t links = L("<a href=\""
                              "\"> Before </a> ") +
                            L("<a href=\""
                              "\"> Next </a> ") +
                            2 * P + L("<a href=\"files_list.htm\"> Content </a><br>");
  // The navigation comes at the top and at the bottom, each time after a "<br>" line, hence the
  // factor 2.
  return frame + highlight_script() + 2 * (L("<br>") + links);
}

// Adds promotional_block() / 101 + 1 to every entry: the block's bytes spread over 101 entries and
// rounded up, so that a page of 101 entries has room for its block.
std::size_t key_word_entry(std::size_t word_bytes, std::size_t page_name_bytes) {
  const std::size_t p = page_name_bytes;
  // The index and contents links are counted with their widest part names, index_name and
  // contents_name.
  std::size_t bytes = L("<br>") + L("<a href=\"#\" id=\"\"></a>&nbsp;&nbsp;&nbsp; (, )") + p + 2 * I + word_bytes + p +
                      N + L("&nbsp;&nbsp;<a href=\"s_.htm#_\">s_</a>") + 3 * N + I +
                      L("&nbsp;&nbsp;<a href=\"#\"> index</a>") + index_name + I +
                      L("&nbsp;&nbsp;<a href=\"#\"> Content </a>") + contents_name + p;
  const std::size_t program_site = the_run().program_site.size();
  // The site search link appears only when a program site is set, like site_lines does for the
  // search page.
  if (program_site > 0)
    bytes += L("&nbsp;&nbsp; <a href=\"") + T(search_base) + T("/search?q=") + word_bytes + T(" site:") + program_site +
             T("\"> ") + program_site + T("</a>");
  // A promotional block follows every 101st entry.
  return bytes + promotional_block() / 101 + 1;
}

// The frame allows two promotional blocks and one description block beside the head and the
// closing lines.
std::size_t key_word_frame() {
  return head_lines("index of key words") + 2 * promotional_block() + description_block() + L("<br><br>") +
         L("<a href=\"files_list.htm\"> Content </a><br>") + L("<br>") + L("</body>") + L("</html>");
}

std::size_t search_line(std::size_t words, std::size_t word_bytes, std::size_t first_word_bytes,
                        std::size_t page_name_bytes) {
  // A line without words adds nothing to the search page.
  if (words == 0) return 0;
  const std::size_t p = page_name_bytes;
  const std::size_t word = T(" <span id=\"_\"><a href=\"i_.htm#\"></a></span>") + I + 2 * N + I;
  const std::size_t first = T(" &nbsp </span>&nbsp ") + first_word_bytes;
  // The phrase is the words with one separator each: 3 words of 12 bytes in all make 15.
  const std::size_t phrase = word_bytes + words;
  // The words are counted twice: once in their spans and once as word_bytes, the first word once
  // more in the closing span, and the phrase again in the web search link.
  return words * word + word_bytes + first + L("<br>") + L("<a href=\"i_.htm#\">i_</a>") + 2 * N + I +
         L("&nbsp <a href=\"#\">index</a>") + index_name + I + L("&nbsp <a href=\"#\"> Content ()</a>") +
         contents_name + 2 * p + site_lines(phrase) + L("&nbsp <a href=\"/search?q=\"> web_search </a>") +
         T(search_base) + phrase + L("<br><br>");
}

std::size_t search_frame() {
  return head_lines("search.htm, content (only words) from input *.htm files") + highlight_script() +
         L("</body> <br>") + L("</html> <br>");
}

// Unlike the other bounds this one is exact: the id appears twice and the group number twice, and
// the count once.
std::size_t all_words_entry(std::size_t word_id_bytes, std::size_t group_digits, std::size_t count_digits) {
  return L("&nbsp;&nbsp;<a href=\"i_.htm#\" id=\"\">(i_,&nbsp;&nbsp;)</a>") + 2 * word_id_bytes + 2 * group_digits +
         count_digits;
}

std::size_t all_words_word(std::size_t word_bytes) { return L("<br>") + word_bytes + line_end; }

std::size_t all_words_frame() {
  return head_lines("index of key words") + description_block() + L("<br><br>") +
         L("Use a combination of two keys (CTRL + F) to search.") + L("<br><br>") + L("</body>") + L("</html>") +
         L("<a href=\"index.htm\">The parts of the index of all words</a><br><br>");
}

std::size_t all_words_part_line(std::size_t first_word_bytes, std::size_t last_word_bytes) {
  // The part line names the part's file with a number and its first and last words.
  return L("<a href=\"\">part : </a> &ndash;  <br>") + index_name + N + first_word_bytes + last_word_bytes;
}

std::size_t contents_entry(std::size_t page_name_bytes, std::size_t label_bytes) {
  // The page name appears three times in the line: the link, the span id and its text.
  return L("<a href=\"\"><span id = \"\" ></span></a> <br>") + 3 * page_name_bytes + label_bytes;
}

std::size_t contents_frame() {
  return head_lines("index of key words") + description_block() + L("<br>") + L("<br><br>") + L("</body>") +
         L("</html>") + L("<a href=\"files_list.htm\">The parts of the contents</a><br><br>");
}

std::size_t contents_part_line(std::size_t first_label_bytes, std::size_t last_label_bytes) {
  return L("<a href=\"\">part : </a> &ndash; <br>") + contents_name + N + first_label_bytes + last_label_bytes;
}

// Counts at least one digit: 0 gives 1, 9 gives 1, 10 gives 2, 12345 gives 5.
std::size_t digits(std::uint64_t value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

std::size_t word_length(std::string_view word) {
  // Without escaped markup every byte counts as one character.
  if (!the_run().front_door.escape_markup) return word.size();
  std::size_t length = 0;
  for (std::size_t i = 0; i < word.size(); ++i, ++length) {
    if (word[i] != '&') continue;
    // A "&" that begins one of the three entities is counted once and the rest of the entity is
    // skipped; "a&amp;b" has length 3, while a bare "&" counts as 1.
    for (std::string_view entity : {"&amp;", "&lt;", "&gt;"})
      if (word.substr(i, entity.size()) == entity) {
        i += entity.size() - 1;
        break;
      }
  }
  return length;
}

std::string size_text(std::uint64_t bytes) {
  char text[48];
  // The unit is chosen by size: 1048576 bytes give "1.0 MiB", 1536 give "1.5 KiB", and 930 give
  // "930 bytes".
  if (bytes >= (std::uint64_t{1} << 20))
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  else if (bytes >= (std::uint64_t{1} << 10))
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / (1 << 10));
  else
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  return text;
}

}  // namespace docbase::page_bound
