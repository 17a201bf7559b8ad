// The spectroscopy window ("MASSSP"): a user keeps spectroscopy experiments
// in spectral.dat (name, molecular formula, MS window in electron masses and
// four peak lists), reads the peak-assignment report of the fields, sets the
// engine's options and opens the three reference editors.
//
// Experiment record (dats\datfiles\atomdata\spectral.dat), the lines after
// the "\" marker: 1 name (the list key, compared without regard to case),
// 2 formula, 3 MS window, 4 empty, 5 MS peaks, 6 IR peaks, 7 empty, 8 1H
// peaks, 9 13C peaks, 10 to 19 empty. One file for both languages.
#pragma once

#include <string>

#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

// The reference data the window's editor buttons last chose: 1 IR, 3 1H NMR,
// 4 13C NMR (0 until one is used). The IR and NMR editors read it.
extern int g_SpectroReferenceKind;

enum : int {
  IDC_MSP_MS_GROUP = 110,
  IDC_MSP_PLUSMINUS = 105,
  IDC_MSP_M = 107,
  IDC_MSP_E = 108,
  IDC_MSP_MINUS = 113,
  IDC_MSP_IR_GROUP = 112,
  IDC_MSP_H1_GROUP = 117,
  IDC_MSP_SAVE_GROUP = 119,
  IDC_MSP_EDIT_GROUP = 120,
  IDC_MSP_NAME_GROUP = 121,
  IDC_MSP_DATA_GROUP = 122,
  IDC_MSP_C13_GROUP = 123,
  IDC_MSP_HIT_GROUP = 125,
  IDC_MSP_LEAST_GROUP = 131,
  IDC_MSP_LIST = 10120,
  IDC_MSP_DELETE = 10144,
  IDC_MSP_NAME = 10167,
  IDC_MSP_BEFORE = 10173,
  IDC_MSP_AFTER = 10174,
  IDC_MSP_REPLACE = 10179,
  IDC_MSP_CALCULATE = 10260,
  IDC_MSP_REPORT = 10313,
  IDC_MSP_MS = 10314,
  IDC_MSP_FORMULA = 10315,
  IDC_MSP_WINDOW = 10316,
  IDC_MSP_MS_DATA = 10317,
  IDC_MSP_IR_DATA = 10318,
  IDC_MSP_IR = 10319,
  IDC_MSP_H1 = 10324,
  IDC_MSP_C13 = 10325,
  IDC_MSP_H1_DATA = 10326,
  IDC_MSP_C13_DATA = 10327,
  IDC_MSP_ITERATE = 10328,
  IDC_MSP_SHOW_ISO = 10334,
  IDC_MSP_REMOVE = 10336,
  IDC_MSP_HIT100 = 10348,
  IDC_MSP_HIT75 = 10349,
  IDC_MSP_HIT50 = 10350,
  IDC_MSP_HIT25 = 10351,
  IDC_MSP_HIT_ANY = 10370,
  IDC_MSP_LEAST_IR = 10377,
  IDC_MSP_LEAST_H1 = 10378,
  IDC_MSP_LEAST_C13 = 10379,
};

// The record layout of spectral.dat for the shared list editor.
RecordEditorConfig SpectrumExperimentEditorConfig();

class Cwm_MASSSPBaseDlg : public CSimModalDlg {
 public:
  Cwm_MASSSPBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Report;
  CUserListBox m_List;
  CUserEdit m_Edits[12];      // the input fields
  CUserButton m_Buttons[27];  // push buttons, check boxes, radios and group boxes
  CUserStatic m_Labels[4];
};

class Cwm_MASSSPDlg : public Cwm_MASSSPBaseDlg {
 public:
  Cwm_MASSSPDlg(const char* templateName, VWindow* parent);
  ~Cwm_MASSSPDlg() override;

  int UserInit() override;

  void RunPeakAssignment();
  void LoadSpectrumExperiment();

 private:
  void InitSpectroscopyWindow();
  void CheckSpectrumExperimentRecord(RecordOperation op);
  void WriteSpectrumExperiments();
  void ToggleIterate();
  void ToggleIsotopeFormula();
  void SetHitPercent(int percent);
  void RemoveSpectralData();
  void StoreLeastCount(int id, int& value);
  void StoreWindow();
  // Reads the mass window and the three least counts whole and refuses the
  // first that is no whole number in the number box, its text kept. The
  // window read (0 when blank) into window.
  bool ReadCountFields(int& window);
  void StoreFormula();
  void OpenReferenceEditor(int kind, const char* templateName);

  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
