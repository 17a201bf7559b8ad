/*
 * Turns a numbered error code and an optional argument text into a worded message in English or
 * Norwegian, held in the shared g_ErrorMessage. FormatErrorMessage finds the code's entry in a
 * static catalogue, has Compose build the text in the language chosen by g_LanguageCode, and then
 * adds the "Error"/"Feil" prefix, the number and the closing mark. NonFiniteResultText and
 * FiniteResultText use the general code 99 when a result value is infinite or not a number. Each
 * call replaces the message left by the call before it.
 */
#include "core/errors.h"

#include <cmath>
#include <cstdio>

#include "core/elements.h"
#include "core/textutil.h"

std::string& g_ErrorMessage = *new std::string;

namespace {

// Where a code's text takes the caller's argument.
enum ArgumentPlace {
  // The text is used as it stands, and any argument passed is ignored.
  NO_ARGUMENT,
  ARGUMENT_AFTER,   // text + argument
  ARGUMENT_BETWEEN  // text + argument + tail
};

// Each language has its own argument place, so one language can take the argument while the other
// does not, as with code 54. A tail is only read when its place is ARGUMENT_BETWEEN, and every
// other entry leaves it "".
struct ErrorText {
  int code;
  ArgumentPlace englishPlace;
  const char* english;
  const char* englishTail;
  ArgumentPlace norwegianPlace;
  const char* norwegian;
  const char* norwegianTail;
};

// Texts are Windows-1252; trailing blanks belong to the texts.
const ErrorText kCatalogue[] = {
    {1, NO_ARGUMENT, "Misplaced or illegal symbol(s)/token(s) in formula ", "", NO_ARGUMENT,
     "Feilplasserte eller ulovlige symboler/tegn i formel ", ""},
    {2, NO_ARGUMENT, "Unknown or unstable isotope in formula", "", NO_ARGUMENT,
     "Isotopfeil: Ukjent el. ustabil isotop i formel", ""},
    {3, NO_ARGUMENT, "Bracketerror:Misplaced or uneven number in formula ", "", NO_ARGUMENT,
     "Parantesfeil: Feilplassert eller ulikt antall i formel ", ""},
    {4, NO_ARGUMENT, "Remove first lefthanded '*' in formula", "", NO_ARGUMENT,
     "Plasseringsfeil: Fjern '*' fra venstre side i formel ", ""},
    {5, NO_ARGUMENT, "Character '*' must not be placed between brackets", "", NO_ARGUMENT,
     "Tegnet '*' kan ikke plasseres innenfor paranteser i formel", ""},
    {6, ARGUMENT_AFTER, "Too many characters in formula", "", ARGUMENT_AFTER,
     "Kapasitetsfeil: For mange tegn i formel", ""},
    {7, NO_ARGUMENT, "Missing formula/element", "", NO_ARGUMENT, "Manglende formel/grunnstoff", ""},
    {8, NO_ARGUMENT, "Illegal use of '*' in formula", "", NO_ARGUMENT, "Feilaktig bruk av '*' i formel", ""},
    {9, NO_ARGUMENT, "Erroneous use of character comb. in formula", "", NO_ARGUMENT,
     "Ulovlig tegnkombinasjon i formel", ""},
    {10, NO_ARGUMENT, "Too many pos.charges in atom/molecule", "", NO_ARGUMENT,
     "Overdreven stripping av elektroner i formel", ""},
    {11, NO_ARGUMENT, "Missing balance expr.", "", NO_ARGUMENT, "Manglende balanseuttrykk", ""},
    {14, NO_ARGUMENT, "Error in balance expr.", "", NO_ARGUMENT, "Feil i balanseuttrykk", ""},
    {15, ARGUMENT_AFTER, "Error in formula: ", "", ARGUMENT_AFTER, "Feil i formelen: ", ""},
    {16, ARGUMENT_AFTER, "Too many characters in formula: ", "", ARGUMENT_AFTER,
     "Tegngrenseoverskridelse i formelen: ", ""},
    {17, ARGUMENT_AFTER, "Max number of characters in formula = ", "", ARGUMENT_AFTER,
     "Maksimalt antall formelkarakterer = ", ""},
    {18, ARGUMENT_AFTER, "Number of characters must not exeed ", "", ARGUMENT_AFTER,
     "Antall tegn kan ikke overskride ", ""},
    {20, NO_ARGUMENT, "Missing argument! Type 'help comm' for more info.", "", NO_ARGUMENT,
     "Manglende argument! Skriv 'help comm' for mer informasjon", ""},
    {26, ARGUMENT_BETWEEN, "Missing '", "' in one side of expr.", ARGUMENT_BETWEEN, "Mangler '",
     "' paa en av sidene i ligning"},
    {27, NO_ARGUMENT, "Problem caused by:Iterative limit, real numbers or unsolvable problem", "",
     NO_ARGUMENT, "Problem skyldes:Iterativ grense, flyttall el. uloselig ligning", ""},
    {31, NO_ARGUMENT, "Number of species exeed solvable limit", "", NO_ARGUMENT,
     "Ant. forbindelser overskrider pre-definert grense", ""},
    {32, NO_ARGUMENT, "Number of groups exeed solvable limit", "", NO_ARGUMENT,
     "Ant. grupper overskrider pre-definert grense", ""},
    {40, ARGUMENT_AFTER, "No. of characters in arg. must not exeed ", "", ARGUMENT_AFTER,
     "Ant. tegn i argumentet maa ikke overskride ", ""},
    {41, ARGUMENT_AFTER, "Number of arguments must not exeed ", "", ARGUMENT_AFTER,
     "Antall argumenter maa ikke overskride ", ""},
    {42, NO_ARGUMENT, "Missing argument between argument separators", "", NO_ARGUMENT,
     "Manglende argument mellom argument-separatorer", ""},
    {43, NO_ARGUMENT, "Erroneous argument input", "", NO_ARGUMENT, "Feilaktig argument-innskrivning", ""},
    {45, NO_ARGUMENT, "Topicpointer used more than once in the same argument", "", NO_ARGUMENT,
     "Emnepeker er benyttet mer enn en gang i samme soek", ""},
    {46, NO_ARGUMENT, "Unknown topicpointer", "", NO_ARGUMENT, "Ukjent emnepeker", ""},
    {47, NO_ARGUMENT, "Too many topicpointers in argument", "", NO_ARGUMENT,
     "Ant. emnepekere i et sok overskrider lovlig grense", ""},
    {48, NO_ARGUMENT, "For this purpose use a singel argumented topicline", "", NO_ARGUMENT,
     "For dette formaalet, benytt et enkeltargumentert sok", ""},
    {50, NO_ARGUMENT, "Bracket error:Uneven number of left/right brackets ", "", NO_ARGUMENT,
     "Parentesfeil:Ulikt antall venste/h\xF8yre parenteser ", ""},
    {51, NO_ARGUMENT, "Missing compund data or phase description (g),(l)..", "", NO_ARGUMENT,
     "Stoffdatamangel eller fasespesifikasjonsmangel (g),(l).. ", ""},
    {52, NO_ARGUMENT, "Illegal character(s) placed after phase (g),(l).. ", "", NO_ARGUMENT,
     "Ugyldig tegn(sekvens) etter fasespesifikasjon (g).,(l). ", ""},
    {53, NO_ARGUMENT, "Species may have been removed i.e. H2O = H2O -->  ? = ? ", "", NO_ARGUMENT,
     "Forbindelser kan ha blitt fjernet: H2O = H2O -->  ? = ? ", ""},
    // The Norwegian text does not take the argument: callers pass an English example.
    {54, ARGUMENT_AFTER, "Error in balance expr.", "", NO_ARGUMENT, "Feil i balanseuttrykk", ""},
    {99, NO_ARGUMENT, "ERROR", "", NO_ARGUMENT, "USPESIFISERT FEIL", ""},
};

// The message of code 54 is shown inside a longer sentence by its callers, so
// it carries no closing " !".
constexpr int CODE_WITHOUT_CLOSING_MARK = 54;

// A linear search that returns the first entry with the code. Codes absent from the catalogue,
// such as 0, 12 or 19, give nullptr.
const ErrorText* FindErrorText(int code) {
  for (const ErrorText& entry : kCatalogue) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// Example: code 26 in English with argument "=" gives "Missing '" + "=" + "' in one side of
// expr.". With NO_ARGUMENT only the text is returned.
std::string Compose(ArgumentPlace place, const char* text, const char* tail, const std::string& argument) {
  std::string result = text;
  if (place != NO_ARGUMENT) result += argument;
  if (place == ARGUMENT_BETWEEN) result += tail;
  return result;
}

}  // namespace

void FormatErrorMessage(int code, const std::string& argument) {
  g_ErrorMessage.clear();
  const ErrorText* entry = FindErrorText(code);
  // An unknown code stops here, so g_ErrorMessage stays as cleared above.
  if (entry == nullptr) return;

  // The language is read at each call. Any code other than the Norwegian one gives the English
  // text.
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  std::string text = norwegian
                         ? Compose(entry->norwegianPlace, entry->norwegian, entry->norwegianTail, argument)
                         : Compose(entry->englishPlace, entry->english, entry->englishTail, argument);
  // Sixteen bytes hold any int in decimal: "-2147483648" is 11 characters plus the terminator.
  char number[16];
  std::snprintf(number, sizeof number, "%d", code);
  // No space follows the colon, so the catalogue text supplies its own spacing. Example: code 15
  // with "H2O" in English gives "Error 15 :Error in formula: H2O !".
  g_ErrorMessage = norwegian ? "Feil " : "Error ";
  g_ErrorMessage += number;
  g_ErrorMessage += " :";
  g_ErrorMessage += text;
  // For code 54 the English text ends with the argument and the Norwegian text ends with
  // "balanseuttrykk", with nothing after either.
  if (code != CODE_WITHOUT_CLOSING_MARK) g_ErrorMessage += " !";
}

std::string NonFiniteResultText() {
  FormatErrorMessage(99);
  // The returned word depends only on the language. Code 99 takes no argument, so g_ErrorMessage
  // is left as "Error 99 :ERROR !" or "Feil 99 :USPESIFISERT FEIL !".
  return g_LanguageCode == kLanguageNorwegian ? "Feil" : "Error";
}

// The finiteness check runs before FormatNumber sees the value, so FormatNumber is only given
// finite numbers. A finite value leaves g_ErrorMessage untouched, while an infinite or NaN one
// overwrites it through code 99.
std::string FiniteResultText(const char* format, double value) {
  return std::isfinite(value) ? FormatNumber(format, value) : NonFiniteResultText();
}
