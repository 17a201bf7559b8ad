/*
 * Balances a typed chemical equation and tabulates its amounts and, when asked, its thermochemical
 * values. Balance, behind both exported entry points, has ParseEquation mark the species
 * boundaries and pull out state symbols, then cuts out each species. ParseFormulaMass reads each
 * species' element totals, amount and molar mass, and the totals go to SearchTrialCoefficients.
 * That search couples species into groups with fixed whole-number factors, then runs RunStage's
 * odometer over group multipliers; CheckTrialCoefficients tests each candidate and records the
 * first that balances. Balance writes the balanced equation and the table back into the caller's
 * buffers and reports faults through FormatErrorMessage and a status code.
 */
#include "core/reaction.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/storedline.h"
#include "core/textutil.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads '\0' past the end, so the look-ahead below needs no bounds test, and a missing next
// character matches no letter, '+' or '('.
char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// An upper-case letter at i that, with a directly following lower-case
// letter when there is one, spells an element symbol or "D".
bool SpellsSymbol(const std::string& s, std::size_t i) {
  // Precondition: i < s.size(). Builds a NUL-terminated one- or two-letter symbol. A lone "D" is
  // accepted without the element lookup; any other spelling must get a non-zero result from
  // FindElementBySymbol.
  char symbol[3] = {s[i], 0, 0};
  if (IsLower(At(s, i + 1))) symbol[1] = s[i + 1];
  if (symbol[0] == 'D' && symbol[1] == 0) return true;
  return FindElementBySymbol(symbol) != 0;
}

void CopyOut(const std::string& text, char* buffer, std::size_t size) {
  // Copies at most size - 1 characters and always terminates. size must be at least 1, since size
  // - 1 wraps for 0; Balance passes limit + 1.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// ---- The coefficient search ----

struct SearchGroup {
  // Net count per element over the group's species, each scaled by its factor, positive for
  // lead-side species and negative for the rest, so multipliers that balance bring every entry to
  // zero.
  float net[kFormulaElements] = {};
  // Sum of factor times the species' electrons; the side's sign is already in each species' value.
  float electrons = 0.0f;
  // Elements whose net count exceeds 1e-05 in magnitude, in increasing element index; listedCount
  // entries of listed are used.
  int listedCount = 0;
  short listed[kFormulaElements] = {};
  // Sum of the listed net counts. Multipliers that balance every element also zero the weighted
  // sum of these, so it serves as a cheap first test. For H2 + O2 > H2O with {H2, H2O} in one
  // group, net O is -1 and the weight is -1; the O2 group weighs +2; multipliers 2 and 1 give
  // 2(-1) + 1(2) = 0.
  float weight = 0.0f;
  // Net count of the single check element, or 0 when within 1e-05 of zero.
  float check = 0.0f;
};

// The odometer's state and the two running sums carried between candidates.
struct SearchState {
  // n positions, one per group; front is how many belong to the sign class placed first.
  int n = 0, front = 0;
  // v holds the current digits; position p runs over the half-open range [lo[p], hi[p]).
  int v[kTrialMaxGroups] = {}, lo[kTrialMaxGroups] = {}, hi[kTrialMaxGroups] = {};
  // Maps a position to its group; a match is written through it into multiplier[group], and w
  // holds that group's weight in position order.
  int groupAt[kTrialMaxGroups] = {};
  float w[kTrialMaxGroups] = {};
  // S is the weighted sum of all positions but the last, recomputed whenever the last digit
  // restarts at its low bound; T is S plus the last position's term.
  float S = 0.0f, T = 0.0f;
  const SearchGroup* groups = nullptr;
  const short* elementList = nullptr;
  int elementListCount = 0;
  int* multiplier = nullptr;
  long long tested = 0;
};

// Tests the candidate in s.v; records the multipliers when it balances every
// element and the electrons. Pushes digits past their upper bounds to cut off
// ranges whose weighted sum can no longer come back to zero; the pushes take
// effect after the candidate itself has been tested.
void CheckTrialCoefficients(SearchState& s) {
  const int last = s.n - 1;
  ++s.tested;
  int pushFrom = s.n;  // positions pushed past their upper bounds
  // At the start of a sweep of the last digit, S is recomputed in full. If adding the last weight
  // moves the sum away from zero, no value of the last digit can bring it back, so every position
  // from front + 1 on is pushed.
  if (s.v[last] == s.lo[last]) {
    s.S = 0.0f;
    for (int p = 0; p < last; ++p) s.S += static_cast<float>(s.v[p]) * s.w[p];
    s.T = s.S + s.w[last];
    if ((s.S <= 0.0f && s.T < s.S) || (s.S >= 0.0f && s.T > s.S)) pushFrom = s.front + 1;
  } else {
    // T is then updated step by step. Once T has crossed zero, larger last digits only move it
    // further away, so the rest of the sweep is cut by pushing the last position.
    const float previous = s.T;
    s.T = s.S + static_cast<float>(s.v[last]) * s.w[last];
    if ((previous >= 0.0f && s.T < 0.0f) || (previous <= 0.0f && s.T > 0.0f)) pushFrom = last;
  }
  // Only a zero weighted sum gets the full test: the check element first, then every element of
  // elementList exactly, then the electrons within 1e-05.
  if (s.T == 0.0f) {
    float check = 0.0f;
    for (int p = 0; p <= last; ++p) check += static_cast<float>(s.v[p]) * s.groups[s.groupAt[p]].check;
    s.T = 0.0f;
    bool pass = check == 0.0f;
    for (int i = 0; i < s.elementListCount && pass; ++i) {
      const int e = s.elementList[i];
      float sum = 0.0f;
      for (int p = 0; p <= last; ++p) sum += static_cast<float>(s.v[p]) * s.groups[s.groupAt[p]].net[e];
      pass = sum == 0.0f;
    }
    if (pass) {
      float electrons = 0.0f;
      for (int p = 0; p <= last; ++p)
        electrons += static_cast<float>(s.v[p]) * s.groups[s.groupAt[p]].electrons;
      pass = electrons >= -1e-05f && electrons <= 1e-05f;
    }
    if (pass) {
      // A match writes each group's multiplier and pushes from position 0, setting v[0] to hi[0],
      // which ends RunStage's outer loop.
      for (int p = 0; p <= last; ++p) s.multiplier[s.groupAt[p]] = s.v[p];
      pushFrom = 0;
    }
  }
  // Pushed digits sit at their upper bound, so RunStage's carry resets them to lo and advances the
  // position to their left.
  for (int p = pushFrom; p <= last; ++p) s.v[p] = s.hi[p];
}

// Runs the odometer of one stage over the ranges in s.lo and s.hi.
void RunStage(SearchState& s) {
  const int n = s.n, last = n - 1;
  for (int p = 0; p < n; ++p) s.v[p] = s.lo[p];
  // The last position turns fastest. With n = 2, lo = {1, 1} and hi = {3, 3} the stage tests
  // (1,1), (1,2), (2,1) and (2,2), and it ends when a carry brings v[0] to hi[0].
  while (s.v[0] < s.hi[0]) {
    // One right-to-left pass carries a whole chain, since the position just bumped is checked
    // next.
    for (int p = last; p >= 1; --p) {
      if (s.v[p] >= s.hi[p]) {
        s.v[p] = s.lo[p];
        ++s.v[p - 1];
      }
    }
    if (s.v[0] >= s.hi[0]) break;
    // Each sweep of the last digit restarts at lo, which is where CheckTrialCoefficients
    // recomputes S.
    s.v[last] = s.lo[last];
    while (s.v[last] < s.hi[last]) {
      CheckTrialCoefficients(s);
      ++s.v[last];
    }
  }
}

}  // namespace

