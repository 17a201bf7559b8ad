#include "plots/plotdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/storedline.h"

std::string g_PlotDataText[PLOT_TEXT_SLOTS];

const char* const g_PlotStyleTags[PLOT_STYLE_TAG_COUNT] = {
    "[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]",                  // shape
    "[ss]", "[ms]", "[bs]",                                          // symbol size
    "[Rs]", "[Gs]", "[Bs]", "[Ws]", "[BS]", "[Fs]", "[Ys]", "[Cs]",  // symbol colour
    "[sf]", "[mf]", "[bf]", "[hf]", "[gf]",                          // label size
    "[tf]", "[if]", "[uf]",                                          // label style
    "[Rf]", "[Gf]", "[Bf]", "[Wf]", "[Ff]", "[Yf]", "[Cf]",          // label colour
    "[-s]", "[-t]", "[ih]", "[il]",                                  // hide, ignore
};

bool LabelHasTag(const char* label, const char* tag) { return std::strstr(label, tag) != nullptr; }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }

// Whole-token number test of the number scanner; value 0 when it is none.
bool TokenNumber(const std::string& token, double& value) {
  value = 0.0;
  // Every number begins with a sign, a digit or a point; labels mostly do
  // not, and the paint parses every token of six texts.
  const char first = token.empty() ? '\0' : token[0];
  if (!(IsDigit(first) || IsSign(first) || first == '.')) return false;
  // Plain decimals ("-12.5", "3", ".25"): what the scanner accepts of them
  // is plain, and from_chars rounds as its strtod does.
  if (token.size() <= static_cast<std::size_t>(NUMBER_SCAN_MAX_CHARS)) {
    std::size_t i = first == '-' ? 1 : 0, digits = 0, points = 0;
    for (; i < token.size(); ++i) {
      if (IsDigit(token[i]))
        ++digits;
      else if (token[i] == '.')
        ++points;
      else
        break;
    }
    if (i == token.size() && digits > 0 && points <= 1) {
      std::from_chars(token.data(), token.data() + token.size(), value);
      return true;
    }
  }
  // The table holds single precision: it reads every value a float holds,
  // as the generator and the files write them ("1E37", "3.72008E-44"),
  // and refuses one beyond it ("1e39") rather than make it infinite.
  return ReadTypedNumber(token, value, NUMBER_SCAN_FLOAT_VALUE);
}

// Written as a number: an optional sign, digits, points and commas holding
// a digit, and an optional exponent of the same ("1,5", "1e-320", "1.2.3",
// "1e5.5"). A label does not look so ("3rd", "C3S", "2-methyl", "4e").
bool WrittenAsNumber(const std::string& t) {
  std::size_t i = 0;
  auto digitsAt = [&] {
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digit = false;
    for (; i < t.size() && (IsDigit(t[i]) || t[i] == '.' || t[i] == ','); ++i) digit = digit || IsDigit(t[i]);
    return digit;
  };
  if (!digitsAt()) return false;
  if (i == t.size()) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  ++i;
  return digitsAt() && i == t.size();
}

// Where the first word of a token that is no number begins (words part at
// the joiner): any word that does not read where the token is a coordinate,
// else a word written as a number that does not read. npos when none.
std::size_t UnreadWord(const std::string& token, char joiner, bool coordinate) {
  for (std::size_t start = 0; start < token.size();) {
    std::size_t end = token.find(joiner, start);
    if (end == std::string::npos) end = token.size();
    const std::string word = token.substr(start, end - start);
    double value = 0.0;
    if (!word.empty() && (coordinate || WrittenAsNumber(word)) && !TokenNumber(word, value)) return start;
    start = end + 1;
  }
  return std::string::npos;
}

// Where the character at offset of the working copy stands in the typed
// text, whose CR LF pairs the copy holds as one blank each.
std::size_t TypedOffset(const std::string& text, std::size_t copyOffset) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < copyOffset && i < text.size(); ++k)
    i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  return i;
}

// The word at offset of the working copy of text stands in brackets as
// typed ("[5]"): a number there is label text.
bool Bracketed(const std::string& text, std::size_t copyOffset) {
  const std::size_t at = TypedOffset(text, copyOffset);
  return at > 0 && text[at - 1] == '[';
}

// The label that ends in the copy at copyEnd, from copyStart on, as typed:
// its brackets kept where the copy blanked one ("[3]", not "3"), a line
// break or another control character a blank, and the blanks that end it
// dropped.
std::string TypedLabel(const std::string& text, std::size_t copyStart, std::size_t copyEnd) {
  std::size_t at = TypedOffset(text, copyStart);
  if (Bracketed(text, copyStart)) --at;
  const std::size_t end = TypedOffset(text, copyEnd);
  std::string label;
  for (std::size_t i = at; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < end && text[i + 1] == '\n') continue;
    label += IsControlChar(text[i]) ? ' ' : text[i];
  }
  label.resize(label.find_last_not_of(' ') + 1);
  return label;
}

