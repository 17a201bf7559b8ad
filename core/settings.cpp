#include "core/settings.h"

int g_BalMin = 1;
int g_BalMid = 10;
int g_BalMax = 20;
