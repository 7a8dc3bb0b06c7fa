# SPDX-License-Identifier: MIT
# What the command line's shell tests share, sourced by each: the counts of the checks
# that passed and failed, and how to read --info's output.
failures=0
passes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }
check() { if "$@"; then pass; else fail "$*"; fi; }

# The value after a label in --info's output: info_field FILE LABEL FIELD#.
info_field() { awk -v label="$2" -v n="$3" '$1 == label { print $n; exit }' "$1"; }
