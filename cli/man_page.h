// SPDX-License-Identifier: MIT
// torvik(1), made from the text --help prints, so that the two cannot tell different
// stories. The help text's own layout is read:
//
//   usage: torvik FORM...          the synopsis: each line at the indentation of the
//          torvik OTHER FORM       first "torvik" starts a form, deeper ones go on
//                                  with it
//   Plain lines                    paragraphs (a blank line ends one)
//     TERM  TEXT                   a table entry: two spaces, the term, two or more
//           more text              spaces, its text; deeper lines go on with the text
//     a literal line               two spaces and no gap: shown as written
//
// The first table is OPTIONS; a paragraph ending in ":" right above a table titles a
// section of its own after its first word (SETTINGS for "Settings (...):"). Plain
// paragraphs before the first table are the DESCRIPTION, those after a table NOTES.
// The page adds what only an installed torvik has: its NAME line and FILES.
#pragma once

#include <string>
#include <string_view>

namespace torvik::cli {

struct ManPageFacts {
  std::string version;             // "1.0.0"
  std::string date;                // "2026-12-20"
  std::string moduleDirFromBin;    // "../lib/x86_64-linux-gnu/torvik"
  std::string examplesDirFromBin;  // "../share/doc/torvik/examples"
};

// The page in man(7) markup.
std::string ManPage(std::string_view helpText, const ManPageFacts& facts);

}  // namespace torvik::cli
