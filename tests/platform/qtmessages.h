// Qt's messages collected instead of printed, for the tests that hold what
// the platform says (or keeps quiet) under the headless platform: install
// CollectQtMessage with qInstallMessageHandler, put the one it replaced back
// after, and read g_qtMessages.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

inline std::vector<std::string> g_qtMessages;
inline void CollectQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  g_qtMessages.push_back(text.toStdString());
}
