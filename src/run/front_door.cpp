#include "run/front_door.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <set>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk.h"
#include "ground/page_budget.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "run/driver.h"

namespace docbase {

namespace {

std::string parent_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The output folder's absolute path with the links, "." and ".." of the
// folders above it resolved, so that it can be held against the texts folder
// however either is written; its own name stays as given, so that a link
// there is seen as a link. "" when the folder it would be made in does not
// exist, with the error number in error.
std::string output_path(std::string path, int& error) {
  error = 0;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return disk::outside::real_path(path, &error);
  const std::string parent = disk::outside::real_path(parent_of(path), &error);
  if (parent.empty()) return {};
  return parent == "/" ? "/" + name : parent + "/" + name;
}

// A site for the searches: no blank, quote, angle bracket or control byte,
// so that it stands in a link as typed. Empty is no site.
bool is_web_address(std::string_view site) {
  return std::none_of(site.begin(), site.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>';
  });
}

// A line for the user on standard error.
void say(const std::string& text) {
  end_progress_line();
  std::cerr << "docbase: " << text << '\n' << std::flush;
}

// The reason on standard error, and the status.
int failure(const std::string& reason, int status = 1) {
  say(reason);
  return status;
}

int failure(const run_ended& ended) { return failure(ended.reason, ended.status); }

// The name that begins a work folder, and the mark it holds.
constexpr const char* work_prefix = ".docbase-";
constexpr const char* work_mark = "docbase-work";

std::string output_name(const std::string& output) { return output.substr(output.rfind('/') + 1); }

// For the tests: DOCBASE_WRITE_BEFORE_SWAP=NAME writes a file of that name into
// the output folder right before the document base takes its place, as
// another program might.
void write_before_swap_for_tests(const std::string& output) {
  const char* name = std::getenv("DOCBASE_WRITE_BEFORE_SWAP");
  if (name != nullptr && *name != '\0') disk::outside::make_file(output + "/" + name);
}

// The stages, run in the work folder; "" when the document base is complete,
// else the reason it is not.
std::string run_stages(const front_door_options& options, const char* start_path) {
  run_values& values = the_run();
  values = run_values{};
  values.start_path = start_path;
  values.front_door = {true, options.yes, options.target_site};
  // The console program's base, or one that opens in a browser at any size
  // and shows every text as written.
  if (!options.as_console) {
    values.front_door.max_page_size = options.max_page_size;
    values.front_door.escape_markup = options.escape_markup;
    values.front_door.name_texts = true;
  }
  disk::forget_made_entries();
  try {
    run();
    disk::check_faults();
    return {};
  } catch (const run_ended& ended) {
    if (!ended.reason.empty()) return ended.reason;
    // An exit that a screen called for, which said why on the way.
    if (ended.status != 0 && !last_console_message().empty()) return last_console_message();
    return "the run ended before the document base was made";
  } catch (const std::exception& error) {
    return std::string("internal error: ") + error.what();
  }
}

// Why the output folder may not take the document base: it is the texts
// folder or holds it, or it holds a text (a link followed to its file) or a
// link on the way to one. The folders are compared by identity, so that no
// name of a folder (a link, a bind mount, "..") hides it. "" when the output
// folder is none of these or does not exist.
std::string clash_with_texts(const std::string& output, const std::string& shown_output, const std::string& texts,
                             const std::vector<std::string>& text_names) {
  disk::outside::identity out;
  if (!disk::outside::identity_of(output, false, out)) return {};
  std::set<std::string> seen;
  auto holds = [&out, &seen](const std::string& folder) {
    if (folder.empty() || !seen.insert(folder).second) return false;
    const std::vector<disk::outside::identity> chain = disk::outside::folders_up_from(folder);
    return std::find(chain.begin(), chain.end(), out) != chain.end();
  };
  if (holds(texts)) return shown_output + ": the document base would replace the texts folder";
  for (const std::string& name : text_names) {
    // Each link on the way from the text to its file, as the system follows
    // them (at most 40).
    std::string at = texts + "/" + name;
    std::string target = disk::outside::link_target(at);
    for (int hop = 0; hop < 40 && !target.empty(); ++hop) {
      at = target.starts_with('/') ? target : parent_of(at) + "/" + target;
      target = disk::outside::link_target(at);
      if (target.empty()) break;  // the text's file
      const std::string folder = disk::outside::real_path(parent_of(at));
      if (holds(folder))
        return shown_output + ": holds " + folder + "/" + at.substr(at.rfind('/') + 1) + ", on the way to the text " +
               name + ", which the document base would replace";
    }
    const std::string file = disk::outside::real_path(texts + "/" + name);
    if (!file.empty() && holds(parent_of(file)))
      return shown_output + ": holds the text " + name + " (" + file + "), which the document base would replace";
  }
  return {};
}

// The work folders that runs beside this one left when they were killed
// outright: a folder ".docbase-*" that holds the mark of a work folder and
// whose lock no process holds. Each is named and removed; one that holds an
// output folder a run was replacing is named and kept.
void sweep_left_work_folders(const std::string& parent) {
  std::vector<listed_entry> entries;
  if (disk::outside::list(parent, entries) != 0) return;
  for (const listed_entry& entry : entries) {
    if (entry.kind != entry_kind::folder || !entry.name.starts_with(work_prefix)) continue;
    const std::string left = (parent == "/" ? "" : parent) + "/" + entry.name;
    disk::folder_lock lock;
    if (lock.take(left, false) != 0 || disk::outside::kind_of(left + "/" + work_mark, false) != entry_kind::file)
      continue;
    if (disk::outside::kind_of(left + "/replaced", false) == entry_kind::folder) {
      say(left + "/replaced holds an output folder that a stopped run was replacing: it is kept");
      continue;
    }
    if (disk::outside::remove_tree(left) == 0)
      say("removed " + left + ", left by a run that was stopped");
    else
      say("cannot remove all of " + left + ", left by a run that was stopped");
  }
}

// The whole run of the front door, once its command line is read: the return
// is the exit status.
int make_document_base(const front_door_options& options, const char* start_path) {
  disk::plan_fault(disk::parse_fault_plan(std::getenv("DOCBASE_DISK_FAULT")));
  const auto started = std::chrono::steady_clock::now();
  const std::string started_in = disk::current_folder();
  int error = 0;
  const std::string texts = disk::outside::real_path(options.texts, &error);
  if (error == ENAMETOOLONG) return failure(options.texts + ": path too long");
  if (texts.empty() || disk::outside::kind_of(texts, true) != entry_kind::folder)
    return failure(options.texts + ": not a folder");
  const std::string output = output_path(options.output, error);
  if (error == ENAMETOOLONG) return failure(options.output + ": output path too long");
  const std::string parent = parent_of(output);
  if (output.empty() || disk::outside::kind_of(parent, true) != entry_kind::folder)
    return failure(options.output + ": the folder it would be made in does not exist");
  entry_kind output_kind = disk::outside::kind_of(output, false, &error);
  if (error == ENAMETOOLONG) return failure(options.output + ": output path too long");
  std::vector<listed_entry> entries;
  if ((error = disk::outside::list(texts, entries)) != 0)
    return failure(options.texts + ": cannot be read: " + error_text(error));
  std::vector<std::string> text_names;
  for (const listed_entry& entry : entries)
    if (has_text_extension(entry.name)) text_names.push_back(entry.name);
  // The texts, and what they lead to, are never replaced, with --force or not.
  if (std::string clash = clash_with_texts(output, options.output, texts, text_names); !clash.empty())
    return failure(clash);
  if (output_kind != entry_kind::missing) {
    if (output_kind != entry_kind::folder) return failure(options.output + ": not a folder");
    disk::outside::list(output, entries);
    if (!entries.empty() && !options.force)
      return failure(options.output + ": not empty (--force replaces it once the new base is complete)");
  }
  if (text_names.empty()) return failure(options.texts + ": holds no .txt file to index");
  sweep_left_work_folders(parent);
  if (stop_is_requested()) return failure(requested_stop());

  // The work folder, beside the output so that the base can be moved into
  // place, holds txt_in with a link to every text. It is locked and marked,
  // so that a later run can tell it from one whose process was killed.
  const std::string work = disk::outside::make_private_folder(parent, work_prefix, error);
  if (work.empty()) return failure("cannot make a work folder in " + parent + ": " + error_text(error));
  disk::folder_lock work_lock;
  std::string reason;
  if ((error = work_lock.take(work, true)) != 0 || (error = disk::outside::make_file(work + "/" + work_mark)) != 0 ||
      (error = disk::outside::make_folder(work + "/txt_in")) != 0)
    reason = "cannot make a work folder: " + error_text(error);
  for (const std::string& name : text_names) {
    if (!reason.empty()) break;
    if (stop_is_requested())
      reason = requested_stop().reason;
    else if ((error = disk::outside::make_link(texts + "/" + name, work + "/txt_in/" + name)) != 0)
      reason = "cannot take in " + name + ": " + error_text(error);
  }

  if (reason.empty()) {
    if ((error = disk::outside::enter(work)) != 0) {
      reason = "cannot enter the work folder: " + error_text(error);
    } else {
      reason = run_stages(options, start_path);
      flush_console();
      disk::outside::enter(started_in);
    }
  }

  // The new base takes the output's place only when it is complete, and only
  // where nothing of the user's is lost: an old base only with --force, never
  // the texts, never what someone wrote into an empty output meanwhile.
  disk::outside::tree_total made;
  std::string kept_apart;
  if (reason.empty() && stop_is_requested()) reason = requested_stop().reason;
  if (reason.empty()) reason = clash_with_texts(output, options.output, texts, text_names);
  if (reason.empty()) {
    made = disk::outside::measure(work + "/htm_out", options.as_console ? 0 : options.max_page_size);
    write_before_swap_for_tests(output);
    const std::string base = work + "/htm_out";
    output_kind = disk::outside::kind_of(output, false);
    error = ENOTEMPTY;
    if (options.force && output_kind == entry_kind::folder) {
      // The old base and the new change places in one step where the file
      // system can; the old one is then removed with the work folder.
      error = disk::outside::exchange(base, output);
      if (error == EINVAL || error == ENOSYS) {
        if ((error = disk::outside::rename(output, work + "/replaced")) == 0 &&
            (error = disk::outside::rename(base, output)) != 0)
          disk::outside::rename(work + "/replaced", output);
      }
    } else if (output_kind == entry_kind::missing || output_kind == entry_kind::folder) {
      // The system puts a folder in place of another only when that one is
      // empty.
      error = disk::outside::rename(base, output);
    }
    if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR || error == EISDIR) {
      int aside_error = 0;
      const std::string aside = disk::outside::make_private_folder(parent, output_name(output) + ".new-", aside_error);
      if (aside.empty() || (aside_error = disk::outside::rename(base, aside)) != 0)
        reason = "cannot move the document base beside " + output + ": " + error_text(aside_error);
      else
        kept_apart = aside;
    } else if (error != 0) {
      reason = "cannot move the document base to " + output + ": " + error_text(error);
    }
  }
  if (disk::outside::remove_tree(work) != 0) {
    const disk::outside::tree_total left = disk::outside::measure(work);
    say("cannot remove all of the work folder: " + std::to_string(left.files) + " files (" +
        page_bound::size_text(left.bytes) + ") are left in " + work);
    if (reason.empty() && kept_apart.empty()) reason = "the document base is in " + output + ", but not all is tidied";
  }
  work_lock.release();
  if (!reason.empty() && stop_signal() != 0) return failure(requested_stop());
  if (!reason.empty()) return failure(reason);
  if (!kept_apart.empty())
    return failure(options.output +
                   " was written to while the run worked: its files are kept, and the document base is in " +
                   kept_apart);

  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  end_progress_line();
  char line[64];
  std::snprintf(line, sizeof line, "%.1f s", seconds.count());
  std::cout << "docbase: made " << made.files << " files (" << page_bound::size_text(made.bytes) << ") in " << line
            << "; open " << output << "/files_list.htm\n";
  // Only a page made of a single text line longer than the budget passes it
  // (with the group pages it fills); the run says so.
  for (const auto& [name, bytes] : made.over)
    std::cout << "docbase: " << name << " (" << page_bound::size_text(bytes) << ") is over the page budget\n";
  std::cout << "docbase: the largest page is " << made.largest << " (" << page_bound::size_text(made.largest_bytes);
  if (!options.as_console && options.max_page_size > 0)
    std::cout << "; page budget " << page_bound::size_text(options.max_page_size);
  std::cout << ")\n" << std::flush;
  if (output_failed()) return failure(requested_stop());
  return 0;
}

}  // namespace

