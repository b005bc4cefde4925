#include "run/front_door.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk.h"
#include "ground/run_values.h"
#include "run/driver.h"

namespace docbase {

namespace {

bool is_text_name(const std::string& name) { return has_text_extension(name); }

std::string parent_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The output folder's absolute path with the links, "." and ".." of the
// folders above it resolved, so that it can be held against the texts folder
// however either is written; its own name stays as given, so that a link
// there is seen as a link. "" when the folder it would be made in does not
// exist.
std::string output_path(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return disk::outside::real_path(path);
  const std::string parent = disk::outside::real_path(parent_of(path));
  if (parent.empty()) return {};
  return parent == "/" ? "/" + name : parent + "/" + name;
}

// Whether inner is folder itself or lies below it.
bool is_within(const std::string& inner, const std::string& folder) {
  return inner == folder || inner.starts_with(folder == "/" ? folder : folder + "/");
}

std::string size_text(std::uint64_t bytes) {
  char text[32];
  if (bytes >= (std::uint64_t{1} << 20))
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  else
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / (1 << 10));
  return text;
}

int failure(const std::string& reason) {
  end_progress_line();
  std::cerr << "docbase: " << reason << '\n';
  return 1;
}

// The stages, run in the work folder; "" when the document base is complete,
// else the reason it is not.
std::string run_stages(const front_door_options& options, const char* start_path) {
  run_values& values = the_run();
  values = run_values{};
  values.start_path = start_path;
  values.front_door = {true, options.yes, options.target_site};
  disk::forget_made_entries();
  try {
    run();
    disk::check_faults();
    return {};
  } catch (const run_ended&) {
    return "the run ended before the document base was made";
  } catch (const run_stopped&) {
    return "stopped";
  } catch (const run_failed& failed) {
    return failed.reason.empty() ? "the run failed" : failed.reason;
  } catch (const disk_fault& fault) {
    return fault.message();
  } catch (const std::exception& error) {
    return std::string("internal error: ") + error.what();
  }
}

}  // namespace

std::optional<front_door_options> parse_front_door_options(const std::vector<std::string>& arguments,
                                                           std::string& problem) {
  front_door_options options;
  bool texts_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& into) {
      std::size_t equals = argument.find('=');
      if (argument.starts_with("--") && equals != std::string::npos) {
        into = argument.substr(equals + 1);
        return true;
      }
      if (i + 1 >= arguments.size()) {
        problem = "option " + argument + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    std::string name = argument.substr(0, argument.find('='));
    if (name == "-o" || name == "--output") {
      if (!value(options.output)) return std::nullopt;
    } else if (name == "--target") {
      if (!value(options.target_site)) return std::nullopt;
    } else if (argument == "-y" || argument == "--yes") {
      options.yes = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--") {
      for (++i; i < arguments.size(); ++i) {
        if (texts_given) {
          problem = "more than one texts folder";
          return std::nullopt;
        }
        options.texts = arguments[i];
        texts_given = true;
      }
    } else if (argument.size() > 1 && argument.front() == '-') {
      problem = "unknown option " + argument;
      return std::nullopt;
    } else if (texts_given) {
      problem = "more than one texts folder";
      return std::nullopt;
    } else {
      options.texts = argument;
      texts_given = true;
    }
  }
  if (!texts_given && !options.help && !options.version) {
    problem = "no texts folder given";
    return std::nullopt;
  }
  if (options.output.empty()) {
    problem = "an empty output folder";
    return std::nullopt;
  }
  return options;
}

std::string front_door_usage() {
  return "Usage: docbase [options] TEXTS_DIR\n"
         "Turns the .txt files of TEXTS_DIR (UTF-8) into a linked HTML document base.\n"
         "\n"
         "  -o, --output OUT_DIR  where the document base goes (default ./htm_out); an\n"
         "                        OUT_DIR that is not empty is replaced only with --force,\n"
         "                        and only once the new base is complete\n"
         "      --target SITE     the web address that the word search pages restrict\n"
         "                        their searches to (default: none)\n"
         "  -y, --yes             answer the program's questions with \"1\" (the terms of\n"
         "                        use are shown and accepted)\n"
         "      --force           replace an OUT_DIR that is not empty\n"
         "  -h, --help            this text\n"
         "      --version         the version\n"
         "\n"
         "TEXTS_DIR is only read. Open OUT_DIR/files_list.htm in a web browser.\n"
         "Exit status: 0 when the document base is complete, 1 on a failure, 2 for a\n"
         "wrong usage.\n";
}

