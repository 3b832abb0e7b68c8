#!/bin/sh
# The compiler launcher of the check that every test file compiles on its own: runs the
# compile command given, parsing only (what a file lacks shows there, without the code
# generation), and leaves an empty object where the command would write one, so that the
# build checks a file again only when it or a header it includes changes.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit
[ -z "$out" ] || : > "$out"
