/*
 * Passes the command line to run_front_door and returns its exit status.
 */
#include "run/front_door.h"

int main(int argc, char** argv) { return docbase::run_front_door(argc, argv); }
