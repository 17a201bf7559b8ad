// Closing the binary plot with work in it: typed data or a drawn curve
// since the last save or load make Esc and the close box ask
// (No keeps the dialog and the work); what was just saved or loaded, and
// what drawing alone recomputes (limits, zoom, the current curve), does
// not. One case goes through real key events on the shown window.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "binaryfixture.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

class BinaryClose : public BinaryPlotFixture {
 protected:
  // A view of 0..10 on both axes with curve points shown, as the mouse
  // tests have it (x = 130 + 75 X, y = 600 - 52 Y).
  void Open() {
    WriteSettings({{118, 0}, {117, 0}, {109, 0}, {114, 1}, {108, 0}, {128, 0}});
    d_.reset();
    d_ = std::make_unique<DialogDriver>("BINARY");
  }
  // Esc answered No: true when the question came; the dialog stays.
  bool EscAsks() {
    d_->ClearMessageBoxes();
    d_->AnswerMessageBoxes({IDNO});
    d_->Escape();
    const bool asked = !d_->MessageBoxes().empty();
    if (asked) {
      EXPECT_EQ(d_->MessageBoxes()[0].text, UnsavedWorkQuestion(g_LanguageCode != kLanguageNorwegian));
      EXPECT_FALSE(d_->Ended());
    } else {
      d_->AnswerMessageBoxes({});
    }
    return asked;
  }
  std::unique_ptr<DialogDriver> d_;
};

}  // namespace

TEST_F(BinaryClose, TypedOrDrawnWorkAsksSavedOrLoadedWorkDoesNot) {
  Open();
  EXPECT_FALSE(EscAsks());  // nothing typed yet
  Open();
  Plot(*d_, "0 0 10 10");
  EXPECT_TRUE(EscAsks());
  EXPECT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");  // No kept the work
  // Saved as an experiment: the work is safe.
  d_->SetText(IDC_BP_EXPERIMENT_NAME, "Line");
  d_->Click(IDC_BP_AFTER);
  EXPECT_FALSE(EscAsks());
  EXPECT_TRUE(d_->Ended());

  // Drawing again (limits, view) and choosing another curve change nothing
  // that could be lost; a curve point or a fill seed does.
  Open();
  ASSERT_TRUE(d_->SelectText(IDC_BP_EXPERIMENTS, "Line"));
  d_->DoubleClick(IDC_BP_EXPERIMENTS, d_->Selection(IDC_BP_EXPERIMENTS));
  ASSERT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");
  d_->Click(IDC_BP_CALCULATE);
  d_->Paint();
  d_->Select(IDC_BP_CURVE_LIST, 3);
  EXPECT_FALSE(EscAsks());
  Open();
  ASSERT_TRUE(d_->SelectText(IDC_BP_EXPERIMENTS, "Line"));
  d_->DoubleClick(IDC_BP_EXPERIMENTS, d_->Selection(IDC_BP_EXPERIMENTS));
  d_->Paint();
  d_->LeftClickAt(505, 340);  // a point of curve 1 at (5, 5)
  ASSERT_EQ(g_BinaryCurves[0].count, 1);
  EXPECT_TRUE(EscAsks());
  d_->CloseBox();  // the close box asks the same; the default answer Yes closes
  EXPECT_TRUE(d_->Ended());
}

// A delete can take the only stored copy of the work on show: from then on
// that work counts as unsaved. A delete with nothing made loses nothing.
TEST_F(BinaryClose, DeletingTheSavedExperimentMakesTheWorkOnShowUnsaved) {
  Open();
  Plot(*d_, "0 0 10 10");
  d_->SetText(IDC_BP_EXPERIMENT_NAME, "Line");
  d_->Click(IDC_BP_AFTER);
  ASSERT_EQ(d_->Items(IDC_BP_EXPERIMENTS).at(d_->Selection(IDC_BP_EXPERIMENTS)), "Line");
  d_->Click(IDC_BP_DELETE_EXPERIMENT);
  ASSERT_FALSE(d_->SelectText(IDC_BP_EXPERIMENTS, "Line"));
  EXPECT_TRUE(EscAsks());
  EXPECT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");

  // Saved again, loaded in a new window, and deleted there: the same.
  d_->SetText(IDC_BP_EXPERIMENT_NAME, "Again");
  d_->Click(IDC_BP_AFTER);
  Open();
  ASSERT_TRUE(d_->SelectText(IDC_BP_EXPERIMENTS, "Again"));
  d_->DoubleClick(IDC_BP_EXPERIMENTS, d_->Selection(IDC_BP_EXPERIMENTS));
  ASSERT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");
  d_->Click(IDC_BP_DELETE_EXPERIMENT);
  EXPECT_TRUE(EscAsks());

  Open();
  d_->Select(IDC_BP_EXPERIMENTS, 0);
  d_->Click(IDC_BP_DELETE_EXPERIMENT);
  EXPECT_FALSE(EscAsks());
  EXPECT_TRUE(d_->Ended());
}

TEST_F(BinaryClose, RealEscWithTypedDataAsksAndNoKeepsTheDialog) {
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageNorwegian);
  Open();
  QWidget* window = d_->Dialog().Widget();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* data = d_->Control(IDC_BP_DATA)->Widget();
  QTest::mouseClick(data, Qt::LeftButton);
  QTest::keyClicks(data, "0 0 10 10");
  ASSERT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");
  d_->AnswerMessageBoxes({IDNO});
  QTest::keyClick(data, Qt::Key_Escape);
  ASSERT_EQ(d_->MessageBoxes().size(), 1u);
  EXPECT_EQ(d_->MessageBoxes()[0].text, UnsavedWorkQuestion(false));
  EXPECT_FALSE(d_->Ended());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(d_->Text(IDC_BP_DATA), "0 0 10 10");
  d_->AnswerMessageBoxes({IDYES});
  QTest::keyClick(data, Qt::Key_Escape);
  EXPECT_EQ(d_->MessageBoxes().size(), 2u);
  EXPECT_TRUE(d_->Ended());
  EXPECT_EQ(d_->Result(), IDCANCEL);
}
