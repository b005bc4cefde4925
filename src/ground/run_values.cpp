#include "ground/run_values.h"

namespace docbase {

run_values& the_run() {
  static run_values values;
  return values;
}

void end_run(int status) { throw run_ended{status}; }

}  // namespace docbase
