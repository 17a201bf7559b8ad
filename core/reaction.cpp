#include "core/reaction.h"

int ParseEquation(std::string&, char[kStateSymbolSlots][kStateSymbolChars],
                  int[kEquationStartSlots], int*, int*, int*) {
    return kReactionBadExpression;
}

int ReactionThermodynamics(int, char*, char*, int, int, int, int, float*, float*, char*,
                           char*) {
    return kReactionBadExpression;
}

int ReactionThermodynamicsPlain(int, char*, char*, int, int, int, int, float*, float*, char*,
                                char*) {
    return kReactionBadExpression;
}

int SearchTrialCoefficients(const TrialSearchInput&, TrialSearchResult&) {
    return kReactionNoCoefficients;
}

bool LookupThermoRecord(const std::string&, ThermoRecordLines& out) {
    out = ThermoRecordLines();
    return false;
}
