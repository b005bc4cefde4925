/*
 * Sends a command's output to the console stream or, after a successful redirect, to a
 * record_writer file, and writes failure messages to the error stream. Pending console output is
 * flushed first, so messages appear after it. confined checks a path against the current folder's
 * tree before a command uses it.
 */
#include "workspace/shell_io.h"

#include <ostream>

#include "ground/console.h"
#include "ground/disk.h"

namespace docbase {

int shell_output::redirect(std::string_view path, bool append) {
  record_writer file;
  if (int error = file.open_if_possible(path, append ? disk::write_mode::append : disk::write_mode::anew)) return error;
  // The new writer replaces file_ only after it opened, so a failed redirect leaves the earlier
  // destination in use.
  file_ = std::move(file);
  return 0;
}

void shell_output::write_line(std::string_view text) {
  if (!file_.is_open()) {
    console_->write(text.data(), static_cast<std::streamsize>(text.size()));
    console_->put('\n');
    return;
  }
  file_.write_line(text);
}

void shell_output::write_text(std::string_view text) {
  if (!file_.is_open()) {
    console_->write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  file_.write_text(text);
}

void shell_output::flush_console() { console_->flush(); }

void shell_context::fail(std::string_view message) const {
  out.flush_console();
  err << message << '\n';
  err.flush();
}

bool shell_context::confined(std::string_view path) const {
  if (disk::within_tree(path)) return true;
  fail("Access is denied.");
  return false;
}

}  // namespace docbase
