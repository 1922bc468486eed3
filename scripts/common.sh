# Shared by scripts/run, scripts/test and bench/run: installs what the build
# needs, configures and builds, and checks that the sandbox can start.
# Sourced, not run.

BRISKO_REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Every Debian 12 package the build, the tests and the sandbox need.
BRISKO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libqt6svg6 qt6-qpa-plugins
  qt6-wayland libqt6dbus6 dbus-daemon xauth
  libgl1-mesa-dev libvulkan-dev
  libplist-dev libplist-utils libminizip-dev zlib1g-dev libssl-dev libpcre2-dev
  libgtest-dev libgmock-dev googletest
  nlohmann-json3-dev
  bubblewrap
  fonts-open-sans
)

brisko_say() { printf '%s\n' "$*" >&2; }
brisko_die() { brisko_say "error: $*"; exit 1; }

brisko_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    brisko_die "installing packages needs root; run as root or install sudo"
  fi
}

brisko_missing_packages() {
  local package
  for package in "${BRISKO_PACKAGES[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != "installed" ]; then
      printf '%s\n' "$package"
    fi
  done
}

brisko_install_packages() {
  command -v dpkg-query >/dev/null 2>&1 || brisko_die "this set-up expects Debian 12 (dpkg and apt-get)"
  local missing
  mapfile -t missing < <(brisko_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  brisko_say "Installing ${missing[*]}"
  brisko_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  brisko_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Further cmake arguments for brisko_build (the fuzz build sets its compiler).
BRISKO_CMAKE_ARGS=()
# How many compilers (and tests) run at once: all processors unless BRISKO_JOBS
# says fewer, as on a machine shared with others.
BRISKO_JOBS="${BRISKO_JOBS:-$(nproc)}"
[[ "$BRISKO_JOBS" =~ ^[1-9][0-9]*$ ]] || brisko_die "BRISKO_JOBS must be a positive number"

# brisko_build BUILD_DIR BUILD_TYPE [TARGET]...
brisko_build() {
  local dir="$1" type="$2" log
  shift 2
  log="$(mktemp)"
  if ! cmake -S "$BRISKO_REPO" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${BRISKO_CMAKE_ARGS[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    brisko_die "configuring the build in $dir failed"
  fi
  rm -f "$log"
  local targets=()
  [ "$#" -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" --parallel "$BRISKO_JOBS" "${targets[@]}" || brisko_die "the build failed"
}

# Says why the sandbox cannot start, when it cannot.
brisko_check_sandbox() {
  local macbox="$1" output
  if output="$("$macbox" -- /bin/true 2>&1)"; then
    return 0
  fi
  brisko_say "error: the Mac-shaped sandbox cannot start here."
  brisko_say "bubblewrap said: $output"
  local value
  # The sandbox always makes a user namespace (its user is uid 501, for root too).
  value="$(cat /proc/sys/user/max_user_namespaces 2>/dev/null || true)"
  if [ "$value" = 0 ]; then
    brisko_say "User namespaces are switched off (user.max_user_namespaces = 0)."
    brisko_say "Allow them with: sudo sysctl -w user.max_user_namespaces=15000"
  fi
  if [ "$(id -u)" -ne 0 ]; then
    value="$(cat /proc/sys/kernel/apparmor_restrict_unprivileged_userns 2>/dev/null || true)"
    if [ "$value" = 1 ]; then
      brisko_say "AppArmor forbids unprivileged user namespaces (kernel.apparmor_restrict_unprivileged_userns = 1)."
      brisko_say "Allow them with: sudo sysctl -w kernel.apparmor_restrict_unprivileged_userns=0"
      brisko_say "(or give /usr/bin/bwrap an AppArmor profile that allows userns)."
    fi
    value="$(cat /proc/sys/kernel/unprivileged_userns_clone 2>/dev/null || true)"
    if [ "$value" = 0 ]; then
      brisko_say "The kernel forbids unprivileged user namespaces (kernel.unprivileged_userns_clone = 0)."
      brisko_say "Allow them with: sudo sysctl -w kernel.unprivileged_userns_clone=1"
    fi
    if [ ! -u "$(command -v bwrap)" ]; then
      brisko_say "bwrap is not setuid, so it needs unprivileged user namespaces; inside a container,"
      brisko_say "the container must allow them (or run the scripts as root in it)."
    fi
  else
    brisko_say "Running as root: the container or system must allow user and mount namespaces"
    brisko_say "(for a container: --cap-add SYS_ADMIN --security-opt seccomp=unconfined, or --privileged)."
  fi
  exit 1
}
