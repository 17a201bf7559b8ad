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

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

// The reference data the window's editor buttons last chose: 1 IR, 3 1H NMR,
// 4 13C NMR (0 until one is used). The IR and NMR editors read it.
extern int g_SpectroReferenceKind;

inline constexpr ControlId IDC_MSP_MS_GROUP{110};
inline constexpr ControlId IDC_MSP_PLUSMINUS{105};
inline constexpr ControlId IDC_MSP_M{107};
inline constexpr ControlId IDC_MSP_E{108};
inline constexpr ControlId IDC_MSP_MINUS{113};
inline constexpr ControlId IDC_MSP_IR_GROUP{112};
inline constexpr ControlId IDC_MSP_H1_GROUP{117};
inline constexpr ControlId IDC_MSP_SAVE_GROUP{119};
inline constexpr ControlId IDC_MSP_EDIT_GROUP{120};
inline constexpr ControlId IDC_MSP_NAME_GROUP{121};
inline constexpr ControlId IDC_MSP_DATA_GROUP{122};
inline constexpr ControlId IDC_MSP_C13_GROUP{123};
inline constexpr ControlId IDC_MSP_HIT_GROUP{125};
inline constexpr ControlId IDC_MSP_LEAST_GROUP{131};
inline constexpr ControlId IDC_MSP_LIST{10120};
inline constexpr ControlId IDC_MSP_DELETE{10144};
inline constexpr ControlId IDC_MSP_NAME{10167};
inline constexpr ControlId IDC_MSP_BEFORE{10173};
inline constexpr ControlId IDC_MSP_AFTER{10174};
inline constexpr ControlId IDC_MSP_REPLACE{10179};
inline constexpr ControlId IDC_MSP_CALCULATE{10260};
inline constexpr ControlId IDC_MSP_REPORT{10313};
inline constexpr ControlId IDC_MSP_MS{10314};
inline constexpr ControlId IDC_MSP_FORMULA{10315};
inline constexpr ControlId IDC_MSP_WINDOW{10316};
inline constexpr ControlId IDC_MSP_MS_DATA{10317};
inline constexpr ControlId IDC_MSP_IR_DATA{10318};
inline constexpr ControlId IDC_MSP_IR{10319};
inline constexpr ControlId IDC_MSP_H1{10324};
inline constexpr ControlId IDC_MSP_C13{10325};
inline constexpr ControlId IDC_MSP_H1_DATA{10326};
inline constexpr ControlId IDC_MSP_C13_DATA{10327};
inline constexpr ControlId IDC_MSP_ITERATE{10328};
inline constexpr ControlId IDC_MSP_SHOW_ISO{10334};
inline constexpr ControlId IDC_MSP_REMOVE{10336};
inline constexpr ControlId IDC_MSP_HIT100{10348};
inline constexpr ControlId IDC_MSP_HIT75{10349};
inline constexpr ControlId IDC_MSP_HIT50{10350};
inline constexpr ControlId IDC_MSP_HIT25{10351};
inline constexpr ControlId IDC_MSP_HIT_ANY{10370};
inline constexpr ControlId IDC_MSP_LEAST_IR{10377};
inline constexpr ControlId IDC_MSP_LEAST_H1{10378};
inline constexpr ControlId IDC_MSP_LEAST_C13{10379};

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
  void StoreLeastCount(ControlId id, int& value);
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
