// The FT-NMR window ("FTNMRDLG"): loads a free-induction decay into the
// engine's current buffer, draws its channels over seconds, ppm, Hz or
// points, and processes it through the command line, the Fourier-transform
// button, the spectrum and FID operation lists and mouse gestures (left drag:
// scale, phase, line broadening; left press: pivot; right drag: zoom). The
// window owns no numeric data: everything it draws lives in g_NmrWorkspace.
// English only.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_FTN_PANEL{100};
inline constexpr ControlId IDC_FTN_HIDDEN_TEXT{101};
inline constexpr ControlId IDC_FTN_RUN{102};
inline constexpr ControlId IDC_FTN_COMMAND{103};
inline constexpr ControlId IDC_FTN_REPLY{104};
inline constexpr ControlId IDC_FTN_OPEN{105};
inline constexpr ControlId IDC_FTN_SPECTRA_GROUP{106};
inline constexpr ControlId IDC_FTN_FID_GROUP{108};
inline constexpr ControlId IDC_FTN_VIEW_GROUP{110};
inline constexpr ControlId IDC_FTN_SPECTRUM_LIST{10466};
inline constexpr ControlId IDC_FTN_VALUE{10467};
inline constexpr ControlId IDC_FTN_TRANSFORM{10468};
inline constexpr ControlId IDC_FTN_UNUSED_LIST{10469};
inline constexpr ControlId IDC_FTN_FID_LIST{10470};
inline constexpr ControlId IDC_FTN_PARAMETER{10471};
inline constexpr ControlId IDC_FTN_OPTIONS{10472};
inline constexpr ControlId IDC_FTN_EXECUTE{10473};
inline constexpr ControlId IDC_FTN_VIEW_LIST{10474};
inline constexpr ControlId IDC_FTN_UNITS{10475};

constexpr int NMR_PLOT_WIDTH = 630;
constexpr int NMR_PLOT_HEIGHT = 534;
constexpr int NMR_EDGE_MARGIN = 10;
constexpr int NMR_LABEL_HEIGHT = 14;
constexpr int NMR_TICK_LENGTH = 6;

// The window's state, kept from one opening to the next within a run.
struct FtNmrWindowState {
  // 0 none, 1 the file of fidPath, 2 the default file, 3 the file of
  // fidPath loaded: the next release that reaches the window only ends the
  // request (it may be the tail of the file dialog's double-click), but the
  // file is not read again, which would put its FID back over whatever the
  // user has made of it since.
  int loadRequest = 0;
  std::string fidPath;
  int leftDragActive = 0;
  int zoomDragActive = 0;
  int zoomPending = 0;
  VRect plotRect{0, 0, NMR_PLOT_WIDTH, NMR_PLOT_HEIGHT};
  int pressX = 0, pressY = 0;
  int releaseX = 0;
  VPoint bandStart{0, 0}, bandEnd{0, 0};
  int axisUnit = 0;  // 0 Seconds, 1 PPM, 2 Hz, 3 Points
};
extern FtNmrWindowState g_FtNmrWindow;

class Cwm_FTNMRDLGBaseDlg : public CSimModalDlg {
 public:
  Cwm_FTNMRDLGBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Reply;
  CUserGraphicButton m_Open;
  CUserListBox m_SpectrumList;
  CUserStatic m_Panel;
  CUserButton m_SpectraGroup;
  CUserButton m_FidGroup;
  CUserListBox m_FidList;
  CUserComboBox m_Units;
  CUserListBox m_ViewList;
  CUserButton m_ViewGroup;
};

class Cwm_FTNMRDLGDlg : public Cwm_FTNMRDLGBaseDlg {
 public:
  Cwm_FTNMRDLGDlg(const char* templateName, VWindow* parent);

  int UserInit() override;  // InitFtNmrWindow
  void OnPaint(VDC& dc, const VRect& update) override;
  void OnSetCursor() override;  // LoadPendingFidFile
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  void OnDestroy() override;  // CloseFtNmrWindow

 private:
  void RunCommandField();
  void OpenFidFile();
  void RunFourierTransform();
  void SelectSpectrumOperation();
  void SelectFidOperation();
  void ExecuteFidOperation();
  void SelectViewItem();
  void SelectAxisUnit();
  void RepaintNmrPlot();
  void SetAxisUnit(int unit);
  void LoadPendingFidFile();
  void PaintChannel(VDC& dc, int h, double savedFrom, double savedTo);
  void DrawAxis(VDC& dc, int h, double s, double e, double y0);
  void OrderDragX(int x);
  void FinishZoomDrag(int x);
};
