// Layer-internal helpers shared by the platform's source files. Not for
// tool code.
#pragma once

#include <QString>

#include <string>

#include "platform/codec.h"

inline QString QStr(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252).c_str()); }
inline std::string FromQStr(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }

// Paint bracket: message boxes asked for inside are queued.
void PlatformBeginPaint();
void PlatformEndPaint();
