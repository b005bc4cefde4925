#pragma once
// What a command of the interpreter works with: where its output goes (the
// console, with "\n" line ends, or a file it is redirected to, with CR LF),
// where its messages go, and how copy makes its targets.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "ground/record_file.h"
#include "workspace/shell_line.h"

namespace docbase {

// How copy makes its targets, for files whose further life the caller knows.
enum class copy_method {
  // Every target gets its source's bytes: the ordinary copy.
  bytes,
  // Every target becomes another name of its source file. Only for files
  // that nothing writes in place afterwards, under either name.
  links,
  // Every source is renamed to its target. Only for sources that nothing
  // reads afterwards (they may or may not still be there).
  moves,
};

class shell_output {
 public:
  explicit shell_output(std::ostream& console) : console_(&console) {}
  shell_output(const shell_output&) = delete;
  shell_output& operator=(const shell_output&) = delete;

  // Sends the output to the file from now on, created anew or appended to.
  // 0, or the error number, with the output unchanged, when path names no
  // place for a file.
  int redirect(std::string_view path, bool append);
  bool to_console() const { return !file_.is_open(); }
  void write_line(std::string_view text);
  void write_text(std::string_view text);
  // Sends pending console output on, so that a message on the error stream
  // comes after it.
  void flush_console();
  // Closes a redirect file.
  void close() { file_.close(); }

 private:
  std::ostream* console_;
  record_writer file_;
};

struct shell_context {
  shell_output& out;
  std::ostream& err;
  copy_method method = copy_method::bytes;

  // Prints message as one line on the error stream, after the console output
  // written so far.
  void fail(std::string_view message) const;
  // False, after "Access is denied.", for a path that leaves the current
  // folder's tree.
  bool confined(std::string_view path) const;
};

using shell_words = std::vector<shell_word>;

// Runs the command of words (its name first) with out and err of context.
void run_command(const shell_context& context, const shell_words& words);

// Joins a folder as written (empty, or ending in a separator) and a name.
inline std::string in_folder(std::string_view folder_text, std::string_view name) {
  return std::string(folder_text) + std::string(name);
}

}  // namespace docbase