int SearchTrialCoefficients(const TrialSearchInput& in, TrialSearchResult& out) {
  out = TrialSearchResult();
  const int N = in.speciesCount;
  // A species count outside 1..kReactionMaxSpecies fails with message 27 before any array is
  // touched.
  if (N <= 0 || N > kReactionMaxSpecies) {
    FormatErrorMessage(27, "");
    return kReactionNoCoefficients;
  }
  // The caller's group limit, held to the size of the search arrays.
  const int maxGroups = in.maxGroups < kTrialMaxGroups ? in.maxGroups : kTrialMaxGroups;

  // 1. Coupling: a species whose element occurs in exactly one later species
  // fixes that species' coefficient relative to its own.
  float ratio[kReactionMaxSpecies] = {};
  int group[kReactionMaxSpecies];
  for (int s = 0; s < N; ++s) group[s] = -1;
  // Each element is examined once, from the first group-starting species that holds it.
  bool examined[kFormulaElements] = {};
  int groups = 0;
  for (int a = 0; a < N; ++a) {
    // A species already coupled into a group neither starts a group nor couples others.
    if (group[a] != -1) continue;
    // Needing one group more than maxGroups allows fails with message 32.
    if (groups == maxGroups) {
      FormatErrorMessage(32, "");
      return kReactionTooManyGroups;
    }
    group[a] = groups++;
    ratio[a] = 1.0f;
    const TrialSpecies& sa = in.species[a];
    for (int i = 0; i < sa.elementCount; ++i) {
      const int e = sa.elements[i];
      if (examined[e]) continue;
      examined[e] = true;
      int holders = 0, b = -1;
      for (int t = a + 1; t < N; ++t)
        if (in.species[t].totals[e] != 0.0f) {
          ++holders;
          b = t;
        }
      // In H2 + O2 > H2O, hydrogen in H2 has one later holder, H2O, which joins group 0 with ratio
      // 2/2 = 1. O2 then starts group 1; oxygen's single later holder is already grouped, so O2
      // stays alone. The ratio is b's coefficient per unit of a's.
      if (holders == 1 && group[b] == -1) {
        group[b] = group[a];
        ratio[b] = sa.totals[e] / in.species[b].totals[e];
      }
    }
  }
  out.groupCount = groups;

  // 2. Integer factors within each group.
  for (int g = 0; g < groups; ++g) {
    // Each round scales the group by the largest reciprocal of a fractional part until every ratio
    // is whole within a 1e-05 relative tolerance. {1, 1.5} becomes {2, 3}; {1, 2.5, 1.25} takes m
    // = 4 and becomes {4, 10, 5}.
    for (int round = 0; round < 64; ++round) {
      float m = 0.0f;
      for (int s = 0; s < N; ++s) {
        if (group[s] != g) continue;
        const float d = ratio[s] - std::floor(ratio[s]);
        if (d > ratio[s] * 1e-05f && 1.0f / d > m) m = 1.0f / d;
      }
      // The negated test also ends the rounds when m is NaN.
      if (!(m > 1.00001f)) break;
      for (int s = 0; s < N; ++s)
        if (group[s] == g) ratio[s] *= m;
    }
  }
  int factor[kReactionMaxSpecies] = {};
  for (int s = 0; s < N; ++s) {
    // Adding 1e-05 before flooring reads 2.99999 as 3. A factor below 1, above 1e6 or NaN fails
    // with message 27.
    const float f = std::floor(ratio[s] + 1e-05f);
    if (!(f >= 1.0f && f <= 1e6f)) {  // no usable whole-number ratio
      FormatErrorMessage(27, "");
      return kReactionNoCoefficients;
    }
    factor[s] = static_cast<int>(f);
    out.group[s] = group[s];
    out.factor[s] = factor[s];
  }

  // 3. Net element and electron counts of each group.
  SearchGroup data[kTrialMaxGroups];
  for (int s = 0; s < N; ++s) {
    SearchGroup& G = data[group[s]];
    // Lead-side species count positive, the rest negative.
    const float sign = s < in.leadCount ? 1.0f : -1.0f;
    for (int e = 0; e < kFormulaElements; ++e)
      if (in.species[s].totals[e] != 0.0f)
        G.net[e] += sign * static_cast<float>(factor[s]) * in.species[s].totals[e];
    // Summed without a sign because the caller's electron values already carry their side's sign.
    G.electrons += static_cast<float>(factor[s]) * in.species[s].electrons;
  }
  for (int g = 0; g < groups; ++g) {
    SearchGroup& G = data[g];
    for (int e = 0; e < kFormulaElements; ++e)
      if (std::fabs(G.net[e]) > 1e-05f) {
        G.listed[G.listedCount++] = static_cast<short>(e);
        G.weight += G.net[e];
      }
  }

  // 4. Order of the positions: the smaller sign class in front, so that the
  // running weighted sum can tell early when a range cannot reach zero.
  SearchState st;
  const int n = groups;
  st.n = n;
  int positive = 0, negative = 0;
  // A weight of exactly 0 counts with the positive class; equal class sizes put the negative class
  // in front.
  for (int g = 0; g < n; ++g) (data[g].weight >= 0.0f ? positive : negative)++;
  const bool frontPositive = positive < negative;
  // The front class takes positions 0 upward in group order, and the other class takes positions n
  // - 1 downward.
  int up = 0, down = n - 1;
  for (int g = 0; g < n; ++g) {
    const bool front = frontPositive ? data[g].weight >= 0.0f : data[g].weight < 0.0f;
    const int p = front ? up++ : down--;
    st.groupAt[p] = g;
    st.w[p] = data[g].weight;
  }
  st.front = up;
  auto swapPositions = [&st](int a, int b) {
    std::swap(st.groupAt[a], st.groupAt[b]);
    std::swap(st.w[a], st.w[b]);
  };
  const int F = st.front;
  // After this pass position F - 1 holds the smallest weight magnitude of the front class.
  if (F > 1)
    for (int d = 0; d <= F - 2; ++d)
      if (std::fabs(st.w[d]) < std::fabs(st.w[F - 1])) swapPositions(d, F - 1);
  // After this pass position n - 2 holds a magnitude at least as large as any at positions F to n
  // - 1.
  if (n >= 2)
    for (int d = F; d <= n - 1; ++d)
      if (d != n - 2 && std::fabs(st.w[d]) > std::fabs(st.w[n - 2])) swapPositions(d, n - 2);

  // 5. Check element: the heaviest listed element of the last group that
  // lists any (hydrogen when none does).
  int x = 0;
  // listed is in increasing index, so its last entry is that group's highest-index element.
  for (int g = n - 1; g >= 0; --g)
    if (data[g].listedCount > 0) {
      x = data[g].listed[data[g].listedCount - 1];
      break;
    }
  for (int g = 0; g < n; ++g) data[g].check = std::fabs(data[g].net[x]) > 1e-05f ? data[g].net[x] : 0.0f;

  // 6. Bounds, held within the range in which nothing below can overflow.
  const int balMin = TrialBoundInRange(in.balMin);
  const int balMid = TrialBoundInRange(in.balMid);
  const int balMax = TrialBoundInRange(in.balMax);
  int MID, MAX;
  // A non-negative balMax fixes the split. Low ranges stop below balMid, and high ranges cover
  // balMid - 1 and balMid.
  if (balMax >= 0) {
    MID = balMid;
    MAX = balMid + 1;
  } else {
    // A negative balMax acts as a budget: MAX - balMin is about |balMax|^(1/n). With n = 2, balMin
    // = 1 and balMax = -100, MAX is 11 and MID 10. When MAX exceeds -balMid it becomes balMin -
    // balMid: balMid = -5 gives MAX 6 and MID 5.
    const double B = -static_cast<double>(balMax);
    MAX = static_cast<int>(std::pow(B, 1.0 / n) + balMin);
    if (MAX > -balMid) MAX = balMin - balMid;
    MID = MAX - 1;
  }

  // 7. Stages of low and high ranges, then the widened last stage.
  st.groups = data;
  st.elementList = in.elementList;
  st.elementListCount = in.elementListCount;
  st.multiplier = out.multiplier;
  // Stage s reads the bits of s - 1. Position p takes [MID - 1, MAX) when bit n - 1 - p is set,
  // else [balMin, MID). When bit n - 1 is set the stage is the widened last one. For n = 2, stage
  // 1 is all low, stage 2 sets position 1 high, and stage 3 is widened.
  for (long stage = 1;; ++stage) {
    const long bits = stage - 1;
    const bool widened = n >= 1 && ((bits >> (n - 1)) & 1L) != 0;
    for (int p = 0; p < n; ++p) {
      if (widened) {
        st.lo[p] = p == 0 ? MID : balMin;
        st.hi[p] = MAX;
      } else if ((bits >> (n - 1 - p)) & 1L) {
        st.lo[p] = MID - 1;
        st.hi[p] = MAX;
      } else {
        st.lo[p] = balMin;
        st.hi[p] = MID;
      }
    }
    RunStage(st);
    // Stops at the first stage in which group 0 receives a multiplier of at least 1, or after the
    // widened stage.
    if (out.multiplier[0] >= 1 || widened) break;
  }
  out.candidates = st.tested;

  // 9. Result.
  for (int g = 0; g < n; ++g)
    if (out.multiplier[g] < 1) {
      FormatErrorMessage(27, "");
      return kReactionNoCoefficients;
    }
  // For the H2O example, multipliers 2 and 1 with factors 1, 1, 1 give coefficients 2, 1, 2; the
  // product is taken in long.
  for (int s = 0; s < N; ++s) out.coefficient[s] = static_cast<long>(out.multiplier[group[s]]) * factor[s];
  return kReactionOk;
}

