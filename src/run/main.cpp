#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "ground/console.h"
#include "ground/disk.h"
#include "ground/prompts.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "run/driver.h"
#include "workspace/working_folders.h"

int main(int argc, char** argv) {
  // The console program takes no arguments; given some (say --help), it
  // touches no file of the folder, which a run would change.
  if (argc > 1) {
    std::cerr << "This program takes no arguments: it runs in a folder of its own that holds the texts in txt_in, "
                 "and removes the *.txt, *.htm* and *.list files of that folder.\n"
                 "To index a folder of texts of yours, use: docbase --help\n";
    return 2;
  }
  // One run at a time in a folder: a second one would write the same work
  // files. The lock goes with the process, however it ends.
  docbase::disk::folder_lock run_folder_lock;
  if (run_folder_lock.take(".", false) == EWOULDBLOCK) {
    docbase::write_line("----------------------------");
    docbase::write_line("Another run is working in this folder.");
    docbase::write_line();
    docbase::flush_console();
    return 1;
  }
  docbase::the_run().start_path = argc > 0 ? argv[0] : "";
  docbase::start_console();
  // DOCBASE_DISK_FAULT="write:50" makes the 50th write fail, for the tests.
  docbase::disk::plan_fault(docbase::disk::parse_fault_plan(std::getenv("DOCBASE_DISK_FAULT")));
  int status = 0;
  try {
    try {
      docbase::run();
    } catch (const docbase::run_ended& ended) {
      // An exit that the program's screens called for, which have said why;
      // any other end goes on to be told.
      if (!ended.reason.empty()) throw;
      status = ended.status;
    }
    // A fault met by a file closed on the way out.
    docbase::disk::check_faults();
  } catch (const docbase::disk_fault& fault) {
    docbase::flush_console();
    docbase::show_disk_fault(fault);
    docbase::clean_up_after_fault();
    status = fault.status;
  } catch (const docbase::run_ended& ended) {
    docbase::flush_console();
    std::cerr << ended.reason << '\n';
    status = ended.status;
  } catch (const std::exception& error) {
    docbase::flush_console();
    std::cerr << "internal error: " << error.what() << '\n';
    status = 1;
  }
  docbase::flush_console();
  docbase::restore_terminal();
  return status;
}
