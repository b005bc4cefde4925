/*
 * Runs the text commands sort, find and findstr. Each parses its words into switches, a search
 * text or input, and file paths, checks every path with confined before opening anything, and
 * reads lines through record_reader; only regular files are opened. sort feeds every line to
 * external_sort and replays them in folded order to the output or a file. find and findstr share
 * line_matcher for substring tests, optionally ignoring ASCII case.
 */
#include "workspace/shell_text.h"

#include <string>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "ground/external_sort.h"
#include "ground/run_values.h"
#include "workspace/shell_names.h"

namespace docbase {

namespace {

// Links and folders do not count, so a link is never opened for reading here.
bool is_file(std::string_view path) { return disk::status(path).kind == entry_kind::file; }

// Finds any of the texts in lines, with or without regard to ASCII case.
class line_matcher {
 public:
  // Texts are lowered once, so matches only has to fold each line.
  line_matcher(std::vector<std::string> texts, bool ignore_case) : texts_(std::move(texts)), ignore_case_(ignore_case) {
    if (ignore_case_)
      for (std::string& text : texts_) text = lower_ascii(text);
  }
  // A line matches when it contains any text; an empty text, found at position 0, matches every
  // line.
  bool matches(std::string_view line) {
    std::string_view seen = line;
    if (ignore_case_) {
      // folded_ is reused across lines to spare allocations; seen points into it only until the
      // next call.
      folded_.assign(line);
      for (char& c : folded_) c = lower_ascii(c);
      seen = folded_;
    }
    for (const std::string& text : texts_)
      if (seen.find(text) != std::string_view::npos) return true;
    return false;
  }

 private:
  std::vector<std::string> texts_;
  bool ignore_case_;
  std::string folded_;
};

}  // namespace

// sort input [/o output]: the lines of input in folded order (folded_less),
// to output or, without /o, to the command's output.
void run_sort(const shell_context& context, const shell_words& arguments) {
  const shell_word* input = nullptr;
  const shell_word* output = nullptr;
  // Switches and names may come in any order; /o takes the following word as output, even one that
  // begins with a slash.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const shell_word& word = arguments[i];
    if (is_switch(word)) {
      // A second /o, an /o as the last word, or any other switch is rejected.
      if (lower_ascii(word.text) != "/o" || i + 1 >= arguments.size() || output != nullptr) {
        context.fail("Invalid switch.");
        return;
      }
      output = &arguments[++i];
    } else if (input == nullptr) {
      input = &word;
    } else {
      context.fail("The syntax of the command is incorrect.");
      return;
    }
  }
  if (input == nullptr) {
    context.fail("The syntax of the command is incorrect.");
    return;
  }
  if (!context.confined(input->text)) return;
  if (output != nullptr) {
    if (!context.confined(output->text)) return;
    // Both output checks run before the input is opened, so a bad output fails before any sorting
    // starts.
    if (disk::status(split_last_name(output->text).folder_text).kind != entry_kind::folder) {
      context.fail("The system cannot find the path specified.");
      return;
    }
    if (disk::status(output->text).kind == entry_kind::folder) {
      context.fail("Access is denied.");
      return;
    }
  }
  record_reader reader;
  // For a missing path, a folder or a link the reader stays closed, and all of them report file
  // not found.
  if (is_file(input->text)) reader.open_for_reading(input->text);
  if (!reader.is_open()) {
    context.fail("The system cannot find the file specified.");
    return;
  }
  sort_plan plan;
  plan.order = line_order::folded;
  plan.run_bytes = the_run().limits.sort_run_bytes;
  // Each run's file is named from its number, as shell_sort_3.txt for run 3.
  plan.run_name = [](std::size_t run) { return "shell_sort_" + std::to_string(run) + ".txt"; };
  external_sort sorter(plan);
  while (!reader.at_end_of_file()) sorter.add(reader.read_line());
  reader.close();
  if (output != nullptr) {
    // A separate shell_output writes the file, leaving context.out untouched; its console stream
    // is err, which it never uses once the redirect succeeds.
    shell_output sorted(context.err);
    if (sorted.redirect(output->text, false) != 0) {
      context.fail("The system cannot find the path specified.");
      return;
    }
    sorter.finish([&](std::string_view line) {
      sorted.write_line(line);
      return true;
    });
    sorted.close();
    return;
  }
  sorter.finish([&](std::string_view line) {
    context.out.write_line(line);
    return true;
  });
}

