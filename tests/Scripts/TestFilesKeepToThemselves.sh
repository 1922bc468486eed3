#!/usr/bin/env bash
# The test programs compile their test files several to a translation unit
# (cmake/BriskoUnityBuild.cmake). That holds only while no file's names can
# meet another's, so every *Test.cpp / *Tests.cpp keeps its code in a
# namespace named after the file, opened after its includes:
#
#   #include ...
#   namespace FooTestFile {
#   ...
#   } // namespace FooTestFile
#
# Outside it a file may hold only preprocessor lines, comments, and the
# printers GoogleTest finds by argument-dependent lookup (a `PrintTo`, or a
# named namespace reopened for one). Two test files of one program may not
# share a name. Prints each offence and fails when there is one.
#
# TestFilesKeepToThemselves.sh TESTS_FOLDER AREA...: the areas' folders.
set -euo pipefail
cd "$1"
shift
areas=("$@")
status=0
while IFS= read -r -d '' file; do
  ns="$(basename "$file" .cpp)File"
  if ! awk -v ns="$ns" -v file="$file" '
    function offend(why) { if (!bad) printf "%s:%d: %s\n", file, FNR, why; bad = 1 }
    BEGIN { state = "before"; depth = 0 }
    # Inside a block comment.
    incomment { if ($0 ~ /\*\//) incomment = 0; next }
    /^[ \t]*\/\*/ && $0 !~ /\*\// { incomment = 1; next }
    state == "inside" {
      if ($0 == "} // namespace " ns) { state = "after"; next }
      if ($0 ~ /^[ \t]*#[ \t]*include/) offend("an include inside namespace " ns)
      next
    }
    # Outside: inside an allowed block (a printer or a named namespace)?
    depth > 0 {
      line = $0; opened = gsub(/\{/, "{", line); closed = gsub(/\}/, "}", line)
      depth += opened - closed
      next
    }
    /^[ \t]*$/ || /^[ \t]*\/\// || /^[ \t]*#/ { next }
    $0 == "namespace " ns " {" {
      if (state == "after") offend("namespace " ns " opened twice")
      state = "inside"; opened_once = 1; next
    }
    /^namespace [A-Za-z_][A-Za-z_0-9:]* \{/ || /^(static )?void PrintTo\(/ {
      line = $0; opened = gsub(/\{/, "{", line); closed = gsub(/\}/, "}", line)
      depth = opened - closed
      if (depth == 0 && $0 ~ /PrintTo\(/) depth = -1
      if (depth < 0) depth = 0
      # A function whose brace opens on the next line.
      if (opened == 0) pending = 1
      next
    }
    pending && /^\{/ { depth = 1; pending = 0; next }
    { offend("code outside namespace " ns ": " $0) }
    END {
      if (!opened_once) { printf "%s: no namespace %s { ... } // namespace %s\n", file, ns, ns; bad = 1 }
      else if (state != "after") { printf "%s: namespace %s is not closed by \"} // namespace %s\"\n", file, ns, ns; bad = 1 }
      exit bad
    }' "$file"; then
    status=1
  fi
done < <(find "${areas[@]}" \( -name '*Test.cpp' -o -name '*Tests.cpp' \) -print0)

# Two files of one name would share a namespace: one per program's folder.
for area in "${areas[@]}"; do
  duplicates="$(find "$area" \( -name '*Test.cpp' -o -name '*Tests.cpp' \) -printf '%f\n' | sort | uniq -d)"
  if [ -n "$duplicates" ]; then
    echo "$area: test files of the same name (they would share a namespace): $duplicates"
    status=1
  fi
done
exit "$status"
