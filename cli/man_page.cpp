// SPDX-License-Identifier: MIT
#include "cli/man_page.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace torvik::cli {
namespace {

constexpr std::string_view kUsage = "usage: ";
constexpr std::size_t kEntryIndent = 2;

bool IsAlphanumeric(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::size_t Indent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Text as roff prints it. In what a user types (`literal`: options, paths, commands)
// every "-" is the minus sign, so that a copied command works; in prose only one that
// starts a word (an option named in a sentence), so that "three-quarter" keeps its
// hyphen.
std::string Escaped(std::string_view text, bool literal) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (literal || k == 0 || !IsAlphanumeric(text[k - 1]))) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

// A line of text that roff must not take for a request.
std::string TextLine(std::string_view escaped) {
  const bool looksLikeRequest = !escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'');
  return (looksLikeRequest ? "\\&" : "") + std::string(escaped) + "\n";
}

// A word of a synopsis form or a term: letters, digits and the marks names and
// placeholders hold; a "." only inside one ("FILE.png", but not "]...").
bool IsWordCharacter(std::string_view text, std::size_t k) {
  const char c = text[k];
  if (IsAlphanumeric(c)) return true;
  if (c == '.') return k + 1 < text.size() && IsAlphanumeric(text[k + 1]) && k > 0;
  return c == '-' || c == '_' || c == '=' || c == '/' || c == '<' || c == '>';
}

// A synopsis form or a term in fonts: what is typed as it stands (an option, a name
// of lower-case letters such as torvik or z and y) in bold, a placeholder (FILE,
// KEY=VALUE, WxH) in italics, the marks between them ([ ] | , ...) in roman. With
// `namesInBold` every word is a name, as the keys of the settings are.
std::string Styled(std::string_view text, bool namesInBold) {
  std::string out;
  std::size_t k = 0;
  while (k < text.size()) {
    if (!IsWordCharacter(text, k)) {
      out += Escaped(text.substr(k, 1), true);
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < text.size() && IsWordCharacter(text, end)) ++end;
    const std::string_view word = text.substr(k, end - k);
    bool lowerCase = true;
    for (const char c : word) lowerCase = lowerCase && c >= 'a' && c <= 'z';
    const bool bold = namesInBold || word[0] == '-' || lowerCase;
    out += (bold ? "\\fB" : "\\fI") + Escaped(word, true) + "\\fR";
    k = end;
  }
  return out;
}

// One piece of the help text after its usage block.
struct Piece {
  enum class Kind { kParagraph, kEntry, kLiteral } kind;
  std::string term;  // of an entry
  std::string text;
  bool endsBlock = false;  // a blank line or the end of the text follows it
};

void Append(std::string& text, std::string_view more) {
  if (!text.empty()) text += ' ';
  text += more;
}

// The pieces of the lines of one block.
void ReadBlock(const std::vector<std::string_view>& lines, std::vector<Piece>& pieces) {
  std::optional<std::size_t> open;  // the piece that deeper lines go on with
  for (const std::string_view line : lines) {
    const std::size_t indent = Indent(line);
    const std::string_view content = Trimmed(line);
    if (indent == 0) {
      if (!open || pieces[*open].kind != Piece::Kind::kParagraph) {
        pieces.push_back({Piece::Kind::kParagraph, "", "", false});
        open = pieces.size() - 1;
      }
      Append(pieces[*open].text, content);
    } else if (indent == kEntryIndent) {
      const std::size_t gap = content.find("  ");
      if (gap == std::string_view::npos) {
        pieces.push_back({Piece::Kind::kLiteral, "", std::string(content), false});
      } else {
        pieces.push_back({Piece::Kind::kEntry, std::string(content.substr(0, gap)),
                          std::string(Trimmed(content.substr(gap))), false});
      }
      open = pieces.size() - 1;
    } else if (open && pieces[*open].kind != Piece::Kind::kLiteral) {
      Append(pieces[*open].text, content);
    } else {
      pieces.push_back({Piece::Kind::kLiteral, "", std::string(content), false});
      open = pieces.size() - 1;
    }
  }
  if (!pieces.empty()) pieces.back().endsBlock = true;
}

