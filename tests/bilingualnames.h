// The shipped lists that serve both languages from one file (the
// concentration calculator's substances, the spectroscopy experiments) name
// each entry in English with its Norwegian name after it in brackets:
// "Hydrochloric acid (saltsyre)".
#pragma once

#include <cctype>
#include <string>

// Whether name reads "English (norsk)": a Norwegian name in lower case, not
// merely the English one again, in the last brackets at the end.
inline bool NamesBothLanguages(const std::string& name) {
  const std::string::size_type open = name.rfind(" (");
  if (open == std::string::npos || open == 0 || name.back() != ')') return false;
  const std::string english = name.substr(0, open);
  const std::string norwegian = name.substr(open + 2, name.size() - open - 3);
  if (norwegian.empty() || !std::islower(static_cast<unsigned char>(norwegian[0]))) return false;
  if (english.size() != norwegian.size()) return true;
  for (std::string::size_type k = 0; k < english.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(english[k])) != norwegian[k]) return true;
  return false;
}
