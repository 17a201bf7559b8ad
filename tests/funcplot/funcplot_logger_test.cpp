// The data logger's panel: ports, speed, clamping of its fields, which
// controls are shown and usable, the Y limits and the help.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "dialogdriver.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "loggerfixture.h"
#include "platform/serial.h"
#include "shell/recordeditor.h"

using namespace funcplot;

namespace {

class LoggerPanelTest : public LoggerFixture {};

}  // namespace

// The port list is shown sorted: ttyS1 comes before ttyUSB3 even though ports_ gives them the
// other way round.
TEST_F(LoggerPanelTest, PortListPrefersTheSavedPortNumberElseTheLast) {
  ports_ = {"ttyUSB3", "ttyS1"};
  g_LoggerOn = 1;
  DialogDriver d("FUNCPLOT");
  EXPECT_EQ(d.Items(IDC_FP_COM_PORT), (std::vector<std::string>{"ttyS1", "ttyUSB3"}));
  EXPECT_EQ(d.Text(IDC_FP_COM_PORT), "ttyUSB3");  // 254 is none of them: the last
  // A saved port number of 1 matches ttyS1, so after the rescan that entry is selected instead of
  // the last one.
  g_LoggerComPort = 1;
  d.Click(IDC_FP_RESCAN);
  EXPECT_EQ(d.Text(IDC_FP_COM_PORT), "ttyS1");
  // With no ports found, the rescan empties the list rather than keeping the earlier entries.
  ports_.clear();
  d.Click(IDC_FP_RESCAN);
  EXPECT_EQ(d.Count(IDC_FP_COM_PORT), 0);
}

TEST_F(LoggerPanelTest, FieldsArePulledBackIntoTheirRanges) {
  g_LoggerOn = 1;
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  // Each row types a text into a field and commits it either with a button or by leaving the
  // field. It then checks both the text the field shows and the setting behind it. The interval is
  // typed in seconds and stored in milliseconds: "30" gives 30000.
  struct Case {
    ControlId field;
    const char* typed;
    ControlId button;  // kNoControl: leave the field instead
    const char* shown;
    int* value;
    int expected;
  } cases[] = {
      {IDC_FP_MAX_POINTS, "2", kNoControl, "3", &g_LoggerMaxPoints, 3},
      {IDC_FP_MAX_POINTS, "1200", kNoControl, "1000", &g_LoggerMaxPoints, 1000},
      {IDC_FP_MAX_POINTS, "", IDC_FP_MORE, "1000", &g_LoggerMaxPoints, 1000},
      {IDC_FP_MAX_POINTS, "1500", IDC_FP_FEWER, "3", &g_LoggerMaxPoints, 3},
      {IDC_FP_MAX_POINTS, "50", IDC_FP_FEWER, "49", &g_LoggerMaxPoints, 49},
      {IDC_FP_INTERVAL, "", kNoControl, "1", &g_LoggerIntervalMs, 1000},
      {IDC_FP_INTERVAL, "9980", kNoControl, "9980", &g_LoggerIntervalMs, 9980000},
      {IDC_FP_INTERVAL, "9980", IDC_FP_INTERVAL_PLUS_60, "9999", &g_LoggerIntervalMs, 9999000},
      {IDC_FP_INTERVAL, "30", kNoControl, "30", &g_LoggerIntervalMs, 30000},
      {IDC_FP_INTERVAL, "30", IDC_FP_INTERVAL_MINUS_60, "1", &g_LoggerIntervalMs, 1000},
      {IDC_FP_INTERVAL, "90", kNoControl, "90", &g_LoggerIntervalMs, 90000},
      {IDC_FP_INTERVAL, "90", IDC_FP_INTERVAL_MINUS_60, "30", &g_LoggerIntervalMs, 30000},
      {IDC_FP_PARAMETER, "12", kNoControl, "9", &g_LoggerParameter, 9},
      {IDC_FP_PARAMETER, "0", kNoControl, "1", &g_LoggerParameter, 1},
      {IDC_FP_PARAMETER, "8", kNoControl, "8", &g_LoggerParameter, 8},
      {IDC_FP_PARAMETER, "8", IDC_FP_PARAM_UP, "9", &g_LoggerParameter, 9},
      {IDC_FP_PARAMETER, "9", IDC_FP_PARAM_UP, "9", &g_LoggerParameter, 9},
  };
  // All rows share one dialog, so a button row works on the setting the previous rows left. For
  // example, "9980" plus 60 stops at 9999, which is stored as 9999000 ms.
  for (const Case& c : cases) {
    // The numeric control id together with the typed text names the failing row.
    SCOPED_TRACE(std::to_string(ControlIdNumber(c.field)) + " " + c.typed);
    d.SetText(c.field, c.typed);
    // Rows without a button commit through the kill-focus notification, as when the user tabs
    // away.
    if (c.button != kNoControl)
      d.Click(c.button);
    else
      d.Command(c.field, NOTIFY_KILLFOCUS);
    EXPECT_EQ(d.Text(c.field), c.shown);
    EXPECT_EQ(*c.value, c.expected);
  }
  // Enter in the field takes it as leaving it does.
  for (const Case& c : cases) {
    // Only rows that commit by leaving the field are replayed here, because Enter has no button
    // counterpart.
    if (c.button != kNoControl) continue;
    SCOPED_TRACE(std::to_string(ControlIdNumber(c.field)) + " " + c.typed + " Enter");
    // Focus comes first so that Enter acts on this field.
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Enter();
    EXPECT_EQ(d.Text(c.field), c.shown);
    EXPECT_EQ(*c.value, c.expected);
  }
}

