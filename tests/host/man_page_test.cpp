// SPDX-License-Identifier: MIT
// torvik(1) as the help text's layout makes it: the synopsis forms, the option table
// and a titled one, literal lines, notes after the tables, and the minus signs of what
// a user types. (The install test reads the whole page back through man.)
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace torvik::cli {
namespace {

const ManPageFacts kFacts{"9.8.7", "2001-02-03", "../lib/x/torvik", "../share/doc/torvik/examples"};

TEST(ManPage, FollowsTheHelpTextsLayout) {
  const std::string help = R"(usage: torvik [FILE.ini] [--set KEY=VALUE]... [-o FILE]
              [--up z|y]
       torvik --help

Loads the module, a three-quarter view
and all.

  FILE.ini            the settings; without one the
                      defaults
  -o, --output FILE   write it
.stl, .obj

Keys (in any case):
  Type        0 spur disc,
              1 helical disc
  Count       -1 or more

For instance:
  torvik a.ini -o b.stl

Without -o, nothing.
)";
  const std::string expected = R"(.TH TORVIK 1 "2001-02-03" "torvik 9.8.7" "User Commands"
.SH NAME
torvik \- build toothed wheels, bands and wires with the Torvik module as mesh files
.SH SYNOPSIS
\fBtorvik\fR [\fIFILE.ini\fR] [\fB\-\-set\fR \fIKEY=VALUE\fR]... [\fB\-o\fR \fIFILE\fR] [\fB\-\-up\fR \fBz\fR|\fBy\fR]
.br
\fBtorvik\fR \fB\-\-help\fR
.SH DESCRIPTION
.PP
Loads the module, a three-quarter view and all.
.SH OPTIONS
.TP
\fIFILE.ini\fR
the settings; without one the defaults
.TP
\fB\-o\fR, \fB\-\-output\fR \fIFILE\fR
write it
.SH NOTES
.PP
\&.stl, .obj
.SH KEYS
.PP
Keys (in any case):
.TP
\fBType\fR
0 spur disc, 1 helical disc
.TP
\fBCount\fR
\-1 or more
.SH NOTES
.PP
For instance:
.PP
.RS 4
.nf
torvik a.ini \-o b.stl
.fi
.RE
.PP
Without \-o, nothing.
.SH FILES
.TP
\fI../lib/x/torvik/Torvik.kvp\fR
The installed module, which torvik loads when none lies beside it and \fB\-\-module\fR names none, with the hosts' library and the mesh library beside it; the path is from the folder torvik lies in: \fI/usr/lib/x/torvik/Torvik.kvp\fR for \fI/usr/bin/torvik\fR.
.TP
\fI../share/doc/torvik/examples/\fR
One commented settings file per Type, from the folder torvik lies in.
)";
  EXPECT_EQ(ManPage(help, kFacts), expected);
}

TEST(ManPage, NeedsTheUsageFirst) {
  EXPECT_THROW(ManPage("Loads the module.\n", kFacts), std::invalid_argument);
}

}  // namespace
}  // namespace torvik::cli
