#include "core/formula.h"

float ParseFormulaMass(FormulaCounts*, std::uint8_t, char*, std::uint8_t*, std::uint8_t,
                       std::uint8_t, std::int32_t* kind, float*, float* secondValue) {
    if (kind) *kind = 0;
    if (secondValue) *secondValue = 0.0f;
    return -1.0f;
}

int FormatMassResult(const std::int32_t*, const float*, const float*, char* out) {
    out[0] = '\0';
    return 0;
}

char* FormulaCompositionText(const FormulaCounts*, char* out, const std::uint8_t*,
                             std::uint8_t, std::size_t outSize) {
    if (outSize > 0) out[0] = '\0';
    return out;
}
