// The molecule viewer ("MOLVIEW"): a molecule from a Protein Data Bank file
// as coloured discs drawn from back to front, turned by dragging with the
// left button, enlarged or reduced as a whole or atom by atom, with the
// per-element statistics or the file's descriptive lines beside it, printed
// or copied as a picture. The data and the picture steps are in
// spectroscopy/molecule.h; this window reads the mouse and draws.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_MV_PANEL{101};
inline constexpr ControlId IDC_MV_TEXT{102};
inline constexpr ControlId IDC_MV_ZOOM_IN{103};
inline constexpr ControlId IDC_MV_ZOOM_OUT{104};
inline constexpr ControlId IDC_MV_SIZE_GROUP{105};
inline constexpr ControlId IDC_MV_MOLECULE_GROUP{107};
inline constexpr ControlId IDC_MV_ATOM_GROUP{108};
inline constexpr ControlId IDC_MV_ATOMS_LARGER{109};
inline constexpr ControlId IDC_MV_ATOMS_SMALLER{110};
inline constexpr ControlId IDC_MV_STATISTICS{112};
inline constexpr ControlId IDC_MV_FILE_INFO{113};
inline constexpr ControlId IDC_MV_PRINT{10536};
inline constexpr ControlId IDC_MV_COPY{10537};
inline constexpr ControlId IDC_MV_FILES{10659};

// The drawing area: from (0, 0) to (961, 685) pixels, its centre (480, 343).
constexpr int kMolViewWidth = 961;
constexpr int kMolViewHeight = 685;

// Draws the current molecule's discs from back to front (the shared
// quicksort by depth), each corner times `scale`, with a black pen of that
// width; atoms are points while a drag asks for it.
void DrawMoleculeDiscs(VDC& dc, int scale);

class Cwm_MOLVIEWBaseDlg : public CSimModalDlg {
 public:
  Cwm_MOLVIEWBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_Files;
  CUserEdit m_Text;
  CUserButton m_Statistics, m_FileInfo;
  CUserButton m_SizeGroup, m_MoleculeGroup, m_AtomGroup;
  CUserButton m_ZoomOut, m_ZoomIn, m_AtomsSmaller, m_AtomsLarger;
  CUserGraphicButton m_Print, m_Copy;
  CUserStatic m_Panel;
};

class Cwm_MOLVIEWDlg : public Cwm_MOLVIEWBaseDlg {
 public:
  Cwm_MOLVIEWDlg(const char* name, VWindow* parent);

  int UserInit() override;  // InitMoleculeViewer
  void OpenListedMolecule();
  void OnPaint(VDC& dc, const VRect& update) override;  // MolViewPaint
  void OnActivate(int state) override;
  void OnSetCursor() override;
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  // Renders the molecule at `scale` times the screen and prints it
  // (printMode 1) or copies it.
  void MolViewPrintOrCopy(int printMode);

 private:
  void ShowNewFile();
  void ShowStatistics();
  void ShowFileInfo();
  void ZoomInPressed();
  void ZoomOutPressed();
  void AtomsLargerPressed();
  void AtomsSmallerPressed();
  void SizeChanged();
  void InvalidateDrawingArea();
};
