#pragma once
// The Linux front door: `docbase [options] TEXTS_DIR`. It runs the console
// program's stages in a private work folder that it makes next to the output
// folder, with the texts taken in as links, and puts the document base in the
// output folder only once it is complete. Nothing in TEXTS_DIR, nor anywhere
// else, is written or removed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace docbase {

struct front_door_options {
  std::string texts;
  std::string output = "htm_out";
  std::string target_site;
  bool yes = false;
  bool force = false;
  bool help = false;
  bool version = false;
  // The page budget in bytes (--max-page-size; 0 for none).
  std::uint64_t max_page_size = std::uint64_t{2} << 20;
  // --markup escape (true) or keep.
  bool escape_markup = true;
  // --as-console: the console program's document base, byte for byte.
  bool as_console = false;
};

// The bytes of a --max-page-size value: digits with an optional K or M
// (powers of 1024, either case), or "none" for 0; nullopt when it is not one
// of those or is below 256K.
std::optional<std::uint64_t> parse_page_size(const std::string& text);

// The options of a command line (the program's name left out), or nullopt
// with the reason in problem for a wrong usage.
std::optional<front_door_options> parse_front_door_options(const std::vector<std::string>& arguments,
                                                           std::string& problem);

// The text of --help.
std::string front_door_usage();

// Runs the front door with the command line; returns the exit status: 0 when
// the document base is complete, 1 on any failure (the reason on standard
// error), 2 for a wrong usage.
int run_front_door(int argc, char** argv);

}  // namespace docbase
