#include "core/balance.h"

int BalanceEquationReport(BalanceStatus& status, char*, char* balanced, char* table,
                          char* report) {
    status = BalanceStatus();
    balanced[0] = table[0] = report[0] = '\0';
    return kBalanceUnsolved;
}

bool SolveLinearSystem(int, int, double*, double*) { return false; }
