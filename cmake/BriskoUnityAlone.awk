# Reads a library's sources and prints those that must be compiled alone in
# a unity build: a file that defines a macro, or that keeps to itself a name
# another file keeps to itself too (at namespace scope, in an anonymous
# namespace, `static`, or a `const` / `constexpr` variable), since in one
# batch the two would clash or, worse, one file's overload would win a call
# of the other's. The same goes for a name a file keeps to itself that
# another file calls without saying whose it is (`name(` not after `.`,
# `->` or `::`): the call may mean a function declared in a header, and an
# overload of the same name kept in a file before it in the batch could
# silently take the call. Operators kept to a file are never batched.
function braces(s,    o, c) {
  gsub(/"([^"\\]|\\.)*"/, "", s); gsub(/'([^'\\]|\\.)*'/, "", s); sub(/\/\/.*/, "", s)
  o = gsub(/\{/, "", s); c = gsub(/\}/, "", s); return o - c
}
function emit(name) {
  if (name == "" || (FILENAME SUBSEP name) in seen) return
  seen[FILENAME, name] = 1
  count[name]++; files[name] = files[name] " " FILENAME
}
# Every name the line calls unqualified, for the check at the end.
function calls(s,    n) {
  gsub(/"([^"\\]|\\.)*"/, "", s); gsub(/'([^'\\]|\\.)*'/, "", s); sub(/\/\/.*/, "", s)
  s = " " s
  while (match(s, /[^.>:A-Za-z_0-9][A-Za-z_][A-Za-z_0-9]*[ \t]*\(/)) {
    n = substr(s, RSTART + 1, RLENGTH - 1); sub(/[ \t]*\($/, "", n)
    if (!((FILENAME SUBSEP n) in called)) { called[FILENAME, n] = 1; callers[n] = callers[n] " " FILENAME }
    s = substr(s, RSTART + RLENGTH)
  }
}
function nsonly(    i) { for (i = 1; i <= depth; i++) if (kind[i] == "other") return 0; return 1 }
function inanon(    i) { for (i = 1; i <= depth; i++) if (kind[i] == "anon") return 1; return 0 }
FNR == 1 { depth = 0; incomment = 0; inraw = 0 }
incomment { if ($0 ~ /\*\//) incomment = 0; next }
/^[ \t]*\/\*/ && $0 !~ /\*\// { incomment = 1; next }
inraw { if (index($0, ")" rawend "\"")) inraw = 0; next }
/R"[^(]*\(/ && $0 !~ /R"[^(]*\(.*\)[^"]*"/ {
  inraw = 1; rawend = $0; sub(/.*R"/, "", rawend); sub(/\(.*/, "", rawend); next
}
/^[ \t]*#[ \t]*define/ { alone[FILENAME] = 1; next }
/^[ \t]*#/ { next }
{
  line = $0
  calls(line)
  d = braces(line)
  if (line ~ /^[ \t]*namespace[ \t]*\{/) { kind[++depth] = "anon"; next }
  if (line ~ /^[ \t]*(inline )?namespace [A-Za-z_][A-Za-z_0-9:]*[ \t]*\{/) { kind[++depth] = "ns"; next }
  if (nsonly() && line ~ /^[ \t]*[A-Za-z_]/) {
    sub(/^[ \t]+/, "", line); sub(/\/\/.*/, "", line)
    local = inanon() || line ~ /^static / || line ~ /^(static )?(const|constexpr) /
    # An operator kept to the file would take part in every expression of
    # its types in the files after it.
    if (local && line ~ /(^|[^A-Za-z_0-9])operator([^A-Za-z_0-9]|$)/) alone[FILENAME] = 1
    else if (local) {
      if (match(line, /^(template ?<[^>]*> ?)?(class|struct|union|enum( class)?) [A-Za-z_][A-Za-z_0-9]*/)) {
        n = substr(line, RSTART, RLENGTH); sub(/.* /, "", n); emit(n)
      } else if (match(line, /^using [A-Za-z_][A-Za-z_0-9]* =/)) {
        n = substr(line, 7, RLENGTH - 8); emit(n)
      } else if (line !~ /^(using|typedef|friend|return|public|private|protected)[ :;]/) {
        if (match(line, /[A-Za-z_][A-Za-z_0-9]*(<[^()]*>)? ?\(/) && substr(line, 1, RSTART - 1) ~ /[A-Za-z_0-9>*&] *$/ \
            && substr(line, 1, RSTART - 1) !~ /=/) {
          n = substr(line, RSTART, RLENGTH); sub(/[<( ].*/, "", n); emit(n)
        } else if (match(line, /[A-Za-z_][A-Za-z_0-9]* *(=|\{|\[|;)/) && substr(line, 1, RSTART - 1) ~ /[A-Za-z_0-9>*&] *$/) {
          n = substr(line, RSTART, RLENGTH); sub(/[ ={\[;].*/, "", n); emit(n)
        }
      }
    }
  }
  # Blocks other than namespaces; a line that closes more than it opens ends them.
  while (d > 0) { kind[++depth] = "other"; d-- }
  while (d < 0 && depth > 0) { depth--; d++ }
}
END {
  for (name in count) if (count[name] > 1) { k = split(files[name], f, " "); for (i = 1; i <= k; i++) alone[f[i]] = 1 }
  # A kept name called from another file: the file that keeps it goes alone.
  for (name in count) if (name in callers) {
    k = split(files[name], f, " "); m = split(callers[name], c, " ")
    for (i = 1; i <= k; i++) for (j = 1; j <= m; j++) if (c[j] != f[i]) alone[f[i]] = 1
  }
  for (file in alone) print file
}
