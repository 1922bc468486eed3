#!/usr/bin/env bash
# scripts/run's demo Mac: laid out when missing or asked afresh (--fresh),
# kept otherwise, never laid out while a Brisko started earlier holds it.
set -euo pipefail
repo="$1"
source "$repo/scripts/common.sh"
source "$repo/scripts/demo-mac.sh"

work="$(mktemp -d)"
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  chmod -R u+rwX "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
demo="$work/share/brisko-demo-mac"
layouts=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
lay_out() {
  layouts=$((layouts + 1))
  mkdir -p "$demo/Applications/Tool.app/Contents"
  echo "laid out $layouts" >"$demo/Applications/Tool.app/Contents/Info.plist"
}
file="$demo/Applications/Tool.app/Contents/Info.plist"

brisko_demo_prepare "$demo" 0 0 lay_out || fail "a missing demo Mac is laid out"
[ "$layouts" = 1 ] && [ -f "$file" ] || fail "laid out once"

# What a removal took stays gone at the next run.
rm "$file"
brisko_demo_prepare "$demo" 0 0 lay_out || fail "an existing demo Mac runs"
[ "$layouts" = 1 ] || fail "an existing demo Mac is not laid out again"
[ ! -e "$file" ] || fail "a removed file came back"

# A Brisko still runs on it: it runs again (the new start hands over to the
# running one), but is never laid out anew under it.
brisko_demo_prepare "$demo" 0 1 lay_out || fail "an existing demo Mac runs beside a running Brisko"
if brisko_demo_prepare "$demo" 1 1 lay_out 2>/dev/null; then
  fail "--fresh under a running Brisko is refused"
fi
[ "$layouts" = 1 ] && [ ! -e "$file" ] || fail "a refused --fresh changes nothing"

# --fresh lays it out anew, also over folders the demo made read-only.
chmod 0555 "$demo/Applications/Tool.app/Contents" "$demo/Applications"
brisko_demo_prepare "$demo" 1 0 lay_out 2>/dev/null || fail "--fresh lays out"
[ "$layouts" = 2 ] && grep -q "laid out 2" "$file" || fail "--fresh gives a new demo Mac"

# A layout cut short is laid out anew; a failed one is not taken as done.
rm "$demo/$BRISKO_DEMO_READY_MARK"
brisko_demo_prepare "$demo" 0 0 lay_out || fail "a layout cut short is laid out anew"
[ "$layouts" = 3 ] || fail "laid out a third time"
if brisko_demo_prepare "$demo" 1 0 false 2>/dev/null; then
  fail "a failed layout fails the run"
fi
[ ! -e "$demo/$BRISKO_DEMO_READY_MARK" ] || fail "a failed layout is not marked done"

# The lock: held by one run, another finds it taken; free again once the
# first has ended.
ready="$work/holding"
(
  brisko_demo_lock "$demo" || exit 1
  : >"$ready"
  sleep 30
) &
holder=$!
for _ in $(seq 100); do
  [ -e "$ready" ] && break
  sleep 0.1
done
[ -e "$ready" ] || fail "the first run takes the lock"
if (brisko_demo_lock "$demo"); then
  fail "a second run finds the lock taken"
fi
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
(brisko_demo_lock "$demo") || fail "the lock is free once the first run has ended"
echo "ok"
