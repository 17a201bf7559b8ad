// The trial balancer: balances an equation text by searching small integer
// coefficients (ions and electrons, isotopes, state symbols and amount
// prefixes allowed), writes the balanced equation and a table of amounts and,
// when asked, sums the reaction enthalpy and entropy from the thermochemical
// data file dats\datfiles\atomdata\thermody.dat.
#pragma once

#include <cstdint>
#include <string>

#include "core/formula.h"

// The thermochemical data file, as the system spells its name.
constexpr const char* kThermoDataFile = "dats\\datfiles\\atomdata\\thermody.dat";

// Buffer sizes the callers provide.
constexpr int kReactionEquationSize = 256;  // one line of at most 254 characters
constexpr int kReactionEquationLimit = 254;
constexpr int kReactionTableSize = 960;
constexpr int kReactionTableLimit = 958;
constexpr int kReactionPlainBufferSize = 160;  // buffers of ReactionThermodynamicsPlain

// Limits of one equation.
constexpr int kReactionMaxSpecies = 12;
constexpr int kReactionMaxSpeciesChars = 39;  // between separators, state symbol excluded
constexpr int kReactionMaxFormulaChars = 30;  // as handed to the formula engine
constexpr int kTrialMaxGroups = 8;
constexpr int kPlainMaxSpecies = 6;
constexpr int kPlainMaxGroups = 4;

// State-symbol table: 12 slots of 8 characters, by species number in written
// order; species from the 12th on share slot 11.
constexpr int kStateSymbolSlots = 12;
constexpr int kStateSymbolChars = 8;
// Start table: one start per blank of the parsed text, plus the first.
constexpr int kEquationStartSlots = kReactionEquationSize + 2;

// Statuses of ParseEquation and ReactionThermodynamics.
enum ReactionStatus : int {
  kReactionOk = 0,
  kReactionLeadOnly = 1,        // an element only on the lead side (code 26)
  kReactionOtherOnly = 2,       // an element only on the other side (code 26)
  kReactionSpeciesTooLong = 3,  // 40 characters or more (code 17)
  kReactionBadExpression = 4,   // empty, rejected formula, >30 characters, no '>'
  kReactionNoCoefficients = 5,  // search failed (code 27)
  kReactionTooManySpecies = 6,  // more than 12 (6 in the plain variant), code 31
  kReactionTooManyGroups = 8,   // more than 8 (4) species groups, code 32
  kReactionSeveralArrows = 9,   // more than one '>' (code 1)
  kReactionBrackets = 22,       // '(' '[' do not match ')' ']' (code 50)
  kReactionAfterState = 23,     // characters after a state symbol (code 52)
};

// Splits `text` in place: separators become blanks, state symbols are moved
// into `states` and deleted, the '>' becomes a blank. `text` is one line of at
// most kReactionEquationLimit characters. `starts` receives the index at which
// each species begins (at most kEquationStartSlots entries). The two counts
// are added to (the caller sets them to 0). Returns 0, 4 (no '>'), 9 (more than
// one '>'), 22 (unbalanced brackets) or 23 (characters after a state symbol),
// the last one set; the last message raised is left in g_ErrorMessage.
int ParseEquation(std::string& text, char states[kStateSymbolSlots][kStateSymbolChars],
                  int starts[kEquationStartSlots], int* startCount, int* reactantCount, int* productCount);

// Balances `equation` by trial.
//   mode            handed to the formula engine as its mode (callers pass 2)
//   enthalpyMissing set to 1 when a species lacks its enthalpy (withThermo 1)
//   entropyMissing  set to 1 when a species lacks its entropy
//   withThermo      1: thermodynamic columns, sums and heat term
//   balMin, balMid, balMax  the search bounds (g_BalMin, g_BalMid, g_BalMax)
//   dH, dS          in/out (callers set 0): reaction enthalpy in kJ, entropy
//                   in J/K (withThermo 1)
//   equation        in/out, kReactionEquationSize bytes: the balanced equation
//                   on success
//   table           out, kReactionTableSize bytes: one row per species
// Returns a ReactionStatus; on failure g_ErrorMessage holds the message.
int ReactionThermodynamics(int mode, char* enthalpyMissing, char* entropyMissing, int withThermo, int balMin,
                           int balMid, int balMax, float* dH, float* dS, char* equation, char* table);

// The same with at most 6 species and 4 groups, no "(satp)" handling and the
// balanced equation joined without blanks ("AgCl=Ag++Cl-"); buffers of
// kReactionPlainBufferSize bytes. Only withThermo 0 is supported.
int ReactionThermodynamicsPlain(int mode, char* enthalpyMissing, char* entropyMissing, int withThermo,
                                int balMin, int balMid, int balMax, float* dH, float* dS, char* equation,
                                char* table);

// ---- The coefficient search ----

// One species of the search, in processing order (the lead side first).
struct TrialSpecies {
  float totals[kFormulaElements];  // element totals, isotopes merged
  float electrons;                 // signed: positive on the lead side
  int elementCount;
  short elements[kFormulaElements];  // Z-1 of each element, ascending
};

struct TrialSearchInput {
  int speciesCount = 0;  // at most kReactionMaxSpecies
  int leadCount = 0;     // species of the lead side
  TrialSpecies species[kReactionMaxSpecies];
  int elementListCount = 0;             // the equation's elements (Z-1),
  short elementList[kFormulaElements];  // in order of first appearance
  int balMin = 1, balMid = 10, balMax = 20;
  int maxGroups = kTrialMaxGroups;
};

struct TrialSearchResult {
  int groupCount = 0;
  int group[kReactionMaxSpecies] = {};         // group of each species
  int factor[kReactionMaxSpecies] = {};        // integer factor within its group
  int multiplier[kTrialMaxGroups] = {};        // per group; 0 until a candidate passes
  long coefficient[kReactionMaxSpecies] = {};  // multiplier x factor
  long long candidates = 0;                    // candidates tested
};

// Ties species into groups, orders them and runs the staged odometer over the
// group multipliers. Returns 0, 8 (more groups than in.maxGroups, code 32) or
// 5 (no coefficients, code 27); the code is raised through FormatErrorMessage.
int SearchTrialCoefficients(const TrialSearchInput& in, TrialSearchResult& out);