// ---- The equation parser ----

int ParseEquation(std::string& text, char states[kStateSymbolSlots][kStateSymbolChars],
                  int starts[kEquationStartSlots], int* startCount, int* reactantCount, int* productCount) {
  int status = 0;
  // 1. A '+' at the end closes the last species; the arrow counts as a '+'.
  text += '+';
  const std::size_t arrow = text.find('>');
  if (arrow != std::string::npos) text[arrow] = '+';

  // 2. Separators: a '+' separates when an element symbol follows before
  // the next '+'; otherwise it belongs to a charge.
  for (std::size_t s = 0; s < text.size(); ++s) {
    // Unless 'e' follows directly, looks ahead. A later '+' met before any letters spelling a
    // symbol moves s onto it, so among consecutive '+' signs only the last can separate.
    if (text[s] == '+' && At(text, s + 1) != 'e') {
      for (std::size_t t = s + 1; t < text.size(); ++t) {
        if (text[t] == '+') {
          s = t;
          break;
        }
        if (IsUpper(text[t]) && SpellsSymbol(text, t)) break;
      }
    }
    // A '+' followed by '+', or by '(' and a lower-case letter, stays part of a charge. Otherwise
    // the '+' nearest before the next letter is blanked, so "Na++Cl->NaCl" leaves this step as
    // "Na+ Cl->NaCl".
    if (text[s] == '+' && At(text, s + 1) != '+' && !(At(text, s + 1) == '(' && IsLower(At(text, s + 2)))) {
      // When the forward walk reaches the end, text[text.size()] reads the string's terminating
      // '\0', and the backward walk passes over it.
      std::size_t t = s;
      while (t < text.size() && !IsUpper(text[t]) && !IsLower(text[t])) ++t;
      while (t > s && text[t] != '+') --t;
      if (text[t] == '+') text[t] = ' ';
    }
  }
  // 3. The arrow back in its place; the closing character goes.
  if (arrow != std::string::npos) text[arrow] = '>';
  // Drops the character appended in step 1.
  text.pop_back();

  // 4. State symbols, one slot per species.
  for (int j = 0; j < kStateSymbolSlots; ++j) states[j][0] = '\0';
  int j = 0;
  bool afterState = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At each position a 3- and then a 4-character piece is tried. A match is copied into the
    // current species' slot and erased, so scanning continues on what followed it.
    for (int len : {3, 4}) {
      const std::string piece = text.substr(i, len);
      // "(satp)" stands here as "(x)".
      bool state = piece == "(x)";
      for (const char* phase : kPhaseSymbols) state = state || piece == phase;
      if (!state) continue;
      std::snprintf(states[j], kStateSymbolChars, "%s", piece.c_str());
      const char after = At(text, i + len);
      // A state symbol anywhere but at the end of its species gives message 52 once the scan ends.
      if (after != ' ' && after != '>' && after != '\0') afterState = true;
      text.erase(i, len);
    }
    const char now = At(text, i);
    // Each blank or '>' moves to the next species' slot; the last slot takes every remaining
    // species.
    if ((now == ' ' || now == '>') && j < kStateSymbolSlots - 1) ++j;
  }
  if (afterState) {
    status = kReactionAfterState;
    FormatErrorMessage(52, "");
  }
  // 5. Brackets.
  int depth = 0;
  // Compares only the numbers of opening and closing brackets over the whole text.
  for (char c : text) {
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  if (depth != 0) {
    status = kReactionBrackets;
    FormatErrorMessage(50, "");
  }
  // 6. Arrows.
  int lastArrow = -1, arrows = 0;
  // Every '>' becomes a species blank. The last one divides reactants from products, and a second
  // one gives message 1.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '>') continue;
    text[i] = ' ';
    lastArrow = static_cast<int>(i);
    if (++arrows >= 2) {
      status = kReactionSeveralArrows;
      FormatErrorMessage(1, "");
    }
  }
  // status keeps the last fault found.
  if (arrows == 0) {
    status = kReactionBadExpression;
    FormatErrorMessage(54, "  Missing '>'   e.g.    H2 + O2 > H2O");
  }
  // 7. Species starts and the two counts.
  int count = 0;
  // starts holds where each species begins: 0, then one past each blank, up to kEquationStartSlots
  // entries.
  starts[count++] = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    if (count < kEquationStartSlots) starts[count++] = static_cast<int>(i) + 1;
    // The arrow's own blank counts on neither side. The counts are added to, so the caller zeroes
    // them. "Na+ Cl->NaCl" gives starts 0, 4 and 8, two reactants and one product.
    if (static_cast<int>(i) < lastArrow) ++*reactantCount;
    if (static_cast<int>(i) > lastArrow) ++*productCount;
  }
  ++*reactantCount;
  ++*productCount;
  if (startCount) *startCount = count;
  return status;
}

