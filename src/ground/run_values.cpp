/*
 * One run_values, made at the first call and shared by every caller.
 */
#include "ground/run_values.h"

namespace docbase {

run_values& the_run() {
  static run_values values;
  return values;
}

}  // namespace docbase