// Where each line after the first begins in the working copy of text, as
// PrepareCopy makes it (a CR LF pair one blank): the copy offsets just
// after each line feed, in order.
std::vector<std::size_t> CopyLineStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(PLOT_TEXT_READ));
  std::size_t k = 0;
  for (std::size_t i = 0; i < n && text[i] != '\0'; ++i, ++k) {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    if (text[i] == '\n') starts.push_back(k + 1);
  }
  return starts;
}

// The number class of the separation pass: digits, '.', the signs, the
// joiner, and an exponent mark ('E' or 'e', as "9e37" is typed) before a
// sign or a digit.
bool InNumberClass(const std::string& s, std::size_t i, char joiner) {
  const char c = s[i];
  if (IsDigit(c) || c == '.' || IsSign(c) || c == joiner) return true;
  if ((c == 'E' || c == 'e') && i + 1 < s.size()) return IsSign(s[i + 1]) || IsDigit(s[i + 1]);
  return false;
}

// A number begins at s[q]: a digit, or a point before one, after an
// optional sign ("5", ".5", "+5", "-.5").
bool NumberStartsAt(const std::string& s, std::size_t q) {
  if (q < s.size() && IsSign(s[q])) ++q;
  if (q < s.size() && s[q] == '.') ++q;
  return q < s.size() && IsDigit(s[q]);
}

// Steps 1 to 5: the working copy with the words of a label joined and the
// numbers between them set apart.
char PrepareCopy(const std::string& text, std::string& copy) {
  copy.clear();
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(PLOT_TEXT_READ));
  for (std::size_t i = 0; i < n && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
      copy += ' ';
      ++i;
    } else {
      copy += IsControlChar(text[i]) ? ' ' : text[i];
    }
  }

  bool seen[128] = {};
  for (char c : copy) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 128) seen[u] = true;
  }
  char joiner = '_';
  bool all = true;
  for (int c = 32; c <= 126; ++c) {
    if (!seen[c]) {
      joiner = static_cast<char>(c);
      all = false;
      break;
    }
  }
  if (all) {
    for (char& c : copy)
      if (c == '_') c = ' ';
  }

  const std::size_t len = copy.size();
  // Join words: from the first non-blank on, blanks become the joiner (the
  // last character is left as it is).
  bool started = false;
  for (std::size_t i = 0; i + 1 < len; ++i) {
    if (copy[i] != ' ')
      started = true;
    else if (started)
      copy[i] = joiner;
  }
  // Separate numbers from each other and from their neighbours.
  for (std::size_t p = 0; p + 1 < len; ++p) {
    const char c = copy[p];
    if (!(IsDigit(c) || c == '.' || c == '-') || copy[p + 1] != joiner) continue;
    std::size_t q = p + 1;
    while (q < len && copy[q] == joiner) ++q;
    if (q >= len) continue;
    if (!NumberStartsAt(copy, q)) continue;
    for (std::size_t i = p; i < len && i < static_cast<std::size_t>(PLOT_TEXT_READ); ++i) {
      if (!InNumberClass(copy, i, joiner)) break;
      if (copy[i] == joiner) copy[i] = ' ';
    }
    for (std::size_t i = p; i >= 1; --i) {
      if (!InNumberClass(copy, i, joiner)) break;
      if (copy[i] == joiner) copy[i] = ' ';
    }
  }
  // Numbers in brackets are label text.
  for (std::size_t i = 1; i < len; ++i) {
    if (copy[i] != '[') continue;
    const std::size_t close = copy.find(']', i + 1);
    if (close == std::string::npos) break;
    if (close - i - 1 <= static_cast<std::size_t>(PLOT_TOKEN_MAX)) {
      double value = 0.0;
      if (TokenNumber(copy.substr(i + 1, close - i - 1), value)) {
        const char before = copy[i - 1];
        copy[i] = (!IsDigit(before) && before != ' ') ? joiner : ' ';
        copy[close] = joiner;
        i = close;
      }
    }
  }
  return joiner;
}

// The longest leading decimal number of s (0 when there is none).
double LeadingNumber(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0.0;
  std::size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  return std::strtod(s.substr(0, end).c_str(), nullptr);
}

void CopyLabel(char* cell, const std::string& text) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(PLOT_LABEL_SIZE - 1));
  std::memcpy(cell, text.data(), n);
  cell[n] = '\0';
}

