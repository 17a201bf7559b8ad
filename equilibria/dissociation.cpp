#include "equilibria/dissociation.h"

#include "core/formula.h"
#include "core/numscan.h"
#include "core/reaction.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "equilibria/eqtext.h"

namespace {

// Leading number of an ion text, as the number scanner reads it, and the
// text after it.
void SplitOne(const std::string& ionText, std::string& formula, std::string& coefficient) {
  std::string copy = CutQuantityText(ionText);
  RemoveBlanks(copy);
  std::string number;
  if (!copy.empty()) {
    char following = 0;
    int rangeClass = 0, position = 0;
    double value = 0.0;
    ParseNumber(copy, number, NUMBER_SCAN_CONTINUE, NUMBER_SCAN_DOUBLE, following, rangeClass, position,
                value);
    if (number.size() > copy.size()) number.clear();
  }
  formula = copy.substr(number.size());
  const double v = LeadingNumber(number);
  coefficient = (v > 0.0 && v != 1.0) ? number : std::string();
}

// The text without its first n characters (empty when it is shorter).
std::string DropLeading(const std::string& text, std::size_t n) {
  return n < text.size() ? text.substr(n) : std::string();
}

}  // namespace

int SplitCoefficientFormula(const DissociationSpecies& species, std::string formula[2],
                            std::string coefficient[2]) {
  SplitOne(species.cation, formula[0], coefficient[0]);
  SplitOne(species.anion, formula[1], coefficient[1]);
  return 0;
}

int BuildReactionText(const DissociationSpecies& species, const std::string coefficient[2]) {
  // A hydrate's middle dot is its '*' in the equation and in the balancer's answer.
  std::string compound = CutQuantityText(species.compound);
  HydrateStars(compound);
  const std::string cation = CutQuantityText(species.cation);
  const std::string anion = CutQuantityText(species.anion);
  const std::string fourth = CutQuantityText(species.fourth);

  std::string equation = compound + ">" + DropLeading(cation, coefficient[0].size()) + "+" +
                         DropLeading(anion, coefficient[1].size());
  if (!fourth.empty()) {
    const float v = static_cast<float>(LeadingNumber(fourth));
    std::string rest = fourth;
    if (v > 0.0f) rest = DropLeading(fourth, FormatG(v).size());
    equation += "+" + rest;
  }
  RemoveCharsBelow(equation, 33);
  if (equation.size() > static_cast<std::size_t>(kReactionEquationLimit))
    equation.resize(kReactionEquationLimit);

  // The balancer works in buffers of kReactionPlainBufferSize bytes and
  // cuts its balanced equation to two less; an equation that does not fit,
  // or whose balanced form may have been cut, cannot be judged.
  const std::size_t limit = kReactionPlainBufferSize - 2;
  if (equation.size() > limit) return kDissociationBalanceFailed;
  char buffer[kReactionPlainBufferSize] = {};
  char table[kReactionPlainBufferSize] = {};
  equation.copy(buffer, equation.size());
  char enthalpyMissing = 0, entropyMissing = 0;
  float dH = 0.0f, dS = 0.0f;
  if (ReactionThermodynamicsPlain(2, &enthalpyMissing, &entropyMissing, 0, g_BalMin, g_BalMid, g_BalMax, &dH,
                                  &dS, buffer, table) != 0)
    return kDissociationBalanceFailed;
  const std::string balanced(buffer);
  if (balanced.size() >= limit) return kDissociationBalanceFailed;

  std::string expected = compound + "=" + cation + "+" + anion;
  if (!fourth.empty()) expected += "+" + fourth;
  return balanced == expected ? kDissociationBalanced : kDissociationWrongCoefficients;
}