// An interval typed outside 1 to 9999 s is refused when the field is left,
// with the range, and stays as typed: never made 1 s without a word.
TEST_F(LoggerPanelTest, AnIntervalOutsideItsRangeIsRefusedWithTheRange) {
  g_LoggerOn = 1;
  g_LoggerAdvanced = 1;
  const struct {
    int language;
    const char* typed;
    const char* box;
  } cases[] = {
      {kLanguageEnglish, "10000", "Interval(Sec): 10000\nToo large: a whole number from 1 to 9999."},
      {kLanguageEnglish, "1e4", "Interval(Sec): 1e4\nToo large: a whole number from 1 to 9999."},
      {kLanguageEnglish, "0", "Interval(Sec): 0\nToo small: a whole number from 1 to 9999."},
      {kLanguageNorwegian, "10000", "Interval(Sec): 10000\nFor stort: et heltall fra 1 til 9999."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The language is set before the dialog is built, so the box text follows it.
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    // 30 s is committed first, so the refused text must leave the setting at 30000 ms and not
    // reset it.
    d.SetText(IDC_FP_INTERVAL, "30");
    d.Command(IDC_FP_INTERVAL, NOTIFY_KILLFOCUS);
    // Enter in the field takes it as leaving does, and acts on nothing.
    d.Focus(IDC_FP_INTERVAL);
    d.SetText(IDC_FP_INTERVAL, c.typed);
    d.Enter();
    // Exactly one box appears: the illegal-number heading, a blank line, the field name with the
    // typed text, and then the range.
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(c.language == kLanguageEnglish) + "\n\n" + c.box);
    EXPECT_EQ(d.Text(IDC_FP_INTERVAL), c.typed);
    EXPECT_EQ(g_LoggerIntervalMs, 30000);
  }
}

TEST_F(LoggerPanelTest, ConditionValueIsANumberOrNotSet) {
  g_LoggerOn = 1;
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_CONDITION_VALUE, "25.5");
  // Typing alone updates the condition value; no kill-focus is needed.
  EXPECT_EQ(g_Logger.conditionValue, 25.5f);
  // A text that is no number sets no condition and stays as typed, for
  // Start to refuse: never emptied, never read as its leading 1.
  for (const char* typed : {"2.5x", "1,5"}) {
    d.SetText(IDC_FP_CONDITION_VALUE, typed);
    // FLT_MAX is the not-set value, the same value Clear C leaves.
    EXPECT_EQ(g_Logger.conditionValue, FLT_MAX);
    d.Command(IDC_FP_CONDITION_VALUE, NOTIFY_KILLFOCUS);
    EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), typed);
    EXPECT_EQ(g_Logger.conditionValue, FLT_MAX);
  }
  // Blanks around the text and an exponent are accepted, and the field is rewritten in its short
  // form, "100".
  d.SetText(IDC_FP_CONDITION_VALUE, " 1e2 ");
  d.Command(IDC_FP_CONDITION_VALUE, NOTIFY_KILLFOCUS);
  EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), "100");
  EXPECT_EQ(g_Logger.conditionValue, 100.0f);
  // What leaving the field writes back, Start reads: any value a float
  // holds, however it is written.
  for (const char* typed : {"123456789e28", "3.4E38", "-9e37"}) {
    SCOPED_TRACE(typed);
    d.SetText(IDC_FP_CONDITION_VALUE, typed);
    d.Command(IDC_FP_CONDITION_VALUE, NOTIFY_KILLFOCUS);
    // The expected text is the float's %g form. For example, "123456789e28" becomes the float
    // nearest 1.23456789e36 and is shown as "1.23457e+36".
    const float value = static_cast<float>(std::strtod(typed, nullptr));
    char written[32];
    std::snprintf(written, sizeof written, "%g", static_cast<double>(value));
    EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), written);
    // The stored value is the rewritten text read back, so the shown value and the used value
    // agree.
    EXPECT_EQ(g_Logger.conditionValue, static_cast<float>(std::strtod(written, nullptr)));
    // Earlier boxes are dropped so that only a box raised by the settings check would be seen.
    d.ClearMessageBoxes();
    // The check Start runs accepts the rewritten text without a box and leaves the value as it
    // was.
    EXPECT_TRUE(d.As<Cwm_FUNCPLOTDlg>().LoggerCheckSettings());
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(g_Logger.conditionValue, static_cast<float>(std::strtod(written, nullptr)));
  }
  // Enter in the field takes it as leaving it does.
  d.Focus(IDC_FP_CONDITION_VALUE);
  d.SetText(IDC_FP_CONDITION_VALUE, " 2e1 ");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), "20");
  d.SetText(IDC_FP_CONDITION_VALUE, "2.5x");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), "2.5x");
  // Clear C both empties the field and unsets the condition.
  d.Click(IDC_FP_CLEAR_C);
  EXPECT_EQ(d.Text(IDC_FP_CONDITION_VALUE), "");
  EXPECT_EQ(g_Logger.conditionValue, FLT_MAX);
}

