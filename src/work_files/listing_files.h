#pragma once
// The listings that one stage leaves for another, line files of names as the
// interpreter's "dir /b" writes them.
//
// txt_wrk.list, the texts taken in: intake_texts (pages/intake.h) lists
// txt_wrk into it with "dir /b txt_wrk\*.txt > txt_wrk.list" and reads it,
// then lists it again once the texts have their safe names; convert_texts
// (pages/text_pages.h) reads that last listing, the texts it converts.
//
// dir_02.txt, the listing of the numbered pages: word extraction
// (pages/word_extraction.h) lists them into it with "dir /b page_*.htm >
// dir_02.txt" and reads it; the listing stays behind, and finish_output
// (workspace/working_folders.h) copies the pages it names into htm_out at the
// end of the run. (Page normalisation lists htm_in into the same name before
// that, for itself; word extraction's listing replaces it.)

#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view text_listing_file_name = "txt_wrk.list";
inline constexpr std::string_view page_listing_file_name = "dir_02.txt";

class page_listing_reader {
 public:
  void open() { file_.open_for_reading(page_listing_file_name); }
  // The next line that names a page (holds ".htm" in any letter case), with
  // A-Z lowered; false after the last.
  bool next(std::string& page);
  void close() { file_.close(); }

 private:
  record_reader file_;
};

}  // namespace docbase
