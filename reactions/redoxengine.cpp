#include "reactions/redoxengine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/errors.h"
#include "core/numscan.h"
#include "core/reaction.h"
#include "core/settings.h"
#include "core/textutil.h"

const char* const kRedoxStringTooBig = "Error: String to big!";
const char* const kRedoxTurnError = "..... > .....";

namespace {

// Longest reaction the balancer's work buffer takes after joining.
constexpr size_t kRedoxReactionLimit = 253;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- The species table of CancelRepeatedSpecies and CombineWaterIons ----

struct RedoxSpecies {
  std::string name;
  long long coefficient = 1;  // sums of up to 12 nine-digit coefficients
  bool right = false;
};

// 0 built; 2 the reaction does not fit the table (message raised).
int BuildSpeciesTable(std::string text, std::vector<RedoxSpecies>& table) {
  table.clear();
  RemoveBlanks(text);
  NormaliseEquationText(text);
  bool right = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(i, end - i);
    i = end;
    if (token == "+") continue;
    if (token == "=" || token == ">") {
      right = true;
      continue;
    }
    size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    RedoxSpecies s;
    s.coefficient = digits > 0 ? std::atoi(token.substr(0, digits > 9 ? 9 : digits).c_str()) : 0;
    if (s.coefficient <= 0) s.coefficient = 1;
    s.name = token.substr(digits);
    s.right = right;
    if (static_cast<int>(table.size()) >= kRedoxTableSpecies) {
      FormatErrorMessage(31);
      return 2;
    }
    if (static_cast<int>(s.name.size()) > kRedoxTableNameChars) {
      FormatErrorMessage(17, std::to_string(kRedoxTableNameChars));
      return 2;
    }
    table.push_back(s);
  }
  return 0;
}

// Writes the table back as "a + 2b = c"; 1 (and "   ? = ?") when no species
// with a letter is left.
int RebuildFromTable(const std::vector<RedoxSpecies>& table, std::string& text) {
  int lastLeft = -1;
  for (size_t k = 0; k < table.size(); ++k)
    if (!table[k].right) lastLeft = static_cast<int>(k);
  std::string out;
  if (lastLeft < 0) out += " = ";
  for (size_t k = 0; k < table.size(); ++k) {
    const RedoxSpecies& s = table[k];
    if (s.coefficient > 1) out += std::to_string(s.coefficient);
    if (s.coefficient > 0) out += s.name;
    if (static_cast<int>(k) == lastLeft) {
      out += " = ";
    } else if (s.coefficient >= 1) {
      for (size_t j = k + 1; j < table.size(); ++j)
        if (table[j].right == s.right && table[j].coefficient > 0) {
          out += " + ";
          break;
        }
    }
  }
  bool letter = false;
  for (char c : out) letter = letter || IsLetter(c);
  if (!letter) {
    text = "   ? = ?";
    return 1;
  }
  text = out;
  return 0;
}

// One of the eight pairing passes of CombineWaterIons on one side.
void PairIntoWater(std::vector<RedoxSpecies>& t, bool right, const char* first, const char* second,
                   int waterFactor) {
  for (size_t a = 0; a < t.size(); ++a) {
    if (t[a].right != right || t[a].coefficient <= 0 || t[a].name != first) continue;
    for (size_t b = a + 1; b < t.size(); ++b) {
      if (t[b].right != right || t[b].coefficient <= 0 || t[b].name != second) continue;
      long long ca = t[a].coefficient, cb = t[b].coefficient;
      if (cb < ca) {
        t[a].coefficient = ca - cb;
        t[b].coefficient = waterFactor * cb;
        t[b].name = "H2O";
      } else {
        if (ca < cb) {
          t[b].coefficient = cb - ca;
        } else {
          t[b].coefficient = 0;
        }
        t[a].coefficient = waterFactor * ca;
        t[a].name = "H2O";
        break;
      }
    }
  }
}

// Balances the text with the trial balancer; 0 and the balanced text, or the
// balancer's status.
int BalanceByTrial(std::string& text) {
  if (text.size() > kRedoxReactionLimit) {
    FormatErrorMessage(18, std::to_string(kRedoxReactionLimit));
    return 4;
  }
  char equation[kReactionEquationSize] = {};
  char table[kReactionTableSize] = {};
  std::memcpy(equation, text.data(), text.size());
  char enthalpyMissing = 0, entropyMissing = 0;
  float dH = 0.0f, dS = 0.0f;
  int status = ReactionThermodynamics(2, &enthalpyMissing, &entropyMissing, 0, g_BalMin, g_BalMid, g_BalMax,
                                      &dH, &dS, equation, table);
  equation[kReactionEquationSize - 1] = '\0';
  if (status == 0) text = equation;
  return status;
}

}  // namespace

int NormaliseEquationText(std::string& text) {
  RemoveBlanks(text);
  if (text.empty()) return 1;
  std::string out(1, text[0]);
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '=' || c == '>') {
      out += ' ';
      out += c;
      out += ' ';
    } else if (c == '+') {
      // A charge sign when a '+', '=', '>' or the end comes before the next letter.
      bool charge = true;
      for (size_t j = i + 1; j < text.size(); ++j) {
        char d = text[j];
        if (d == '+' || d == '=' || d == '>') break;
        if (IsLetter(d)) {
          charge = false;
          break;
        }
      }
      out += charge ? "+" : " + ";
    } else {
      out += c;
    }
  }
  text = out;
  return 1;
}

