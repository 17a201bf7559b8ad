// The binary plot generator's data set of an element property against the
// atomic number, without a window. (A table of f(x) is the expression
// evaluator's ExprTable, core/expr.h.)
#pragma once

#include <string>

namespace binaryplot {

// Characters a generated data set may take.
constexpr int kGeneratedTableBudget = 28112;
// The count of points (Pts) a table of f(x) may have; a blank count is the
// least.
constexpr int kLeastGeneratedPoints = 10;
constexpr int kMostGeneratedPoints = 1001;

// Appends to out one row "Z value" for every element whose property k
// (1..15: the list's order, the last the number of stable isotopes) has a
// value: text, with the property list's entry (found at at) replaced by
// "(value)", evaluated as an expression at x = Z, so that "Melting
// point(C)*2" doubles the values. An entry naming symbols or names ("Symbol",
// "Name", "Navn") adds the element's symbol or its name in the current
// language to each row. Returns the evaluator's error code at the first
// failing row (the rows before it stay), 0 when every row was made.
int GeneratePropertyTable(const std::string& text, int at, const std::string& entry, int k, std::string& out);

}  // namespace binaryplot