// The synopsis: one form per line at the indentation of the first program name.
std::string Synopsis(const std::vector<std::string_view>& lines) {
  if (lines.empty() || lines[0].substr(0, kUsage.size()) != kUsage)
    throw std::invalid_argument("the help text does not start with \"usage: \"");
  std::vector<std::string> forms;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view content = Trimmed(k == 0 ? lines[0].substr(kUsage.size()) : lines[k]);
    if (k == 0 || Indent(lines[k]) == kUsage.size()) {
      forms.emplace_back(content);
    } else {
      Append(forms.back(), content);
    }
  }
  std::string out = ".SH SYNOPSIS\n";
  for (std::size_t k = 0; k < forms.size(); ++k) {
    if (k > 0) out += ".br\n";
    out += TextLine(Styled(forms[k], false));
  }
  return out;
}

// The section a paragraph ending in ":" titles: its first word in capitals.
std::string TitleOf(std::string_view paragraph) {
  std::string title;
  for (const char c : paragraph) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return title;
}

std::string Files(const ManPageFacts& facts) {
  const std::filesystem::path bin = "/usr/bin";
  const std::string module = facts.moduleDirFromBin + "/Torvik.kvp";
  const std::string usrModule = (bin / module).lexically_normal().string();
  std::string out = ".SH FILES\n";
  out += ".TP\n" + TextLine("\\fI" + Escaped(module, true) + "\\fR");
  out += TextLine(
      "The installed module, which torvik loads when none lies beside it and "
      "\\fB\\-\\-module\\fR names none, with the hosts' library and the mesh library beside "
      "it; the path is from the folder torvik lies in: \\fI" +
      Escaped(usrModule, true) + "\\fR for \\fI/usr/bin/torvik\\fR.");
  out += ".TP\n" + TextLine("\\fI" + Escaped(facts.examplesDirFromBin + "/", true) + "\\fR");
  out += TextLine("One commented settings file per Type, from the folder torvik lies in.");
  return out;
}

}  // namespace

std::string ManPage(std::string_view helpText, const ManPageFacts& facts) {
  std::vector<std::vector<std::string_view>> blocks(1);
  std::size_t start = 0;
  while (start < helpText.size()) {
    std::size_t end = helpText.find('\n', start);
    if (end == std::string_view::npos) end = helpText.size();
    const std::string_view line = helpText.substr(start, end - start);
    if (Trimmed(line).empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
    start = end + 1;
  }
  if (blocks.back().empty()) blocks.pop_back();

  std::string out =
      ".TH TORVIK 1 \"" + facts.date + "\" \"torvik " + facts.version + "\" \"User Commands\"\n";
  out +=
      ".SH NAME\ntorvik \\- build toothed wheels, bands and wires with the Torvik module "
      "as mesh files\n";
  out += Synopsis(blocks.at(0));

  std::vector<Piece> pieces;
  for (std::size_t k = 1; k < blocks.size(); ++k) ReadBlock(blocks[k], pieces);
  std::string section;
  bool inTable = false;      // the current section is a table's
  bool namesInBold = false;  // its terms are names, not options
  const auto open = [&](const std::string& name) {
    if (name != section) out += ".SH " + name + "\n";
    section = name;
  };
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& piece = pieces[k];
    switch (piece.kind) {
      case Piece::Kind::kParagraph: {
        const bool titlesTable = !piece.endsBlock && piece.text.back() == ':' &&
                                 k + 1 < pieces.size() && pieces[k + 1].kind == Piece::Kind::kEntry;
        if (titlesTable && !TitleOf(piece.text).empty()) {
          open(TitleOf(piece.text));
          inTable = true;
          namesInBold = true;
        } else if (section.empty()) {
          open("DESCRIPTION");
        } else if (inTable) {
          open("NOTES");
          inTable = false;
        }
        out += ".PP\n" + TextLine(Escaped(piece.text, false));
        break;
      }
      case Piece::Kind::kEntry:
        if (!inTable) {
          open("OPTIONS");
          inTable = true;
          namesInBold = false;
        }
        out += ".TP\n" + TextLine(Styled(piece.term, namesInBold)) +
               TextLine(Escaped(piece.text, false));
        break;
      case Piece::Kind::kLiteral:
        out += ".PP\n.RS 4\n.nf\n" + TextLine(Escaped(piece.text, true)) + ".fi\n.RE\n";
        break;
    }
  }
  return out + Files(facts);
}

}  // namespace torvik::cli
