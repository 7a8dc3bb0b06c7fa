#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Replays the value_text fuzz corpus through the recorder and compares what the
# native rules give with value_text_corpus_bits.txt, which the WebAssembly build
# checks itself against. With --update, rewrites the file instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
recorder="$1"
recorded="$here/value_text_corpus_bits.txt"
fresh="$(mktemp)"
trap 'rm -f "$fresh"' EXIT
"$recorder" "$here/../../fuzz/corpus/value_text" 2>/dev/null | grep -E '^(integer|decimal) ' > "$fresh"
if [ "${2:-}" = "--update" ]; then
  cp "$fresh" "$recorded"
  echo "wrote $(wc -l < "$recorded") results to $recorded"
  exit 0
fi
if ! cmp -s "$fresh" "$recorded"; then
  echo "the native rules no longer give the recorded results (after a deliberate change of" >&2
  echo "the corpus or the rules: bash $0 RECORDER --update):" >&2
  diff "$recorded" "$fresh" | head -20 >&2
  exit 1
fi
echo "$(wc -l < "$recorded") recorded results match the native rules"
