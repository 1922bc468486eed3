#!/usr/bin/env bash
# cmake/BriskoUnityAlone.awk decides which of a library's sources a unity
# build compiles alone. Small sources for each reason, and for what must stay
# batched; prints what differs and fails on it.
#
# UnityAloneRuleTest.sh SOURCE_FOLDER
set -euo pipefail
rule="$1/cmake/BriskoUnityAlone.awk"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Two files keeping a helper of one name: both alone.
printf 'namespace {\nint clamp(int value) { return value; }\n} // namespace\n' > KeepsClampA.cpp
printf 'static double clamp(double value) { return value; }\n' > KeepsClampB.cpp
# A kept overload another file calls unqualified, meaning one of a header.
printf 'namespace {\nbool isBundleName(const char* name) { return name; }\n} // namespace\n' > KeepsBundleName.cpp
printf '#include "Names.h"\nbool check(const QString& name) { return isBundleName(name); }\n' > CallsBundleName.cpp
# The same name only as a member or qualified call: stays batched.
printf 'namespace {\nint measure(int value) { return value; }\n} // namespace\nint useMeasure() { return measure(1); }\n' > KeepsMeasure.cpp
printf 'int f(Item& item, Item* other) { return item.measure() + other->measure() + Ruler::measure(); }\n' > MemberMeasure.cpp
# An operator kept to the file: alone.
printf 'namespace {\nbool operator<(const Entry& a, const Entry& b) { return a.key < b.key; }\n} // namespace\n' > KeepsOperator.cpp
# A macro: alone.
printf '#define TABLE_ROW(x) x\nint row = TABLE_ROW(1);\n' > DefinesMacro.cpp
# A call inside a string or a comment is no call.
printf 'namespace {\nint render(int value) { return value; }\n} // namespace\n' > KeepsRender.cpp
printf 'const char* text = "render(";\n// render(1) is described here\n' > MentionsRender.cpp
# A helper kept inside a function body is that function's.
printf 'int outer() {\n  static int counter(0);\n  return counter;\n}\n' > BodyStatic.cpp
printf 'int g() { return counter(); }\n' > CallsCounter.cpp

expected="CallsBundleName.cpp:no
CallsCounter.cpp:no
DefinesMacro.cpp:yes
KeepsBundleName.cpp:yes
KeepsClampA.cpp:yes
KeepsClampB.cpp:yes
KeepsMeasure.cpp:no
KeepsOperator.cpp:yes
KeepsRender.cpp:no
MemberMeasure.cpp:no
MentionsRender.cpp:no
BodyStatic.cpp:no"
alone="$(awk -f "$rule" ./*.cpp | sed 's|^\./||' | sort)"
status=0
while IFS=: read -r file want; do
  if grep -qx "$file" <<<"$alone"; then got=yes; else got=no; fi
  if [[ "$got" != "$want" ]]; then
    echo "$file: compiled alone: $got, expected $want"
    status=1
  fi
done <<<"$expected"
exit $status