// Step 7: a label token for point `point` of set `set`.
void StoreLabel(int rangeCheckMode, char joiner, std::string token, PlotPointTable& t, int set, int point) {
  if (rangeCheckMode == 0 && token.find("[il]") == std::string::npos) {
    const float x = t.X[set][point], y = t.Y[set][point];
    if (x < 0.0f || y < 0.0f || x > 100.0f || y > 100.0f || x + y > 100.0f) token = "[-s][-t]";
  }
  t.Angle[set][point] = 0.0f;
  const std::size_t angle = token.find("[_");
  if (angle != std::string::npos) {
    const std::size_t close = token.find(']', angle + 2);
    const std::size_t end = close == std::string::npos ? token.size() : close;
    t.Angle[set][point] = static_cast<float>(LeadingNumber(token.substr(angle + 2, end - angle - 2)) * 10.0);
    token.erase(angle, close == std::string::npos ? std::string::npos : close - angle + 1);
  }
  char* cell = t.Label[set][point];
  if (token.size() < 100) {
    for (char& c : token)
      if (c == joiner) c = ' ';
    // Whatever follows the last tag is dropped.
    std::size_t cut = std::string::npos;
    for (std::size_t k = 0; k + 3 < token.size(); ++k) {
      if (token[k] != '[' || token[k + 3] != ']') continue;
      for (const char* tag : g_PlotStyleTags) {
        if (token.compare(k, 4, tag) == 0) {
          cut = k + 4;
          break;
        }
      }
    }
    if (cut != std::string::npos) token.resize(cut);
    CopyLabel(cell, token);
    return;
  }
  if (token.find("[-t]") != std::string::npos) {
    cell[0] = '\0';
    return;
  }
  // Too long to show: a note and the tags that matter most.
  static const char* const kOneOf[] = {"[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]", "[Fs]",
                                       "[Ys]", "[Cs]", "[Ws]", "[Rs]", "[Gs]", "[Bs]", "[BS]",
                                       "[ss]", "[ms]", "[bs]", "[Ff]", "[Yf]", "[Cf]", "[Wf]",
                                       "[Bf]", "[Gf]", "[Rf]", "[if]", "[uf]", "[tf]", "[gf]"};
  static const char* const kEach[] = {"[hf]", "[bf]", "[mf]", "[sf]", "[-s]", "[il]", "[ih]"};
  char note[32];
  std::snprintf(note, sizeof note, g_LanguageCode == kLanguageNorwegian ? "Max %d tegn" : "Max %d chars",
                100);
  std::string label = note;
  const char* last = nullptr;
  for (const char* tag : kOneOf)
    if (token.find(tag) != std::string::npos) last = tag;
  if (last != nullptr && label.size() + 4 < 100) label += last;
  for (const char* tag : kEach)
    if (token.find(tag) != std::string::npos && label.size() + 4 < 100) label += tag;
  CopyLabel(cell, label);
}

}  // namespace

