#!/bin/sh
# SPDX-License-Identifier: MIT
# The page's number parser and readout format against the desktop's: the table printed by the
# native build (charconv) and by the page's compiler (its C library standing in) under node must
# be the same, line by line.
# Usage: fallback_test.sh NATIVE_TABLE_PROGRAM SOURCE_DIR
set -eu
native=$1
top=$2
. "$top/tests/e2e/harness.sh"
require emcc node
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Synchronous and in one file: node's fetch cannot read the module from a path.
NODE_PATH=/usr/share/nodejs emcc -std=c++20 -O1 -DTESSALU_CHARCONV_FALLBACK -I"$top/mixer" \
    "$top/tests/web/number_text_table.cpp" "$top/mixer/number_text.cpp" \
    -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sSINGLE_FILE=1 -o "$work/table.js"
"$native" >"$work/native.txt"
node "$work/table.js" >"$work/page.txt"
if ! diff "$work/native.txt" "$work/page.txt" >"$work/diff.txt"; then
    echo "FAIL: the page's numbers differ from the desktop's:" >&2
    cut -c1-200 "$work/diff.txt" >&2
    exit 1
fi
echo "$(wc -l <"$work/native.txt") lines the same"