std::optional<std::uint64_t> parse_page_size(const std::string& text) {
  if (text == "none") return 0;
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > (std::uint64_t{1} << 40)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  const std::string unit = text.substr(i);
  if (unit == "K" || unit == "k")
    value <<= 10;
  else if (unit == "M" || unit == "m")
    value <<= 20;
  else if (!unit.empty())
    return std::nullopt;
  if (value < (std::uint64_t{256} << 10)) return std::nullopt;
  return value;
}

std::optional<front_door_options> parse_front_door_options(const std::vector<std::string>& arguments,
                                                           std::string& problem) {
  // getopt_long reads an argv of its own: the program's name, then copies of
  // the arguments it may reorder.
  std::vector<std::string> words{"docbase"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  enum : int { target_option = 256, force_option, version_option, page_size_option, markup_option, as_console_option };
  static const option long_options[] = {{"output", required_argument, nullptr, 'o'},
                                        {"target", required_argument, nullptr, target_option},
                                        {"yes", no_argument, nullptr, 'y'},
                                        {"force", no_argument, nullptr, force_option},
                                        {"help", no_argument, nullptr, 'h'},
                                        {"version", no_argument, nullptr, version_option},
                                        {"max-page-size", required_argument, nullptr, page_size_option},
                                        {"markup", required_argument, nullptr, markup_option},
                                        {"as-console", no_argument, nullptr, as_console_option},
                                        {nullptr, 0, nullptr, 0}};
  front_door_options options;
  bool page_size_given = false, markup_given = false;
  opterr = 0;
  optind = 0;
  const int count = static_cast<int>(argv.size()) - 1;
  for (int found; (found = getopt_long(count, argv.data(), ":o:yh", long_options, nullptr)) != -1;) {
    const std::string given = argv[optind - 1];
    switch (found) {
      case 'o': options.output = optarg; break;
      case target_option: options.target_site = optarg; break;
      case 'y': options.yes = true; break;
      case force_option: options.force = true; break;
      case 'h': options.help = true; break;
      case version_option: options.version = true; break;
      case page_size_option:
        if (auto size = parse_page_size(optarg)) {
          options.max_page_size = *size;
          page_size_given = true;
          break;
        }
        problem = std::string("--max-page-size ") + optarg + ": not a size of 256K or more (such as 2M, 512K) or none";
        return std::nullopt;
      case markup_option:
        if (std::string(optarg) != "escape" && std::string(optarg) != "keep") {
          problem = std::string("--markup ") + optarg + ": not escape or keep";
          return std::nullopt;
        }
        options.escape_markup = std::string(optarg) == "escape";
        markup_given = true;
        break;
      case as_console_option: options.as_console = true; break;
      case ':': problem = "option " + given + " needs a value"; return std::nullopt;
      default:
        problem = "unknown option " + (optopt != 0 ? std::string("-") + static_cast<char>(optopt) : given);
        return std::nullopt;
    }
  }
  if (optind < count) options.texts = argv[optind];
  if (optind + 1 < count) {
    problem = "more than one texts folder";
    return std::nullopt;
  }
  if (optind >= count && !options.help && !options.version) {
    problem = "no texts folder given";
    return std::nullopt;
  }
  if (options.output.empty()) {
    problem = "an empty output folder";
    return std::nullopt;
  }
  if (options.as_console && (page_size_given || markup_given)) {
    problem = "--as-console takes no --max-page-size or --markup: it makes the console program's base";
    return std::nullopt;
  }
  if (!is_web_address(options.target_site)) {
    problem = "--target " + options.target_site + ": not a web address";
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
         "      --max-page-size SIZE  the most bytes a page may have (default 1M; K and M\n"
         "                        are 1024 and 1024*1024; at least 256K; none for no\n"
         "                        limit): long texts are taken in as parts, the index\n"
         "                        pages are made per group of texts that fits, and the\n"
         "                        index of all words is written in parts, so that every\n"
         "                        page opens in a browser\n"
         "      --markup escape|keep  escape (default): the texts' &, < and > are shown\n"
         "                        as written and tabs as blanks; keep: they act as HTML\n"
         "      --as-console      the console program's document base, byte for byte: no\n"
         "                        page budget, markup kept, the contents page without\n"
         "                        the texts' names\n"
         "  -h, --help            this text\n"
         "      --version         the version\n"
         "\n"
         "TEXTS_DIR is only read. Open OUT_DIR/files_list.htm in a web browser.\n"
         "Exit status: 0 when the document base is complete, 1 on a failure, 2 for a\n"
         "wrong usage, 128 + N when signal N stopped the run.\n";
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
    std::cout << front_door_usage() << std::flush;
    return std::cout.fail() ? 1 : 0;
  }
  if (options->version) {
    std::cout << "docbase " << DOCBASE_VERSION << '\n' << std::flush;
    return std::cout.fail() ? 1 : 0;
  }
  // From here on a signal stops the run at its next step, and whatever the run
  // made is given back before the process ends.
  start_console();
  stop_runs_gracefully();
  const int status = make_document_base(*options, argc > 0 ? argv[0] : "docbase");
  flush_console();
  restore_terminal();
  return status;
}

}  // namespace docbase
