// The matrix balancer: balances a chemical equation by linear algebra over the
// element counts of its species and writes the balanced equation, a table of
// amounts and masses and a report with the element matrix and coefficients.
// It is the first balancer of the balance tool; ions, electrons, isotopes and
// equations it cannot solve come back as a nonzero result, and the tool then
// uses the trial balancer (core/reaction.h).
#pragma once

#include <cstdint>

// Buffer sizes the callers provide.
constexpr int kBalanceEquationSize = 1020;  // the typed equation (1019 characters)
constexpr int kBalanceScanChars = 498;      // only this much of it is examined
constexpr int kBalancedTextSize = 1024;     // out: the balanced equation
constexpr int kBalanceTableSize = 2252;     // out: one row per species
constexpr int kBalanceReportSize = 4500;    // out: matrix and coefficients

// Fixed working sizes.
constexpr int kBalanceMaxSpecies = 50;
constexpr int kBalanceMaxElements = 50;
constexpr int kBalanceMatrixStride = 80;  // row length of the element matrix

// Twelve status words, all 0 at the start of every call:
//  [1]  1-based number of the first species the formula engine rejected
//  [2]  1 when a coefficient came out as exactly 0
//  [3]  number of electron species       [4]  number of ion species
//  [5]  number of isotope marks "[n]"     [6]  1-based number of the first
//       reactant that also stands among the products
//  [7]  number of species with an amount prefix
//  [8]  the species count, only when it is 51 or more
//  [9]  79 when a species text passed 78 characters
//  [10] 1 when a character above 'z' occurs   [11] number of '>'
struct BalanceStatus {
  std::int32_t word[12] = {};
  std::int32_t& operator[](int i) { return word[i]; }
  std::int32_t operator[](int i) const { return word[i]; }
};

// Results of BalanceEquationReport.
enum BalanceResult : int {
  kBalanceOk = 0,
  kBalanceUnsolved = 1,  // a species rejected (status 1), or no integer,
                         // consistent, positive solution (also a singular
                         // matrix or more than 50 distinct elements)
  kBalanceZeroCoefficient = 2,
  kBalanceElectrons = 3,
  kBalanceIons = 4,
  kBalanceIsotopes = 5,
  kBalanceSameCompound = 6,
  kBalanceSeveralAmounts = 7,
  kBalanceTooManySpecies = 8,
  kBalanceSpeciesTooLong = 9,
  kBalanceIllegalCharacter = 10,
  kBalanceArrowCount = 11,
};

// Balances `equation` ('+' between species, one '>' between the sides).
//   status    out: the status words above
//   equation  in, rewritten in place (blanks removed, separators made blanks,
//             state symbols deleted); at most kBalanceEquationSize bytes
//   balanced  out, kBalancedTextSize bytes: "2H2 + O2 = 2H2O  "
//   table     out, kBalanceTableSize bytes: name, tabs, mol, tabs, g, " \n"
//   report    out, kBalanceReportSize bytes
// All outputs are cut to their sizes. Returns a BalanceResult.
int BalanceEquationReport(BalanceStatus& status, char* equation, char* balanced, char* table, char* report);

// Gaussian elimination with partial pivoting on `rows` rows of
// kBalanceMatrixStride doubles (destroyed); the last of `columns` columns is
// the right-hand side. Solves x[0] .. x[columns-2]; values no row determines
// keep what they held. Returns false, leaving the unsolved values as they
// were, when a pivot that a value depends on is zero or vanishingly small.
bool SolveLinearSystem(int rows, int columns, double* matrix, double* x);
