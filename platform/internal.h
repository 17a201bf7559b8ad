// Layer-internal helpers shared by the platform's source files. Not for
// tool code.
#pragma once

#include <QFont>
#include <QString>

#include <string>

#include "platform/codec.h"

inline QString QStr(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252).c_str()); }
inline std::string FromQStr(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }

struct VFontSpec;
// The Qt font of a font request, the same for controls and drawing.
QFont LayerFont(const VFontSpec& font);

// Paint bracket: message boxes asked for inside are queued.
void PlatformBeginPaint();
void PlatformEndPaint();
