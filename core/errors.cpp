#include "core/errors.h"

std::string g_ErrorMessage;

void FormatErrorMessage(int, const std::string&) { g_ErrorMessage.clear(); }