// Start reads every logger field whole: with several typed and one that
// does not read, the box names that one, nothing starts, no setting
// changes and every field keeps its text. Leaving such a field changes
// neither its text nor its setting.
TEST_F(LoggerPanelTest, StartRefusesAFieldThatIsNoWholeNumberAndKeepsEveryField) {
  g_LoggerOn = 1;
  g_LoggerAdvanced = 1;
  g_LanguageCode = kLanguageEnglish;
  struct Case {
    ControlId field;
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {IDC_FP_INTERVAL, "2,5", "Interval(Sec): 2,5\nNot a whole number: \"2,5\"."},
      {IDC_FP_INTERVAL, "2.5", "Interval(Sec): 2.5\nNot a whole number: \"2.5\"."},
      {IDC_FP_MAX_POINTS, "1e3", "Points: 1e3\nWrite the whole number in digits: 1000, not 1e3."},
      {IDC_FP_PARAMETER, "3,7", "Selected parameter: 3,7\nNot a whole number: \"3,7\"."},
      {IDC_FP_CONDITION_VALUE, "1,5", "Condition value: 1,5\nA decimal comma: write 1.5, not 1,5."},
      {IDC_FP_LOGGER_YMIN, "1,5", "Y-Min: 1,5\nA decimal comma: write 1.5, not 1,5."},
  };
  // These are the six logger fields in the same order as good[]. An empty Y-min is a free limit,
  // so it is a readable text.
  const ControlId fields[] = {IDC_FP_INTERVAL,        IDC_FP_MAX_POINTS,  IDC_FP_PARAMETER,
                              IDC_FP_CONDITION_VALUE, IDC_FP_LOGGER_YMIN, IDC_FP_LOGGER_YMAX};
  const char* const good[] = {"4", "50", "3", "20", "", "80"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver d("FUNCPLOT");
    std::vector<std::string> typed;
    // Only the field under test gets the bad text; the other five get readable ones.
    for (int k = 0; k < 6; ++k) {
      typed.push_back(fields[k] == c.field ? c.typed : good[k]);
      d.SetText(fields[k], typed.back());
    }
    // The bad field is left before Start, and leaving it must not rewrite its text (checked
    // below).
    d.Command(c.field, NOTIFY_KILLFOCUS);
    d.Click(IDC_FP_START);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(true) + "\n\n" + c.box);
    EXPECT_EQ(g_LoggerRunning, 0);
    EXPECT_FALSE(d.Dialog().HasTimer(LOGGER_TIMER_ID));
    // None of the good texts, such as 4 s or 50 points, reached a setting: Start applies all of
    // the fields or none of them.
    EXPECT_EQ(g_LoggerIntervalMs, 1000);
    EXPECT_EQ(g_LoggerMaxPoints, 100);
    EXPECT_EQ(g_LoggerParameter, 2);
    EXPECT_EQ(g_LoggerFixedLimits[LIMIT_YMAX], FLT_MAX);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d.Text(fields[k]), typed[k]) << fields[k];
  }
}

