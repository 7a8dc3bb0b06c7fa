#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes generator/sine_cosine_table.inc: sin(j pi/1024) and cos(j pi/1024) for j = 0 to 512,
each rounded to a double-double (hi the nearest double, lo the nearest double to what hi
leaves), the rows of the table that the sine and cosine stages read.

    python3 scripts/make-sine-cosine-table.py            writes the table to standard output
    python3 scripts/make-sine-cosine-table.py --check    compares it with the committed file

Standard library only: the values come from integer fixed-point arithmetic with far more
bits than a double-double holds, each rounding checked to be the same at both ends of
the arithmetic's error bound.
"""

import argparse
import pathlib
import sys
from fractions import Fraction

TABLE = pathlib.Path(__file__).resolve().parent.parent / "generator" / "sine_cosine_table.inc"

STEPS_TO_A_QUARTER = 512  # the table's step is pi/1024
BITS = 512  # fraction bits of the fixed-point arithmetic
# A bound on its error in units of 2^-BITS: every truncated term is off by under two
# units, so pi (some 140 terms, most of them times 16) by under 2^12, an angle by at most
# as much, and its sine and cosine by that (their slopes are at most 1) plus their own
# series' few hundred; 2^19 leaves a wide margin.
ERROR = 1 << 19

HEADER = """\
// SPDX-License-Identifier: MIT
// Made by scripts/make-sine-cosine-table.py (the test sine_cosine_table_test checks that it
// still makes these bytes): the rows of kStepValues, sin(j pi/1024) and cos(j pi/1024) for
// j = 0 to 512, each the nearest double and the nearest double to the rest.
"""


def arctangent_of_inverse(n, one):
    """atan(1/n) * one, truncated term by term: off by less than one unit per term."""
    total = 0
    power = one // n  # one / n^(2k + 1)
    k = 0
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power //= n * n
        k += 1
    return total


def pi_fixed(one):
    """pi * one by Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239)."""
    return 16 * arctangent_of_inverse(5, one) - 4 * arctangent_of_inverse(239, one)


def sine_and_cosine_fixed(x, one):
    """sin x * one and cos x * one for 0 <= x <= 2 (x given times one), by their series."""
    x2 = x * x // one
    sums = []
    # The term x^n / n! leads to the next by x^2 / ((n + 1)(n + 2)): the sine's start at
    # x (n = 1), the cosine's at 1 (n = 0).
    for n, term in ((1, x), (0, one)):
        total = 0
        subtract = False
        while term:
            total += -term if subtract else term
            term = term * x2 // one // ((n + 1) * (n + 2))
            n += 2
            subtract = not subtract
        sums.append(total)
    return sums[0], sums[1]


def double_double(fixed, one):
    """(hi, lo) for the value fixed / one, the same at both ends of its error bound."""
    pairs = set()
    for value in (Fraction(fixed - ERROR, one), Fraction(fixed + ERROR, one)):
        hi = float(value)  # Fraction rounds to the nearest double, ties to even
        lo = float(value - Fraction(hi))
        pairs.add((hi, lo))
    if len(pairs) != 1:
        raise SystemExit(f"make-sine-cosine-table: {fixed}/{one} rounds too close to call")
    return pairs.pop()


def hex_text(value):
    """The double as the table spells it: hexadecimal, 13 digits, plain 0.0 for zero."""
    return "0.0" if value == 0.0 else value.hex()


def pair_text(pair):
    return "{" + hex_text(pair[0]) + ", " + hex_text(pair[1]) + "}"


def row_text(sine, cosine):
    """One row of the initialiser, on one line where it fits in the source's 100 columns."""
    line = "    {{" + pair_text(sine) + ", " + pair_text(cosine) + "}},"
    if len(line) <= 100:
        return line + "\n"
    return "    {{" + pair_text(sine) + ",\n      " + pair_text(cosine) + "}},\n"


def table_text():
    one = 1 << BITS
    pi = pi_fixed(one)
    rows = [HEADER]
    for j in range(STEPS_TO_A_QUARTER + 1):
        if j == 0:  # exact: sin 0 = 0, cos 0 = 1
            rows.append(row_text((0.0, 0.0), (1.0, 0.0)))
        elif j == STEPS_TO_A_QUARTER:  # exact: sin(pi/2) = 1, cos(pi/2) = 0
            rows.append(row_text((1.0, 0.0), (0.0, 0.0)))
        else:
            x = pi * j // (2 * STEPS_TO_A_QUARTER)
            sine, cosine = sine_and_cosine_fixed(x, one)
            rows.append(row_text(double_double(sine, one), double_double(cosine, one)))
    return "".join(rows)


def main():
    parser = argparse.ArgumentParser(description="Makes generator/sine_cosine_table.inc.")
    parser.add_argument("--check", action="store_true",
                        help=f"compare the table with {TABLE.name} byte for byte")
    arguments = parser.parse_args()
    text = table_text()
    if not arguments.check:
        sys.stdout.write(text)
        return 0
    committed = TABLE.read_bytes()
    if committed != text.encode("ascii"):
        made = text.encode("ascii").splitlines(keepends=True)
        kept = committed.splitlines(keepends=True)
        line = next((n for n, (a, b) in enumerate(zip(made, kept), 1) if a != b),
                    min(len(made), len(kept)) + 1)
        print(f"{TABLE} differs from what make-sine-cosine-table.py makes, first at line "
              f"{line}; to remake it:\n"
              f"  python3 scripts/make-sine-cosine-table.py > generator/{TABLE.name}")
        return 1
    print(f"{TABLE.name}: {STEPS_TO_A_QUARTER + 1} rows, the bytes the script makes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
