#pragma once
// Keeps the run values as they were and puts them back when it goes, so that
// a test that sets some leaves none behind for the next.

#include "ground/run_values.h"

namespace docbase::testing {

class saved_run {
 public:
  saved_run() : saved_(the_run()) {}
  ~saved_run() { the_run() = saved_; }
  saved_run(const saved_run&) = delete;
  saved_run& operator=(const saved_run&) = delete;

 private:
  run_values saved_;
};

}  // namespace docbase::testing