TEST_F(LoggerPanelTest, SwitchAdvancedAndConditionDecideWhatIsShownAndUsable) {
  // With the auto-clear setting at 1, the alert box must show as checked whenever it is shown.
  g_AlertAutoClear = 1;
  struct Case {
    int on, advanced, condition;
    bool panelEnabled, advancedShown, alertBoxShown;
  } cases[] = {
      {0, 0, 0, false, false, false}, {0, 1, 0, false, true, false}, {1, 0, 0, true, false, false},
      {1, 1, 4, true, true, false},   {1, 1, 5, true, true, true},   {1, 1, 6, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.advanced) + std::to_string(c.condition));
    g_LoggerOn = c.on;
    g_LoggerAdvanced = c.advanced;
    DialogDriver d("FUNCPLOT");
    // A condition of 0 selects nothing. Conditions 5 and 6 bring up the alert box, but 4 does not.
    if (c.condition) {
      d.Select(IDC_FP_CONDITION, c.condition);
      EXPECT_EQ(g_LoggerCondition, c.condition);
    }
    for (ControlId id : {IDC_FP_START, IDC_FP_COM_PORT, IDC_FP_BAUD, IDC_FP_MAX_POINTS, IDC_FP_CLEAR_DATA,
                         IDC_FP_SET_LIMITS, IDC_FP_LOGGER_YMIN})
      EXPECT_EQ(d.Enabled(id), c.panelEnabled) << id;
    // The On switch stays usable while the panel is off, so the panel can be switched back on.
    EXPECT_TRUE(d.Enabled(IDC_FP_LOGGER_ON));
    EXPECT_EQ(d.Checked(IDC_FP_LOGGER_ON), c.on);
    for (ControlId id :
         {IDC_FP_ADVANCED_GROUP, IDC_FP_CONDITION, IDC_FP_CONDITION_VALUE, IDC_FP_PARAMETER, IDC_FP_INTERVAL})
      EXPECT_EQ(d.Visible(id), c.advancedShown) << id;
    EXPECT_EQ(d.Visible(IDC_FP_AUTO_CLEAR), c.alertBoxShown);
    EXPECT_EQ(d.Enabled(IDC_FP_AUTO_CLEAR), c.alertBoxShown);
    if (c.alertBoxShown) {
      EXPECT_EQ(d.Checked(IDC_FP_AUTO_CLEAR), 1);
    }
    // Switching off disables Start and the alert box together, and switching on enables Start
    // again.
    if (c.on) {
      // Switching off and on again: everything follows the switch.
      d.Click(IDC_FP_LOGGER_ON);
      EXPECT_EQ(g_LoggerOn, 0);
      EXPECT_FALSE(d.Enabled(IDC_FP_START));
      EXPECT_FALSE(d.Enabled(IDC_FP_AUTO_CLEAR));
      d.Click(IDC_FP_LOGGER_ON);
      EXPECT_TRUE(d.Enabled(IDC_FP_START));
    }
  }
  // Advanced logging switched off hides its group and the alert box.
  g_LoggerOn = 1;
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  d.Select(IDC_FP_CONDITION, 5);
  d.Click(IDC_FP_ADVANCED);
  EXPECT_EQ(g_LoggerAdvanced, 0);
  EXPECT_FALSE(d.Visible(IDC_FP_CONDITION));
  EXPECT_FALSE(d.Visible(IDC_FP_AUTO_CLEAR));
}

TEST_F(LoggerPanelTest, SpeedListShowsTheSpeedThePortOpensAt) {
  struct Case {
    int saved;
    const char* shown;
    int used;
  } cases[] = {{0, "9600", 9600}, {115200, "115200", 115200}, {12345, "9600", 9600}};
  for (const Case& c : cases) {
    g_LoggerBaudRate = c.saved;
    DialogDriver d("FUNCPLOT");
    EXPECT_EQ(d.Text(IDC_FP_BAUD), c.shown);
    EXPECT_EQ(g_LoggerBaudRate, c.used);
  }
  g_LoggerOn = 1;
  DialogDriver d("FUNCPLOT");
  // Choosing a new speed must not touch the data already in the X Y field.
  d.SetText(IDC_FP_DATA, "1 2\r\n3 4");
  ASSERT_TRUE(d.SelectText(IDC_FP_BAUD, "19200"));
  EXPECT_EQ(g_LoggerBaudRate, 19200);
  EXPECT_EQ(d.Text(IDC_FP_DATA), "1 2\r\n3 4");  // the user's data stays
}