int run_front_door(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string problem;
  std::optional<front_door_options> options = parse_front_door_options(arguments, problem);
  if (!options) {
    std::cerr << "docbase: " << problem << "\nTry 'docbase --help' for more information.\n";
    return 2;
  }
  if (options->help) {
    std::cout << front_door_usage();
    return 0;
  }
  if (options->version) {
    std::cout << "docbase " << DOCBASE_VERSION << '\n';
    return 0;
  }
  disk::plan_fault(disk::parse_fault_plan(std::getenv("DOCBASE_DISK_FAULT")));
  const auto started = std::chrono::steady_clock::now();
  const std::string started_in = disk::current_folder();
  const std::string texts = disk::outside::real_path(options->texts);
  const std::string output = output_path(options->output);
  const std::string parent = parent_of(output);
  if (texts.empty() || disk::outside::kind_of(texts, true) != entry_kind::folder)
    return failure(options->texts + ": not a folder");
  if (output.empty() || disk::outside::kind_of(parent, true) != entry_kind::folder)
    return failure(options->output + ": the folder it would be made in does not exist");
  // The texts folder, however it is written or linked to, is never replaced.
  if (is_within(texts, output)) return failure(options->output + ": the document base would replace the texts");
  entry_kind output_kind = disk::outside::kind_of(output, false);
  std::vector<listed_entry> entries;
  if (output_kind != entry_kind::missing) {
    if (output_kind != entry_kind::folder) return failure(options->output + ": not a folder");
    disk::outside::list(output, entries);
    if (!entries.empty() && !options->force)
      return failure(options->output + ": not empty (--force replaces it once the new base is complete)");
  }
  if (!disk::outside::list(texts, entries)) return failure(options->texts + ": cannot be read");
  if (std::none_of(entries.begin(), entries.end(), [](const listed_entry& entry) { return is_text_name(entry.name); }))
    return failure(options->texts + ": holds no .txt file to index");

  // The work folder, beside the output so that the base can be moved into
  // place, holds txt_in with a link to every text.
  int error = 0;
  const std::string work = disk::outside::make_private_folder(parent, ".docbase-", error);
  if (work.empty()) return failure("cannot make a work folder in " + parent + ": " + error_text(error));
  std::string reason;
  if ((error = disk::outside::make_folder(work + "/txt_in")) != 0)
    reason = "cannot make a work folder: " + error_text(error);
  for (const listed_entry& entry : entries)
    if (reason.empty() && is_text_name(entry.name) &&
        (error = disk::outside::make_link(texts + "/" + entry.name, work + "/txt_in/" + entry.name)) != 0)
      reason = "cannot take in " + entry.name + ": " + error_text(error);

  if (reason.empty()) {
    if ((error = disk::outside::enter(work)) != 0) {
      reason = "cannot enter the work folder: " + error_text(error);
    } else {
      start_console();
      stop_runs_gracefully();
      reason = run_stages(*options, argc > 0 ? argv[0] : "docbase");
      flush_console();
      restore_terminal();
      disk::outside::enter(started_in);
    }
  }

  // The new base takes the output's place only when it is complete; an old
  // one is kept until then.
  disk::outside::tree_total made;
  if (reason.empty()) {
    made = disk::outside::measure(work + "/htm_out");
    std::string old;
    if (output_kind == entry_kind::folder) {
      old = work + "/replaced";
      if ((error = disk::outside::rename(output, old)) != 0)
        reason = "cannot replace " + output + ": " + error_text(error);
    }
    if (reason.empty() && (error = disk::outside::rename(work + "/htm_out", output)) != 0) {
      reason = "cannot move the document base to " + output + ": " + error_text(error);
      if (!old.empty()) disk::outside::rename(old, output);
    }
  }
  disk::outside::remove_tree(work);
  if (!reason.empty()) return failure(reason);

  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  end_progress_line();
  char line[64];
  std::snprintf(line, sizeof line, "%.1f s", seconds.count());
  std::cout << "docbase: made " << made.files << " files (" << size_text(made.bytes) << ") in " << line << "; open "
            << output << "/files_list.htm\n";
  return 0;
}

}  // namespace docbase
