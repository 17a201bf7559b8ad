// Process-wide settings kept in dats\chempar.dat by line position.
// The settings unit reads and writes the whole file; every tool reads and
// changes its own options here in memory.
#pragma once

// Trial balancer search bounds (settings lines 13, 15 and 17).
extern int g_BalMin;
extern int g_BalMid;
extern int g_BalMax;