TEST_F(LoggerPanelTest, SetLimitsFixesTheYRangeUntilAFieldIsEmptied) {
  g_LoggerOn = 1;
  DialogDriver d("FUNCPLOT");
  // The data reaches Y = 80, above the fixed top of 50, so the plot fields show whether the fixed
  // limit won.
  d.SetText(IDC_FP_DATA, "0 10\r\n1 20\r\n2 80");
  d.SetText(IDC_FP_LOGGER_YMIN, "0");
  d.SetText(IDC_FP_LOGGER_YMAX, "50");
  d.Click(IDC_FP_SET_LIMITS);
  // The plot's limit fields are written only by the paint, so each check comes after a paint.
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_YMIN), "0");
  EXPECT_EQ(d.Text(IDC_FP_YMAX), "50");
  // Emptying Y-max frees the top again, so the next paint takes it from the data, at 80 or above.
  d.SetText(IDC_FP_LOGGER_YMAX, "");
  d.Click(IDC_FP_SET_LIMITS);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_YMIN), "0");
  EXPECT_GE(std::atof(d.Text(IDC_FP_YMAX).c_str()), 80.0);  // the top follows the data
}

TEST_F(LoggerPanelTest, HelpGoesIntoTheDataFieldAndOneBox) {
  g_LoggerOn = 1;
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_LOGGER_HELP);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  const std::string& help = d.MessageBoxes()[0].text;
  EXPECT_EQ(help.rfind("                      Two ways of collecting log data:\n", 0), 0u);
  EXPECT_NE(help.find("      or a \xA8\\r\\n-sequence \n"), std::string::npos);
  EXPECT_NE(help.find("Flow control: Enables the DTR line when the device is opened and leaves it on.\n"),
            std::string::npos);
  // The field holds CRLF line ends and the box text holds bare LF, so the carriage returns are
  // stripped before the two are compared.
  std::string field = d.Text(IDC_FP_DATA);
  std::string flat;
  for (char c : field)
    if (c != '\r') flat += c;
  EXPECT_EQ(flat, help);
}

// Data in the X Y field is asked about before the help text takes its
// place, No the default; the help box comes either way. An empty field, or
// one that shows the help already, is not asked about.
TEST_F(LoggerPanelTest, HelpAsksBeforeItReplacesDataInBothLanguages) {
  g_LoggerOn = 1;
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    // The guard restores the language after each pass.
    GlobalGuard<std::int32_t> face(g_LanguageCode, language);
    const bool english = language == kLanguageEnglish;
    DialogDriver d("FUNCPLOT");
    const std::string data = "0 20.5\r\n1 20.7\r\n2 21.0";
    d.SetText(IDC_FP_DATA, data);
    // The No answer is queued before the click so that it answers the question the click raises.
    d.AnswerMessageBoxes({IDNO});
    d.Click(IDC_FP_LOGGER_HELP);
    ASSERT_EQ(d.MessageBoxes().size(), 2u);
    const MessageBoxCall& question = d.MessageBoxes()[0];
    EXPECT_EQ(question.text, LoggerHelpOverDataQuestion(english));
    EXPECT_EQ(question.caption, UnsavedWorkCaption(english));
    // The low four bits of the flags hold the button set. MB_DEFBUTTON2 makes No the default
    // button.
    EXPECT_EQ(question.flags & 0xF, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(question.flags & MB_DEFBUTTON2, static_cast<unsigned>(MB_DEFBUTTON2));
    const std::string help = d.MessageBoxes()[1].text;
    EXPECT_EQ(help.rfind("                      Two ways of collecting log data:\n", 0), 0u);
    // After No the data stays, yet the help box is still shown: two boxes in all.
    EXPECT_EQ(d.Text(IDC_FP_DATA), data);

    d.ClearMessageBoxes();
    // After Yes the help text replaces the data in the field.
    d.AnswerMessageBoxes({IDYES});
    d.Click(IDC_FP_LOGGER_HELP);
    ASSERT_EQ(d.MessageBoxes().size(), 2u);
    std::string flat;
    for (char c : d.Text(IDC_FP_DATA))
      if (c != '\r') flat += c;
    EXPECT_EQ(flat, help);
    // The help on show is asked about no more, nor is an emptied field.
    for (const std::string& before : {std::string("keep"), std::string(" \r\n ")}) {
      if (before != "keep") d.SetText(IDC_FP_DATA, before);
      d.ClearMessageBoxes();
      d.Click(IDC_FP_LOGGER_HELP);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, help);
    }
    // Each language has its own question text.
    EXPECT_NE(LoggerHelpOverDataQuestion(true), LoggerHelpOverDataQuestion(false));
  }
}