int ParsePlotTable(int rangeCheckMode, int logMode, PlotPointTable& table, PlotDataFault* fault) {
  int logError = 0;
  // The working copy of its own: slot 6 is the plot windows' scratch, and
  // Calculate parses while it may hold theirs.
  static std::string& copy = *new std::string;
  for (int set = 0; set < PLOT_SET_COUNT; ++set) {
    const char joiner = PrepareCopy(g_PlotDataText[set], copy);
    const std::vector<std::size_t> lineStarts = CopyLineStarts(g_PlotDataText[set]);
    int count = 0;
    bool expectX = true;
    // Lines holding numbers: a set of more than one reads its pairs line
    // by line, and the first X left waiting for its Y at a line's end
    // (where it would take the next line's first number) is a fault.
    int firstNumberLine = -1;
    bool numbersOnLines = false;
    int xLine = 0;
    std::size_t xAt = 0;
    int halfPairLine = -1;
    std::size_t halfPairAt = 0;
    // The waiting X as typed and where the label just before it begins
    // (npos when a number or nothing comes first), for the box to say what
    // was read.
    std::string xToken, halfPairToken;
    std::size_t xLabelAt = std::string::npos, halfPairLabelAt = std::string::npos;
    // The last token, when it is a label, and where it begins; the line of
    // the last number.
    std::string label;
    std::size_t labelAt = 0;
    int lastNumberLine = -1;
    std::string token;
    const std::size_t len = copy.size();
    for (std::size_t i = 0; i <= len && count < PLOT_MAX_POINTS; ++i) {
      if (i < len && copy[i] != ' ') {
        token += copy[i];
        continue;
      }
      if (token.empty()) continue;
      const std::size_t tokenStart = i - token.size();
      double value = 0.0;
      bool number = TokenNumber(token, value);
      // Blanks (and control characters) that end the text are joined to
      // the last word when there are two or more, as only the last
      // character stays a blank: "5" and two blanks is the number 5, not a
      // label "5 " of the point before. A number in brackets stays text.
      const std::size_t kept = token.find_last_not_of(joiner) + 1;
      if (!number && kept > 0 && kept < token.size() && !Bracketed(g_PlotDataText[set], tokenStart) &&
          TokenNumber(token.substr(0, kept), value)) {
        number = true;
        token.resize(kept);
      }
      if (number) {
        const std::size_t at = tokenStart;
        const int line =
            static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
        if (firstNumberLine < 0) firstNumberLine = line;
        numbersOnLines = numbersOnLines || line != firstNumberLine;
        lastNumberLine = line;
        if (expectX) {
          xLine = line;
          xAt = at;
          xToken = token;
          xLabelAt = label.empty() ? std::string::npos : labelAt;
        } else if (line != xLine && halfPairLine < 0) {
          halfPairLine = xLine;
          halfPairAt = xAt;
          halfPairToken = xToken;
          halfPairLabelAt = xLabelAt;
        }
        label.clear();
      }
      // A coordinate that does not read, or a number that does not (alone
      // or a word of a label): the set draws nothing rather than a point
      // where none was typed. The first word at fault is named.
      std::size_t bad = number ? std::string::npos : UnreadWord(token, joiner, count == 0);
      // Words that read but stand run together: the first that is no
      // number of its own is the word after the first joiner; with only
      // blanks after the first, the first (a number in brackets, "[90]").
      if (!number && count == 0 && bad == std::string::npos) {
        bad = token.find_first_not_of(joiner, token.find(joiner));
        if (bad == std::string::npos) bad = 0;
      }
      if (bad != std::string::npos) {
        if (fault && fault->set < 0) {
          const std::string& text = g_PlotDataText[set];
          fault->set = set;
          fault->offset = TypedOffset(text, tokenStart + bad);
          fault->token = token.substr(bad, token.find(joiner, bad) - bad);
          // A number in brackets is label text: named with its brackets.
          if (Bracketed(text, tokenStart + bad)) {
            fault->offset -= 1;
            fault->token = text.substr(fault->offset, text.find(']', fault->offset) + 1 - fault->offset);
          }
        }
        count = 0;
        break;
      }
      if (number) {
        const bool isX = expectX;
        const bool logAxis = isX ? (logMode == 1 || logMode == 3) : (logMode == 2 || logMode == 3);
        float* cell = isX ? &table.X[set][count] : &table.Y[set][count];
        if (!logAxis) {
          *cell = static_cast<float>(value);
        } else if (value <= 0.0) {
          logError = 1;
        } else {
          *cell = static_cast<float>(std::log10(value));
        }
        if (!isX) {
          table.Label[set][count][0] = '\0';
          table.Angle[set][count] = 0.0f;
          ++count;
        }
        expectX = !expectX;
      } else {
        StoreLabel(rangeCheckMode, joiner, token, table, set, count - 1);
        label = token;
        labelAt = tokenStart;
      }
      token.clear();
    }
    if (!expectX && halfPairLine < 0) {
      halfPairLine = xLine;
      halfPairAt = xAt;
      halfPairToken = xToken;
      halfPairLabelAt = xLabelAt;
    }
    // The last line keeps the rule of the others. On any other line a
    // number that ends the words of a line holding no number of its own
    // stands in the X place once the next line begins with a number; at the
    // end of the text nothing follows it, and it would become a word of the
    // label of the point before ("NaN 6" under "3 4"), its value dropped
    // unsaid. It is the X of a pair whose Y is missing.
    const std::size_t wordEnd = label.find_last_not_of(joiner);
    const std::size_t lastWord = wordEnd == std::string::npos ? wordEnd : label.rfind(joiner, wordEnd);
    if (expectX && halfPairLine < 0 && lastWord != std::string::npos &&
        copy.find_first_not_of(' ', labelAt + label.size()) == std::string::npos) {
      const std::string word = label.substr(lastWord + 1, wordEnd - lastWord);
      const std::size_t at = labelAt + lastWord + 1;
      const int line =
          static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
      double value = 0.0;
      if (line > lastNumberLine && !Bracketed(g_PlotDataText[set], at) && TokenNumber(word, value)) {
        numbersOnLines = true;
        halfPairLine = line;
        halfPairAt = at;
        halfPairToken = word;
        halfPairLabelAt =
            label.find_last_not_of(joiner, lastWord) != std::string::npos ? labelAt : std::string::npos;
      }
    }
    if (numbersOnLines && halfPairLine >= 0) {
      if (fault && fault->set < 0) {
        fault->set = set;
        fault->offset = TypedOffset(g_PlotDataText[set], halfPairAt);
        fault->token = halfPairToken;
        if (halfPairLabelAt != std::string::npos)
          fault->label = TypedLabel(g_PlotDataText[set], halfPairLabelAt, halfPairAt);
        fault->halfPair = true;
      }
      count = 0;
    }
    table.Count[set] = count;
  }
  return logError;
}
