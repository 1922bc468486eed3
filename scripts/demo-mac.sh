# The demo Mac of scripts/run: laid out once, kept between runs, never laid
# out again under a Brisko that runs on it. Sourced, not run.

# The mark of a demo Mac laid out to its end; a folder without it (a layout
# that was cut short) is laid out anew.
BRISKO_DEMO_READY_MARK=".brisko-demo-mac-ready"

# brisko_demo_lock DEMO: holds the demo Mac's lock on descriptor 9 for as
# long as the calling shell runs (so while the Brisko it starts runs).
# Answers 1 when a Brisko started earlier still holds it.
brisko_demo_lock() {
  local demo="$1"
  mkdir -p "$(dirname "$demo")"
  exec 9>>"$demo.lock"
  flock -n 9
}

# brisko_demo_prepare DEMO FRESH RUNNING LAYOUT...: makes sure the demo Mac
# at DEMO is laid out, by running LAYOUT... (which lays it out into DEMO),
# only when it is missing or FRESH is 1; refuses (answers 1) when it would
# have to lay it out while RUNNING is 1.
brisko_demo_prepare() {
  local demo="$1" fresh="$2" running="$3"
  shift 3
  local needed=0
  if [ "$fresh" = 1 ] || [ ! -e "$demo/$BRISKO_DEMO_READY_MARK" ]; then
    needed=1
  fi
  [ "$needed" = 1 ] || return 0
  if [ "$running" = 1 ]; then
    brisko_say "error: a Brisko started earlier still runs on the demo Mac ($demo);"
    brisko_say "quit it first: the demo Mac is not laid out again under it."
    return 1
  fi
  if [ -e "$demo" ]; then
    [ "$fresh" = 1 ] && brisko_say "Laying out the demo Mac afresh: $demo"
    # Folders the demo made read-only would keep their files.
    chmod -R u+rwX "$demo" 2>/dev/null || true
    rm -rf "$demo"
  fi
  mkdir -p "$demo"
  "$@" || return 1
  : >"$demo/$BRISKO_DEMO_READY_MARK"
}
