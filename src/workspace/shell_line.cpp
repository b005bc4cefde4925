/*
 * Splits one command line into words and output redirections, rejecting input redirection, pipes
 * and chaining. It then strips leading cmd /c wrappers, so the words begin with the command's own
 * name. Quotes group blanks and the special characters into one word and mark it quoted, which
 * later keeps it from counting as a switch or as cmd.
 */
#include "workspace/shell_line.h"

#include "ground/bytes.h"

namespace docbase {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) { return is_blank(c) || c == '>' || c == '<' || c == '|' || c == '&'; }

// Reads one word starting at position at; returns the position after it.
std::size_t read_word(std::string_view line, std::size_t at, shell_word& word) {
  bool in_quotes = false;
  for (; at < line.size(); ++at) {
    char c = line[at];
    // A quote only toggles quoting and never joins the text, so a"b c"d reads as the single word
    // "ab cd" with quoted set.
    if (c == '"') {
      in_quotes = !in_quotes;
      word.quoted = true;
    } else if (!in_quotes && ends_word(c)) {
      break;
    } else {
      word.text += c;
    }
  }
  return at;
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

bool is_word(const shell_word& word, std::string_view text) { return !word.quoted && lower_ascii(word.text) == text; }

}  // namespace

parsed_command parse_command_line(std::string_view line) {
  parsed_command command;
  std::size_t at = skip_blanks(line, 0);
  while (at < line.size()) {
    char c = line[at];
    if (c == '>') {
      shell_redirection redirection;
      // For ">> out.txt" two characters are skipped, for "> out.txt" one, then any blanks before
      // the target word.
      redirection.append = at + 1 < line.size() && line[at + 1] == '>';
      at = skip_blanks(line, at + (redirection.append ? 2 : 1));
      shell_word target;
      at = read_word(line, at, target);
      // A '>' with nothing after it makes the whole command invalid, with no partial result.
      if (target.text.empty()) {
        command.valid = false;
        return command;
      }
      redirection.target = std::move(target.text);
      command.redirections.push_back(std::move(redirection));
    } else if (c == '<' || c == '|' || c == '&') {
      command.valid = false;
      return command;
    } else {
      shell_word word;
      at = read_word(line, at, word);
      command.words.push_back(std::move(word));
    }
    at = skip_blanks(line, at);
  }
  auto& words = command.words;
  // "cmd /c cmd /c dir" leaves just "dir"; a quoted "cmd" is not stripped, because is_word
  // requires unquoted words.
  while (words.size() >= 2 && (is_word(words[0], "cmd") || is_word(words[0], "cmd.exe")) && is_word(words[1], "/c"))
    words.erase(words.begin(), words.begin() + 2);
  if (words.size() == 1 && (is_word(words[0], "cmd") || is_word(words[0], "cmd.exe"))) words.clear();
  return command;
}

// Quoted or literal words never count as switches, so "/x" in quotes can be used as a name.
bool is_switch(const shell_word& word) {
  return !word.quoted && !word.literal && !word.text.empty() && word.text[0] == '/';
}

}  // namespace docbase
