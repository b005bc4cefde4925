#include "output/key_word_index.h"

#include <string>
#include <string_view>

#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/all_words_index.h"
#include "output/contents_page.h"
#include "output/html_blocks.h"
#include "work_files/word_pages_file.h"

namespace docbase {

namespace {

// The occurrences of one word on one page: the word as its first occurrence
// there has it, that occurrence's number, and how many there are.
struct record_run {
  std::string word_id;
  std::string page;
  std::string word;
  std::string occurrence_number;
  std::string records;
};

// The first line of an entry: the word, linked to its first place on the
// page, then the page and how often the word occurs there; then line_end.
void write_entry_head(record_writer& index, const record_run& run, std::string_view line_end) {
  index.write_line("<a href=\"", run.page, "#", run.word_id, "\" id=\"", run.word_id, "\">", run.word,
                   "</a>&nbsp;&nbsp;&nbsp; (", run.page, ", ", run.records, ")", line_end);
}

void write_entry(record_writer& index, const record_run& run, const std::string& group,
                 const index_part_files& index_parts, const contents_part_files& contents_parts) {
  const std::string& program_site = the_run().program_site;
  index.write_line("<br>");
  write_entry_head(index, run, "");
  index.write_line("&nbsp;&nbsp;<a href=\"s_", group, ".htm#", run.word_id, "_", run.occurrence_number, "\">s_", group,
                   "</a>");
  index.write_line("&nbsp;&nbsp;<a href=\"", index_parts.file_of(run.word_id), "#", run.word_id, "\"> index</a>");
  index.write_line("&nbsp;&nbsp;<a href=\"", contents_parts.file_of(run.page), "#", run.page, "\"> Content </a>");
  if (!program_site.empty()) {
    index.write_line("&nbsp;&nbsp; <a href=\"", search_base, "/search?q=", run.word, " site:", program_site, "\"> ",
                     program_site, "</a>");
  }
}

}  // namespace

void write_key_word_index_page(int group) {
  const std::string group_text = std::to_string(group);
  record_writer index;
  index.open_for_output("i_" + group_text + ".htm");
  index.mark_finished_page();
  write_head_lines(index, "index of key words");
  write_promotional_block(index);
  write_description_block(index);
  index.write_line("<br><br>");
  // The console program writes the contents page anew with every group's
  // index page; where the texts are named (the front door) it is the same
  // every time, and written once, so that a large base does not write it
  // once per group.
  if (group == 1 || !the_run().front_door.name_texts) write_contents_page();
  index.write_line("<a href=\"files_list.htm\"> Content </a><br>");
  index.write_line("<br>");

  word_pages_file_reader words;
  words.open(group);
  word_page record;
  record_run run;
  bool holding = false;
  int& entry_count = the_run().key_word_entry_count;
  const index_part_files index_parts;
  const contents_part_files contents_parts;
  while (words.next(record)) {
    if (holding) {
      write_entry(index, run, group_text, index_parts, contents_parts);
      if (++entry_count > 100) {
        write_promotional_block(index);
        entry_count = 0;
      }
    }
    run = {std::string(record.word_id), std::string(record.page), std::string(record.word),
           std::to_string(record.first_occurrence), std::to_string(record.occurrences)};
    holding = true;
  }
  // The last entry is one line, and it is not counted.
  if (holding) write_entry_head(index, run, "<br>");
  index.write_line("</body>");
  index.write_line("</html>");
  index.close();
}

}  // namespace docbase