// find [/i] [/c] [/v] [/n] "text" files: for each file a blank line and a
// heading "---------- NAME" (the name as written, in capitals), then the lines
// that hold the text; with /c the heading ends with ": " and their number.
void run_find(const shell_context& context, const shell_words& arguments) {
  // The first non-switch word becomes the text and every later one a file; switches may come
  // anywhere.
  bool ignore_case = false, count = false, invert = false, numbered = false;
  const shell_word* text = nullptr;
  std::vector<const shell_word*> files;
  for (const shell_word& word : arguments) {
    if (is_switch(word)) {
      std::string name = lower_ascii(word.text);
      if (name == "/i")
        ignore_case = true;
      else if (name == "/c")
        count = true;
      else if (name == "/v")
        invert = true;
      else if (name == "/n")
        numbered = true;
      else {
        context.fail("FIND: Parameter format not correct");
        return;
      }
    } else if (text == nullptr) {
      text = &word;
    } else {
      files.push_back(&word);
    }
  }
  // The text must have been quoted: find abc a.txt fails, while find "abc" a.txt searches.
  if (text == nullptr || !text->quoted || files.empty()) {
    context.fail("FIND: Parameter format not correct");
    return;
  }
  // Every file is checked before any output, so one path outside the tree stops the whole command
  // with nothing printed.
  for (const shell_word* file : files)
    if (!context.confined(file->text)) return;
  line_matcher matcher({text->text}, ignore_case);
  for (const shell_word* file : files) {
    record_reader reader;
    if (is_file(file->text)) reader.open_for_reading(file->text);
    if (!reader.is_open()) {
      context.fail("File not found - " + upper_ascii(printable_name(file->text)));
      continue;
    }
    // The heading shows the name as the user wrote it, in capitals: a.txt gives "----------
    // A.TXT".
    std::string heading = "---------- " + upper_ascii(file->text);
    std::size_t found = 0, number = 0;
    if (!count) {
      context.out.write_line("");
      context.out.write_line(heading);
    }
    while (!reader.at_end_of_file()) {
      std::string_view line = reader.read_line();
      // number counts every line read, matched or not, so /n shows the line's position in the
      // file.
      ++number;
      // Without /v a line is skipped when it does not match; with /v invert is true and matching
      // lines are skipped.
      if (matcher.matches(line) == invert) continue;
      ++found;
      if (count) continue;
      if (numbered)
        context.out.write_line("[" + std::to_string(number) + "]" + std::string(line));
      else
        context.out.write_line(line);
    }
    // With /c only a blank line and the heading with the count appear, as "---------- A.TXT: 3"
    // for three lines found.
    if (count) {
      context.out.write_line("");
      context.out.write_line(heading + ": " + std::to_string(found));
    }
  }
}

// findstr [/i] [/l] [/v] "words" files: the lines that hold any of the
// blank-separated words, compared as plain text; with several files each
// line is preceded by its file's name and a colon.
void run_findstr(const shell_context& context, const shell_words& arguments) {
  bool ignore_case = false, invert = false;
  const shell_word* text = nullptr;
  std::vector<const shell_word*> files;
  for (const shell_word& word : arguments) {
    // Switches are taken only before the search text; after it a word such as /i counts as a file
    // name.
    if (is_switch(word) && text == nullptr) {
      std::string name = lower_ascii(word.text);
      if (name == "/i") {
        ignore_case = true;
      } else if (name == "/v") {
        invert = true;
      } else if (name != "/l") {
        context.fail("FINDSTR: /" + word.text.substr(1) + " ignored");
        continue;
      }
    } else if (text == nullptr) {
      text = &word;
    } else {
      files.push_back(&word);
    }
  }
  std::vector<std::string> words;
  if (text != nullptr) {
    std::size_t start = 0;
    while (start < text->text.size()) {
      // Only spaces split the words, and runs of them give no empty words: "a  b" gives a and b.
      std::size_t end = text->text.find(' ', start);
      if (end == std::string::npos) end = text->text.size();
      if (end > start) words.push_back(text->text.substr(start, end - start));
      start = end + 1;
    }
  }
  // An empty or all-space text fails just like a missing one.
  if (words.empty() || files.empty()) {
    context.fail("FINDSTR: Bad command line");
    return;
  }
  for (const shell_word* file : files)
    if (!context.confined(file->text)) return;
  line_matcher matcher(words, ignore_case);
  for (const shell_word* file : files) {
    record_reader reader;
    if (is_file(file->text)) reader.open_for_reading(file->text);
    if (!reader.is_open()) {
      context.fail("FINDSTR: Cannot open " + printable_name(file->text));
      continue;
    }
    while (!reader.at_end_of_file()) {
      std::string_view line = reader.read_line();
      if (matcher.matches(line) == invert) continue;
      // The file-name prefix is added only when more than one file was named, even if only one of
      // them could be opened.
      if (files.size() > 1)
        context.out.write_line(file->text + ":" + std::string(line));
      else
        context.out.write_line(line);
    }
  }
}

}  // namespace docbase