int JoinHalfReactions(std::string& first, const std::string& second) {
  auto split = [](const std::string& t, std::string& left, std::string& right) {
    size_t at = t.find_first_of(">=");
    left = t.substr(0, at);
    right = at == std::string::npos ? std::string() : t.substr(at + 1);
    RemoveBlanks(left);
    RemoveBlanks(right);
  };
  std::string l1, r1, l2, r2;
  split(first, l1, r1);
  split(second, l2, r2);
  // An empty part adds no separator, so no species is left empty.
  auto join = [](const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "+" + b;
  };
  first = join(l1, l2) + ">" + join(r1, r2);
  return 0;
}

int StripPhaseSymbols(std::string& text) {
  // The phases, and "(satp)" as the reaction engine writes it.
  std::vector<const char*> symbols(std::begin(kPhaseSymbols), std::end(kPhaseSymbols));
  symbols.push_back("(x)");
  for (const char* symbol : symbols) {
    size_t n = std::strlen(symbol);
    for (size_t at = text.find(symbol); at != std::string::npos; at = text.find(symbol, at + n))
      text.replace(at, n, std::string(n, ' '));
  }
  return static_cast<int>(text.size());
}

int RemoveElectrons(std::string& text) {
  RemoveBlanks(text);
  text.insert(text.begin(), ' ');
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != 'e' || text[i + 1] != '-' || IsLetter(text[i - 1])) continue;
    size_t start = i;  // first character of the coefficient
    while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '.')) --start;
    if (start > 0 && text[start - 1] == '+')
      text[start - 1] = ' ';
    else if (i + 2 < text.size() && text[i + 2] == '+')
      text[i + 2] = ' ';
    for (size_t k = start; k <= i + 1; ++k) text[k] = ' ';
  }
  return 0;
}

int StripCoefficients(std::string& text) {
  RemoveBlanks(text);
  int arrow = -1;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '=' || text[i] == '>') {
      text[i] = '+';
      arrow = static_cast<int>(i);
    }
  text += '+';
  bool speciesStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '+' && !IsLetter(text[j])) ++j;
      // Digits between two '+' with no letter are a charge (the 3 of "Fe+3+").
      speciesStart = !(j < text.size() && text[j] == '+');
    } else if (IsLetter(c)) {
      speciesStart = false;
    } else if ((IsDigit(c) || c == '.') && speciesStart) {
      text[i] = ' ';
    }
  }
  if (arrow >= 0) text[static_cast<size_t>(arrow)] = '>';
  text.pop_back();
  RemoveBlanks(text);
  return 0;
}

int CancelRepeatedSpecies(std::string& text) {
  std::vector<RedoxSpecies> t;
  if (BuildSpeciesTable(text, t) != 0) return 2;
  for (size_t a = 0; a < t.size(); ++a) {
    if (t[a].coefficient <= 0) continue;
    for (size_t b = a + 1; b < t.size(); ++b)
      if (t[b].right == t[a].right && t[b].coefficient > 0 && t[b].name == t[a].name) {
        t[a].coefficient += t[b].coefficient;
        t[b].coefficient = 0;
      }
  }
  for (RedoxSpecies& l : t) {
    if (l.right) continue;
    for (RedoxSpecies& r : t) {
      if (!r.right || l.coefficient <= 0 || r.coefficient <= 0 || r.name != l.name) continue;
      if (l.coefficient > r.coefficient) {
        l.coefficient -= r.coefficient;
        r.coefficient = 0;
      } else if (r.coefficient > l.coefficient) {
        r.coefficient -= l.coefficient;
        l.coefficient = 0;
      } else {
        l.coefficient = 0;
        r.coefficient = 0;
      }
    }
  }
  return RebuildFromTable(t, text);
}

int CombineWaterIons(std::string& text) {
  std::vector<RedoxSpecies> t;
  if (BuildSpeciesTable(text, t) != 0) return 2;
  PairIntoWater(t, false, "H+", "OH-", 1);
  PairIntoWater(t, true, "H+", "OH-", 1);
  PairIntoWater(t, false, "OH-", "H+", 1);
  PairIntoWater(t, true, "OH-", "H+", 1);
  PairIntoWater(t, false, "H3O+", "OH-", 2);
  PairIntoWater(t, true, "H3O+", "OH-", 2);
  PairIntoWater(t, false, "OH-", "H3O+", 2);
  PairIntoWater(t, true, "OH-", "H3O+", 2);
  return RebuildFromTable(t, text);
}

bool TurnHalfReactionText(std::string& text) {
  size_t arrow = text.find('>');
  if (arrow == std::string::npos || text.find('>', arrow + 1) != std::string::npos) return false;
  std::string before = text.substr(0, arrow);
  std::string after = text.substr(arrow + 1);
  bool blankBefore = !before.empty() && before.back() == ' ';
  bool blankAfter = !after.empty() && after.front() == ' ';
  if (blankBefore) before.pop_back();
  if (blankAfter) after.erase(after.begin());
  text = after + (blankBefore ? " " : "") + ">" + (blankAfter ? " " : "") + before;
  return true;
}