// ---- The thermochemical data ----

namespace {

// Values of one thermody.dat record found by its key (line 2), as the engine
// reads them: line texts 6 (enthalpy of formation, kJ/mol), 7 (Gibbs energy of
// formation, kJ/mol), 8 (entropy, J/(K mol)) and 9 (heat capacity, J/(K mol)).
struct ThermoRecordLines {
  bool found = false;
  std::string line[10];
};

// The data file's lines with the state symbols mapped as the keys are
// compared: with g_SatpReplaceOption 1 every state reads "(satp)", and
// "(satp)" reads "(x)". Empty when the file cannot be opened.
bool ReadThermoLines(std::vector<std::string>& lines) {
  lines.clear();
  if (!ReadLines(DataPath(kThermoDataFile), lines)) return false;
  for (std::string& line : lines) {
    if (IsMarkerLine(line)) continue;
    // With option 1 each phase symbol first becomes kSatpSymbol, and the next call turns every
    // kSatpSymbol into "(x)", the spelling Balance uses in its keys.
    if (g_SatpReplaceOption == 1)
      for (const char* state : kPhaseSymbols) ReplaceAll(line, state, kSatpSymbol, 253, 0);
    ReplaceAll(line, kSatpSymbol, "(x)", 253, 0);
  }
  return true;
}

// The first record of the mapped lines whose key (line 2) equals `key`.
ThermoRecordLines FindThermoRecord(const std::vector<std::string>& lines, const std::string& key) {
  ThermoRecordLines record;
  int counter = 0;
  for (const std::string& line : lines) {
    // A marker line ends one record and starts the next. After a match, the next marker ends the
    // search, so the first matching record wins.
    if (IsMarkerLine(line)) {
      if (record.found) break;
      counter = 0;
      record = ThermoRecordLines();
      continue;
    }
    ++counter;
    if (counter == 2 && line == key) record.found = true;
    if (counter < 10) record.line[counter] = line;
  }
  return record.found ? record : ThermoRecordLines();
}

struct SpeciesInfo {
  std::string text;    // as typed, state symbol removed
  float molar = 0.0f;  // g/mol
  float given = 0.0f;  // given amount, mol
  float givenMass = 0.0f;
};

int Balance(bool plain, int mode, char* enthalpyMissing, char* entropyMissing, int withThermo, int balMin,
            int balMid, int balMax, float* dH, float* dS, char* equationBuffer, char* tableBuffer) {
  // plain selects the smaller buffers and species and group limits, and turns off the state-symbol
  // mapping and the thermochemistry.
  const std::size_t bufferSize = plain ? kReactionPlainBufferSize : kReactionEquationSize;
  const std::size_t tableSize = plain ? kReactionPlainBufferSize : kReactionTableSize;
  // At most the limit's count of characters is copied back, leaving room for the terminating NUL.
  const int equationLimit = static_cast<int>(bufferSize) - 2;
  const int tableLimit = static_cast<int>(tableSize) - 2;
  const int maxSpecies = plain ? kPlainMaxSpecies : kReactionMaxSpecies;

  // Reads at most bufferSize - 1 characters even from an unterminated buffer.
  std::string eq(equationBuffer, strnlen(equationBuffer, bufferSize - 1));
  std::string table;
  int status = kReactionOk;
  bool heatUnknown = false;

  char states[kStateSymbolSlots][kStateSymbolChars] = {};
  // These thread_local statics keep their arrays between calls on a thread, and each call rewrites
  // the parts it reads.
  static thread_local int starts[kEquationStartSlots];
  int startCount = 0, reactants = 0, products = 0;

  if (eq.empty()) {
    FormatErrorMessage(11, "");
    status = kReactionBadExpression;
  } else {
    // ParseEquation recognises kSatpSymbol only as "(x)"; step 11 maps it back.
    if (!plain) ReplaceAll(eq, kSatpSymbol, "(x)", kReactionEquationLimit, 0);
    status = ParseEquation(eq, states, starts, &startCount, &reactants, &products);
  }
  const int total = reactants + products;
  if (status == kReactionOk && total > maxSpecies) {
    status = kReactionTooManySpecies;
    FormatErrorMessage(31, "");
  }

  // Processing order: the products lead when the reactants outnumber them.
  const bool reversed = reactants > products;
  const int lead = reversed ? products : reactants;
  auto writtenIndex = [&](int p) { return reversed ? total - 1 - p : p; };

  SpeciesInfo info[kReactionMaxSpecies];
  std::string display[kReactionMaxSpecies];  // written order
  static thread_local TrialSearchInput search;
  static thread_local TrialSearchResult found;

  if (status == kReactionOk) {
    // 4. Cut the species out, in processing order.
    for (int p = 0; p < total; ++p) {
      const int w = writtenIndex(p);
      // A species beyond the recorded starts begins at the end of the text and is empty.
      const int begin = w < startCount ? starts[w] : static_cast<int>(eq.size());
      std::size_t end = eq.find(' ', begin);
      std::string species = eq.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      if (species.size() >= 40) {
        status = kReactionSpeciesTooLong;
        FormatErrorMessage(17, "40");
        break;
      }
      info[p].text = species;
    }
  }
  bool someAmount = false;
  // A species text starting with a digit or '.' carries a typed amount.
  for (int p = 0; status == kReactionOk && p < total; ++p)
    if (!info[p].text.empty() && (IsDigit(info[p].text[0]) || info[p].text[0] == '.')) someAmount = true;

  int limiting = -1;
  bool prefixGiven = false;
  if (status == kReactionOk) {
    search = TrialSearchInput();
    search.speciesCount = total;
    search.leadCount = lead;
    search.balMin = balMin;
    search.balMid = balMid;
    search.balMax = balMax;
    search.maxGroups = plain ? kPlainMaxGroups : kTrialMaxGroups;
    float leadSum[kFormulaElements] = {}, otherSum[kFormulaElements] = {};
    bool listed[kFormulaElements] = {};
    for (int p = 0; p < total; ++p) {
      SpeciesInfo& sp = info[p];
      char buffer[kFormulaRewriteBufferSize] = {};
      std::snprintf(buffer, sizeof buffer, "%s", sp.text.c_str());
      static thread_local FormulaCounts counts;
      std::uint8_t flags[kFormulaElements] = {};
      std::int32_t kind = 0;
      // charge goes in as kFormulaAskElectrons, and its value after the call becomes the species'
      // electrons. r, kind and second give the amount, mass and molar mass below.
      float charge = kFormulaAskElectrons, second = 0.0f;
      const float r = ParseFormulaMass(&counts, static_cast<std::uint8_t>(mode), buffer, flags, 1,
                                       kFormulaOptionCounts, &kind, &charge, &second);
      if (r <= 0.0f) {
        status = kReactionBadExpression;
        FormatErrorMessage(15, sp.text);
        if (sp.text.empty()) FormatErrorMessage(14, "");
        break;
      }
      if (sp.text.size() > static_cast<std::size_t>(kReactionMaxFormulaChars)) {
        status = kReactionBadExpression;
        FormatErrorMessage(16, sp.text.substr(0, 15) + ".....");
        break;
      }
      TrialSpecies& ts = search.species[p];
      // Electrons take the side's sign here, which SearchTrialCoefficients relies on when it sums
      // them.
      ts.electrons = p < lead ? charge : -charge;

      // Display name: the amount prefix goes.
      std::string name = sp.text;
      std::size_t cut = std::string::npos;
      // The cut falls after the last ',' or the last 'm' or 'g' that does not follow an upper-case
      // letter, so "2gH2O" shows as "H2O" while "Mg" keeps its 'g'.
      for (std::size_t i = 1; i < name.size(); ++i)
        if (((name[i] == 'm' || name[i] == 'g') && !IsUpper(name[i - 1])) || name[i] == ',') cut = i;
      if (cut != std::string::npos) {
        name = name.substr(cut + 1);
        prefixGiven = true;
      }
      // A name still starting with a digit or '.' is bracketed: "2H2O" shows as "(2H2O)".
      if (!name.empty() && (IsDigit(name[0]) || name[0] == '.')) name = "(" + name + ")";
      display[writtenIndex(p)] = name;

      // Molar mass, given amount and given mass.
      if (kind >= 3) kind -= 3;
      if (kind == 1) {
        sp.molar = second;
        sp.given = r;
        sp.givenMass = r * second;
      } else if (kind == 2) {
        sp.molar = second / r;
        sp.given = r;
        sp.givenMass = second;
      } else {
        sp.molar = second != 0.0f ? r / second : r;
        sp.given = second;
        sp.givenMass = r;
      }
      // Once any species carries an amount, those without one get FLT_MAX and never limit; ties
      // keep the earlier species.
      if (someAmount && !(IsDigit(sp.text[0]) || sp.text[0] == '.')) sp.given = FLT_MAX;
      if (limiting < 0 || sp.given < info[limiting].given) limiting = p;

      // Element totals, isotopes merged into their element.
      for (int e = 0; e < kFormulaElements; ++e) {
        // Where flags[e] is set, the isotope rows are added to the plain row, so the search sees
        // one total per element.
        float t = counts.Counts[kFormulaPlainRow][e];
        if (flags[e])
          for (int row = 0; row < kFormulaIsotopeRows; ++row) t += counts.Counts[row][e];
        ts.totals[e] = t;
        if (t == 0.0f) continue;
        ts.elements[ts.elementCount++] = static_cast<short>(e);
        (p < lead ? leadSum : otherSum)[e] += t;
        if (!listed[e]) {
          listed[e] = true;
          // elementList gathers every element in first-seen order for CheckTrialCoefficients to
          // test.
          search.elementList[search.elementListCount++] = static_cast<short>(e);
        }
      }
    }
    // 7. Every element on both sides.
    if (status == kReactionOk) {
      int sideStatus = kReactionOk;
      // Each element found on one side only gets message 26; the status is that of the last one.
      for (int e = 0; e < kFormulaElements; ++e) {
        const bool inLead = leadSum[e] != 0.0f, inOther = otherSum[e] != 0.0f;
        if (inLead == inOther) continue;
        sideStatus = inLead ? kReactionLeadOnly : kReactionOtherOnly;
        FormatErrorMessage(26, g_ElementTable[e].Symbol);
      }
      status = sideStatus;
    }
  }

  // 8. The coefficients.
  if (status == kReactionOk) status = SearchTrialCoefficients(search, found);

  if (status == kReactionOk) {
    // 9. The balanced equation, in written order.
    long coefficient[kReactionMaxSpecies] = {};
    int processing[kReactionMaxSpecies] = {};
    for (int p = 0; p < total; ++p) {
      coefficient[writtenIndex(p)] = found.coefficient[p];
      processing[writtenIndex(p)] = p;
    }
    std::string balanced;
    for (int w = 0; w < total; ++w) {
      // '=' goes before the first product and '+' between the others, without blanks in plain
      // mode. A coefficient of 1 is left out: "2H2 + O2 = 2H2O".
      if (w == reactants)
        balanced += plain ? "=" : " = ";
      else if (w > 0)
        balanced += plain ? "+" : " + ";
      if (coefficient[w] != 1) {
        char number[24];
        std::snprintf(number, sizeof number, "%ld", coefficient[w]);
        balanced += number;
      }
      balanced += display[w];
      balanced += states[w < kStateSymbolSlots ? w : kStateSymbolSlots - 1];
    }
    eq = balanced;

    // 10. Amounts: scaled to the species that really limits.
    const SpeciesInfo& lim = info[limiting];
    const float cLim = static_cast<float>(found.coefficient[limiting]);
    float amount[kReactionMaxSpecies], grams[kReactionMaxSpecies];
    for (int w = 0; w < total; ++w) {
      const int p = processing[w];
      if (p == limiting) {
        amount[w] = lim.given;
        grams[w] = lim.givenMass;
      } else {
        amount[w] = static_cast<float>(coefficient[w]) * lim.given / cLim;
        grams[w] = amount[w] * info[p].molar;
      }
    }
    float k = 1.0f, K = 0.0f;
    // k is the smallest given-to-computed ratio among species whose computed amount reaches their
    // given amount. K is the coefficient of the species giving it, later species winning ties. The
    // rows show amount × k × K.
    for (int w = 0; w < total; ++w) {
      const float given = info[processing[w]].given;
      if (amount[w] >= given && given / amount[w] <= k) {
        k = given / amount[w];
        K = static_cast<float>(coefficient[w]);
      }
    }
    // An amount prefix on a name keeps K at 1, and K is 1 too when no species set it.
    if (prefixGiven) K = 1.0f;
    if (K == 0.0f) K = 1.0f;

    // The data file is read once for all the rows.
    std::vector<std::string> thermoLines;
    if (withThermo == 1 && !plain) ReadThermoLines(thermoLines);
    const int q = g_ThermoQuantityIndex;
    for (int w = 0; w < total; ++w) {
      const char* state = states[w < kStateSymbolSlots ? w : kStateSymbolSlots - 1];
      const std::string key = display[w] + state;
      std::size_t nameLength = key.size();
      // For the tab count, a "(x)" state counts three characters more, since step 11 turns it back
      // into kSatpSymbol.
      if (!plain && std::strcmp(state, "(x)") == 0) nameLength += 3;
      const float nkK = amount[w] * k * K;
      const float mkK = grams[w] * k * K;
      std::string column1, column2;
      float tabValue = nkK;
      if (withThermo == 1 && !plain) {
        const ThermoRecordLines record = FindThermoRecord(thermoLines, key);
        float h = 0.0f, e = 0.0f;
        std::string entropyText;
        if (record.found) {
          h = static_cast<float>(std::atof(record.line[6].c_str())) * nkK;
          if (!record.line[6].empty()) column1 = FormatNumber("%G", h);
          e = static_cast<float>(std::atof(record.line[8].c_str())) * nkK;
          if (!record.line[8].empty()) entropyText = FormatNumber("%G", e);
          if (q >= 2 && q <= 4 && !record.line[5 + q].empty())
            column2 = FormatNumber("%G", static_cast<float>(std::atof(record.line[5 + q].c_str())) * nkK);
        }
        if (q == 0) column2 = FormatNumber("%G", nkK);
        if (q == 1) column2 = FormatNumber("%G", mkK);
        if (column2.empty()) column2 = "?";
        if (entropyText.empty()) *entropyMissing = 1;
        if (column1.empty()) {
          column1 = "?";
          *enthalpyMissing = 1;
          heatUnknown = true;
        }
        // dH and dS are added to the caller's values: dH gathers reactants minus products, and dS
        // products minus reactants.
        if (w < reactants) {
          *dH += h;
          *dS -= e;
        } else {
          *dH -= h;
          *dS += e;
        }
        // tabValue sizes the tab after column1: the enthalpy here, the amount otherwise.
        tabValue = h;
      } else {
        column1 = FormatNumber("%G", nkK);
        column2 = FormatNumber("%G", mkK);
      }
      table += key;
      // One tab fewer per 8 characters of key, from 5 below 8 to 1 at 32 and above.
      table.append(nameLength < 8    ? 5
                   : nameLength < 16 ? 4
                   : nameLength < 24 ? 3
                   : nameLength < 32 ? 2
                                     : 1,
                   '\t');
      table += column1;
      table.append(FormatNumber("%G", tabValue).size() < 8 ? 2 : 1, '\t');
      table += column2;
      table += " \n";
    }
  }

  // 11. Final step, also after a failure.
  if (withThermo == 1 && !plain) {
    eq += *dH >= 0.0f ? " + " : " - ";
    eq += heatUnknown ? std::string("?") : FormatNumber("%G", std::fabs(*dH));
    eq += "kJ";
    *dH = -*dH;
  }
  if (!plain) {
    ReplaceAll(eq, "(x)", kSatpSymbol, equationLimit, 0);
    ReplaceAll(table, "(x)", kSatpSymbol, tableLimit, 0);
  }
  CopyOut(eq, equationBuffer, static_cast<std::size_t>(equationLimit) + 1);
  if (status == kReactionOk) CopyOut(table, tableBuffer, static_cast<std::size_t>(tableLimit) + 1);
  return status;
}

}  // namespace

// Full mode: larger buffers and limits, state-symbol mapping and, with withThermo 1, the data-file
// lookup.
int ReactionThermodynamics(int mode, char* enthalpyMissing, char* entropyMissing, int withThermo, int balMin,
                           int balMid, int balMax, float* dH, float* dS, char* equation, char* table) {
  return Balance(false, mode, enthalpyMissing, entropyMissing, withThermo, balMin, balMid, balMax, dH, dS,
                 equation, table);
}

// Plain mode: a compact equation without blanks, smaller limits, and no thermochemistry even with
// withThermo 1.
int ReactionThermodynamicsPlain(int mode, char* enthalpyMissing, char* entropyMissing, int withThermo,
                                int balMin, int balMid, int balMax, float* dH, float* dS, char* equation,
                                char* table) {
  return Balance(true, mode, enthalpyMissing, entropyMissing, withThermo, balMin, balMid, balMax, dH, dS,
                 equation, table);
}
