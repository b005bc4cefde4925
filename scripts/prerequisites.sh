# What scripts/run_samples and scripts/run_tests need before they build, for
# them to source. Each check adds the Debian package that provides a missing
# piece; provide_missing then installs them all (apt-get update once first)
# when the script runs as root, or prints the one line that installs them and
# ends the script with status 1. DOCBASE_APT_UPDATED=1 in the environment says
# that the package lists were updated already.

missing_packages=()

# The build: CMake, a C++ compiler (CXX when it is set) and the build tool of
# the generator.
need_build_tools() {
  command -v cmake >/dev/null || missing_packages+=(cmake)
  if [ -n "${CXX:-}" ]; then
    command -v "${CXX%% *}" >/dev/null || {
      echo "$0: the compiler CXX=$CXX is not on this machine" >&2
      exit 1
    }
  elif ! command -v c++ >/dev/null && ! command -v g++ >/dev/null && ! command -v clang++ >/dev/null; then
    missing_packages+=(g++)
  fi
  case "${CMAKE_GENERATOR:-}" in
    *Ninja*) command -v ninja >/dev/null || missing_packages+=(ninja-build) ;;
    *) command -v make >/dev/null || missing_packages+=(make) ;;
  esac
}

provide_missing() {
  [ ${#missing_packages[@]} -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then
    if [ -z "${DOCBASE_APT_UPDATED:-}" ]; then
      apt-get update
      DOCBASE_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing_packages[@]}"
    missing_packages=()
  else
    echo "$0: missing ${missing_packages[*]}; install with:" >&2
    echo "  sudo apt-get update && sudo apt-get install ${missing_packages[*]}" >&2
    exit 1
  fi
}