std::string TurnPotentialText(const std::string& potential) {
  std::string text = potential;
  RemoveBlanks(text);
  if (text.empty()) return text;
  // A potential that reads turns by its sign alone, its digits and exponent
  // as typed: "3.4E+1" is -3.4E+1, where the digits kept without their
  // exponent mark would read -3.41. A plain decimal turns as below.
  double read = 0.0;
  if (ReadTypedNumber(text, read, NUMBER_SCAN_SINGLE)) {
    if (read == 0.0) return "0";
    const std::string magnitude = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
    return read < 0.0 ? magnitude : "-" + magnitude;
  }
  std::string kept;
  for (char c : text)
    if (IsDigit(c) || c == '.' || c == '-') kept += c;
  double value = std::atof(kept.c_str());
  if (value < 0) {
    std::string out;
    for (char c : kept)
      if (c != '-') out += c;
    return out;
  }
  if (value > 0) return "-" + kept;
  return "0";
}

namespace {

// A potential written with an exponent as the plain decimal it stands for,
// with the decimals it needs (at most six): "1E-1" is "0.1", "3.4E+1" "34".
// Any other text is returned as it is.
std::string PlainPotentialText(const std::string& text) {
  const size_t mark = text.find_first_of("eE");
  double value = 0.0;
  if (mark == std::string::npos || !ReadTypedNumber(text, value, NUMBER_SCAN_SINGLE)) return text;
  const size_t dot = text.find('.');
  const int fraction = dot == std::string::npos || dot > mark ? 0 : static_cast<int>(mark - dot - 1);
  const int decimals = std::clamp(fraction - std::atoi(text.c_str() + mark + 1), 0, 6);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

std::string CellPotentialText(const std::string& typed1, const std::string& typed2) {
  // Each text counts its characters from its last '.' to its end, the '.'
  // included, or its whole length when it has none ("0.34" 3, "10" 2). With
  // a '.' in either text the sum keeps one decimal less than the larger
  // count (at most six), so "0.5" and "100" give "100.50"; without one it
  // is a whole number. A text with an exponent counts as the plain decimal
  // it stands for: "1E-1" is 0.1, not a whole 0.
  const std::string e1 = PlainPotentialText(typed1), e2 = PlainPotentialText(typed2);
  auto count = [](const std::string& t) -> int {
    size_t dot = t.rfind('.');
    return static_cast<int>(dot == std::string::npos ? t.size() : t.size() - dot);
  };
  const bool anyDot = e1.find('.') != std::string::npos || e2.find('.') != std::string::npos;
  int d = anyDot ? std::max(count(e1), count(e2)) - 1 : 0;
  if (d < 0) d = 0;
  if (d > 6) d = 6;
  double sum = std::atof(e1.c_str()) + std::atof(e2.c_str());
  if (!std::isfinite(sum)) return NonFiniteResultText();
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", d, sum);
  std::string text = buffer;
  // A sum that rounds to zero shows no sign.
  if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

int CombineHalfReactionTexts(const std::string& first, const std::string& second, int options,
                             std::string* result) {
  std::string h1 = first.substr(0, kHalfReactionChars);
  std::string h2 = second.substr(0, kHalfReactionChars);
  RemoveBlanks(h1);
  RemoveBlanks(h2);
  std::string text;
  bool keepElectrons = false;
  if (!h1.empty() && !h2.empty()) {
    text = h1;
    JoinHalfReactions(text, h2);
  } else if (!h1.empty() || !h2.empty()) {
    text = h1.empty() ? h2 : h1;
    // A lone half reaction is balanced with its electrons.
    for (size_t at = text.find("e-"); at != std::string::npos; at = text.find("e-", at + 1))
      if (at == 0 || !IsLetter(text[at - 1])) keepElectrons = true;
  }
  RemoveBlanks(text);
  StripPhaseSymbols(text);
  RemoveBlanks(text);
  if (!keepElectrons) RemoveElectrons(text);
  RemoveBlanks(text);
  if (text.size() > kRedoxReactionLimit) {
    *result = kRedoxStringTooBig;
    return 1;
  }

  g_ErrorMessage.clear();
  StripCoefficients(text);
  RemoveBlanks(text);
  bool failed = BalanceByTrial(text) != 0;
  if (!failed && options >= 1 && options <= 3) {
    int answer = 0;
    if (options == 2 || options == 3) answer = CombineWaterIons(text);
    if (answer != 2 && (options == 1 || options == 3)) answer = CancelRepeatedSpecies(text);
    if (answer == 1) FormatErrorMessage(53);
    failed = answer != 0;
  }
  if (!failed) {
    StripCoefficients(text);
    RemoveBlanks(text);
    failed = BalanceByTrial(text) != 0;
  }
  *result = failed ? g_ErrorMessage : text;
  FormatErrorMessage(99);
  return failed ? 2 : 0;
}
