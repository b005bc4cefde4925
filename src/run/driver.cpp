#include "run/driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ground/console.h"
#include "ground/disk.h"
#include "ground/prompts.h"
#include "ground/run_values.h"
#include "ground/side_by_side.h"
#include "output/all_words_index.h"
#include "output/group_words.h"
#include "output/key_word_index.h"
#include "output/reading_pages.h"
#include "output/word_search_page.h"
#include "pages/intake.h"
#include "pages/page_list.h"
#include "pages/promote_page.h"
#include "pages/text_pages.h"
#include "pages/word_extraction.h"
#include "records/group_files.h"
#include "records/word_tables.h"
#include "run/presentation_parameters.h"
#include "run/program_site.h"
#include "run/start_screens.h"
#include "run/target_site.h"
#include "run/tool_checks.h"
#include "workspace/shell.h"
#include "workspace/working_folders.h"

namespace docbase {

namespace {

// Runs one stage. With DOCBASE_TIMINGS set in the environment, its time goes
// to standard error as "timing <stage> <seconds>", for the benchmarks.
template <typename stage_function>
void stage(const char* name, stage_function&& body) {
  static const bool timed = std::getenv("DOCBASE_TIMINGS") != nullptr;
  show_stage(name);
  auto start = std::chrono::steady_clock::now();
  body();
  // A fault met where it could not be thrown (closing a file on the way out
  // of a scope) ends the run here at the latest.
  disk::check_faults();
  if (!timed) return;
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "timing %s %.3f\n", name, seconds.count());
}

void show_results_screen() {
  write_line();
  write_line("============ INDEXING RESULTS ===========");
  write_line();
  write_line("Indexing is done.");
  write_line();
  write_line("view subfolder: \\htm_out");
  write_line("view files: page*.htm, index*.htm, i_*.htm, s_*.htm");
  write_line("You can access the index of all words by double-clicking on any word.");
  write_line(std::string("details: ") + maker_address_2);
  write_line();
  any_key_end_prompt();
}

}  // namespace

void run() {
  // The front door shows only the screens that ask the user something (with
  // --yes only the terms of use, accepted), and no results screen.
  const front_door_settings& front_door = the_run().front_door;
  auto show_screens = [&front_door](bool shown) {
    if (front_door.active) set_console_quiet(!shown);
  };
  show_screens(false);
  run_shell("chcp");
  stage("establish_program_site", establish_program_site);
  show_screens(true);
  stage("show_start_screens", show_start_screens);
  show_screens(false);
  // The probes look for the program's own file in the folder it runs in; the
  // front door runs in a work folder of its own, with no program file.
  if (!front_door.active) stage("check_tools", check_tools);
  stage("prepare_workspace", prepare_workspace);
  stage("intake_texts", intake_texts);
  show_screens(!front_door.yes);
  stage("convert_texts", convert_texts);
  show_screens(false);
  stage("refresh_working_folders", refresh_working_folders);
  stage("ask_target_site", ask_target_site);
  stage("create_output_folders", create_output_folders);
  stage("settle_presentation_parameters", settle_presentation_parameters);
  stage("write_promote_page", write_promote_page);
  stage("list_and_normalise_pages", list_and_normalise_pages);
  stage("extract_words", extract_words);
  write_progress(10);
  stage("build_word_tables", build_word_tables);
  stage("build_group_files", build_group_files);
  write_progress(50);
  // The reading pages of every group on one core, their key-word index pages
  // (with the contents page) and word search pages on the other: they read
  // the same tables and write files of their own.
  stage("write_group_pages", [] {
    run_side_by_side(
        [] {
          keep_group_copies();
          // One reading of the word records for all groups in turn.
          word_records records;
          for (int group = 1; group <= the_run().group_count; ++group) write_reading_pages(group, &records);
        },
        [] {
          word_records records;
          for (int group = 1; group <= the_run().group_count; ++group) {
            write_key_word_index_page(group);
            write_word_search_page(group, &records);
          }
        });
  });
  write_progress(60);
  stage("write_all_words_index", write_all_words_index);
  write_progress(90);
  stage("finish_output", finish_output);
  if (!front_door.active) show_results_screen();
}

}  // namespace docbase
