#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "ground/console.h"
#include "ground/disk.h"
#include "ground/prompts.h"
#include "ground/run_values.h"
#include "run/driver.h"
#include "workspace/working_folders.h"

namespace {

// DOCBASE_DISK_FAULT="write:50" makes the 50th write fail with "No space left
// on device" ("read:N" the N-th read with an I/O error, "create:N" and
// "rename:N" likewise), so that tests can see a run meet a full disk.
docbase::disk::fault_plan planned_fault() {
  const char* text = std::getenv("DOCBASE_DISK_FAULT");
  docbase::disk::fault_plan plan;
  if (text == nullptr) return plan;
  std::string value = text;
  std::size_t colon = value.find(':');
  if (colon == std::string::npos) return plan;
  std::string kind = value.substr(0, colon);
  plan.at = std::strtoull(value.c_str() + colon + 1, nullptr, 10);
  if (kind == "write") plan = {docbase::disk::fault_kind::write, plan.at, ENOSPC};
  else if (kind == "read") plan = {docbase::disk::fault_kind::read, plan.at, EIO};
  else if (kind == "create") plan = {docbase::disk::fault_kind::create, plan.at, ENOSPC};
  else if (kind == "rename") plan = {docbase::disk::fault_kind::rename, plan.at, ENOSPC};
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  docbase::the_run().start_path = argc > 0 ? argv[0] : "";
  docbase::start_console();
  docbase::disk::plan_fault(planned_fault());
  int status = 0;
  try {
    try {
      docbase::run();
    } catch (const docbase::run_ended&) {
    }
    docbase::disk::check_faults();
  } catch (const docbase::disk_fault& fault) {
    docbase::flush_console();
    docbase::show_disk_fault(fault);
    docbase::clean_up_after_fault();
    status = 1;
  } catch (const std::exception& error) {
    docbase::flush_console();
    std::cerr << "internal error: " << error.what() << '\n';
    status = 1;
  }
  docbase::flush_console();
  docbase::restore_terminal();
  return status;
}
