/*
 * The molecule viewer window lists the .pdb files of the data folder, reads a chosen one with
 * ReadPdbFile and paints its atoms as discs. Once g_Molecule.newFile is set, OnSetCursor fills the
 * text box and invalidates the picture, and the next paint or export first shows that file's
 * warnings through ShowNewFile. Dragging stores the angles a1 and a2 in g_MolView, and every paint
 * while the button is held turns the stored coordinates by them, so turns add up in the atoms
 * themselves. Size buttons set skipRotation so that their repaint does not turn the molecule
 * again.
 */
#include "spectroscopy/molview.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "shell/looks.h"
#include "shell/plotexport.h"
#include "spectroscopy/molecule.h"

VALDRO_REGISTER_DIALOG(Cwm_MOLVIEWDlg, "MOLVIEW");

namespace {

// Repainting only this rectangle leaves the controls alone; it matches the frame lines OnPaint
// draws.
constexpr VRect kDrawingArea = {0, 0, kMolViewWidth, kMolViewHeight};

// Joined to the chosen list entry in OpenListedMolecule, so the list itself holds bare file names.
const char* const kFolder = "dats\\pdbfiles\\";

struct EnglishText {
  ControlId id;
  const char* text;
};
// Applied only when the language is not Norwegian; otherwise the controls keep the captions they
// already have.
const EnglishText kEnglishTexts[] = {{IDC_MV_STATISTICS, "Statistics"}, {IDC_MV_FILE_INFO, "File info"},
                                     {IDC_MV_SIZE_GROUP, "Size"},       {IDC_MV_MOLECULE_GROUP, "Molecule"},
                                     {IDC_MV_ATOM_GROUP, "Atom"},       {IDC_CANCEL, "Close"}};

// A name a molecule file has: ".pdb" in any letter case after at least one
// character.
bool IsMoleculeFileName(std::string_view name) {
  // "a.pdb" (5 characters) passes, while ".pdb" alone fails; this also keeps the substr below from
  // starting before the string.
  if (name.size() <= 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  // "X.PDB" passes because each letter is lowered before the compare; "x.pdbx" fails on ext[0].
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'p' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'd' &&
         std::tolower(static_cast<unsigned char>(ext[3])) == 'b';
}

// count can exceed names.size() when the folder holds more than the limit, and that difference is
// what SayListCut reports.
struct MoleculeFiles {
  std::vector<std::string> names;  // the first of them in sorted order
  std::size_t count = 0;           // all of them
};

// The molecule files of the folder: the first `limit` names in sorted order,
// and how many there are. The names so far are held as a heap whose top is
// the last of them, so a folder of any number of files costs its listing
// and the names kept, never a string for every file.
MoleculeFiles ListMoleculeFiles(std::size_t limit) {
  namespace fs = std::filesystem;
  MoleculeFiles files;
  std::vector<std::string>& kept = files.names;
  const std::string folder = DataPath("dats\\pdbfiles");
  if (folder.empty() || limit == 0) return files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string& path = it->path().native();
    // With no '/' in the path, rfind gives npos and npos + 1 wraps to 0, so the whole path is
    // taken as the name.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    // An entry whose kind cannot be told (a link that leads nowhere) is
    // passed over, and the listing goes on.
    std::error_code kindError;
    // A directory whose name ends in .pdb is neither counted nor listed.
    if (!IsMoleculeFileName(name) || !it->is_regular_file(kindError)) continue;
    ++files.count;
    // std::push_heap builds a max-heap, so front() is the greatest kept name. With limit 2 and
    // files c, a, b: c and a are kept; b < c, so c is dropped and b taken; the result is a, b with
    // count 3.
    if (kept.size() < limit) {
      kept.emplace_back(name);
      std::push_heap(kept.begin(), kept.end());
    } else if (name < kept.front()) {
      std::pop_heap(kept.begin(), kept.end());
      kept.back().assign(name);
      std::push_heap(kept.begin(), kept.end());
    }
  }
  // Turns the max-heap into ascending order.
  std::sort_heap(kept.begin(), kept.end());
  return files;
}

}  // namespace

void DrawMoleculeDiscs(VDC& dc, int scale) {
  std::vector<std::int32_t> order;
  std::vector<float> keys;
  // Discs drawn later cover earlier ones, so the nearest atoms end on top.
  DepthOrder(g_Molecule, order, keys);
  // The drag flag is cleared on release (in point mode), so the repaint after a drag shows full
  // discs again.
  const bool asPoints = g_MolViewRotateAsPoints == 1 && g_MolView.dragging;
  dc.SelectPen(PS_SOLID, scale, 0x000000);
  for (std::int32_t i : order) {
    const MoleculeAtom& atom = g_Molecule.atoms[i];
    // An atom with no valid style is filled light grey; index 0 is read only to have a record, and
    // its colour is not used.
    const bool styled = atom.style >= 0 && atom.style < g_AtomStyles.count;
    const AtomStyleRecord& s = g_AtomStyles.styles[styled ? atom.style : 0];
    dc.SelectSolidBrush(styled ? MakeRgb(s.red, s.green, s.blue) : kLightGrey);
    const DiscBox box =
        AtomDisc(atom, AtomRadius(atom, g_AtomStyles, g_MolView, asPoints), g_MolView.zoom, scale);
    dc.Ellipse(box.left, box.top, box.right, box.bottom);
  }
}

void Cwm_MOLVIEWBaseDlg::BindControls() {
  m_Files.SubclassDlgItem(IDC_MV_FILES, this);
  m_Text.SubclassDlgItem(IDC_MV_TEXT, this);
  m_Statistics.SubclassDlgItem(IDC_MV_STATISTICS, this);
  m_FileInfo.SubclassDlgItem(IDC_MV_FILE_INFO, this);
  m_SizeGroup.SubclassDlgItem(IDC_MV_SIZE_GROUP, this);
  m_MoleculeGroup.SubclassDlgItem(IDC_MV_MOLECULE_GROUP, this);
  m_AtomGroup.SubclassDlgItem(IDC_MV_ATOM_GROUP, this);
  m_ZoomOut.SubclassDlgItem(IDC_MV_ZOOM_OUT, this);
  m_ZoomIn.SubclassDlgItem(IDC_MV_ZOOM_IN, this);
  m_AtomsSmaller.SubclassDlgItem(IDC_MV_ATOMS_SMALLER, this);
  m_AtomsLarger.SubclassDlgItem(IDC_MV_ATOMS_LARGER, this);
  m_Print.SubclassDlgItem(IDC_MV_PRINT, this);
  m_Copy.SubclassDlgItem(IDC_MV_COPY, this);
  m_Panel.SubclassDlgItem(IDC_MV_PANEL, this);
}

void Cwm_MOLVIEWBaseDlg::StyleControls() {
  SetBackgroundBrush(0xFFFFFF);  // the drawing area
  ArialBold(m_Files);
  StyleStandardBold(m_Text);
  for (CUserButton* b : {&m_Statistics, &m_FileInfo, &m_SizeGroup, &m_MoleculeGroup, &m_AtomGroup, &m_ZoomOut,
                         &m_ZoomIn, &m_AtomsSmaller, &m_AtomsLarger})
    StyleStandardBold(*b);
  StyleStandardBold(m_Panel);
  m_Print.SetStateImages("TBPRINT", "", "", "", 1, 1);
  m_Copy.SetStateImages("CPYMCUL", "", "", "", 1, 1);
}

// Print and Copy share one routine, told apart by the mode 1 or 0.
Cwm_MOLVIEWDlg::Cwm_MOLVIEWDlg(const char* name, VWindow* parent) : Cwm_MOLVIEWBaseDlg(name, parent) {
  MapNotification(IDC_MV_FILES, NOTIFY_DBLCLK, &Cwm_MOLVIEWDlg::OpenListedMolecule);
  MapCommand(IDC_MV_STATISTICS, &Cwm_MOLVIEWDlg::ShowStatistics);
  MapCommand(IDC_MV_FILE_INFO, &Cwm_MOLVIEWDlg::ShowFileInfo);
  MapCommand(IDC_MV_ZOOM_IN, &Cwm_MOLVIEWDlg::ZoomInPressed);
  MapCommand(IDC_MV_ZOOM_OUT, &Cwm_MOLVIEWDlg::ZoomOutPressed);
  MapCommand(IDC_MV_ATOMS_LARGER, &Cwm_MOLVIEWDlg::AtomsLargerPressed);
  MapCommand(IDC_MV_ATOMS_SMALLER, &Cwm_MOLVIEWDlg::AtomsSmallerPressed);
  MapHandler(IDC_MV_PRINT, NOTIFY_CLICKED, [this] { MolViewPrintOrCopy(1); });
  MapHandler(IDC_MV_COPY, NOTIFY_CLICKED, [this] { MolViewPrintOrCopy(0); });
}

int Cwm_MOLVIEWDlg::UserInit() {
  const MoleculeFiles files = ListMoleculeFiles(kListRowLimit);
  m_Files.AddStrings(files.names);
  // Earlier file data is cleared, but g_MolView is not, so atom size and rotation step carry over
  // from an earlier opening of the window.
  g_Molecule.baseTitle.clear();
  g_Molecule.title.clear();
  g_Molecule.info.clear();
  g_Molecule.summary.clear();
  g_Molecule.atoms.clear();
  g_Molecule.newFile = false;
  LoadAtomStyles();
  if (g_LanguageCode == kLanguageNorwegian) {
    g_Molecule.baseTitle = "3-D MOLEKYLFRAMVISER";
  } else {
    g_Molecule.baseTitle = "VALDRO Studio - MOLECULAR 3-D VIEWER";
    for (const EnglishText& t : kEnglishTexts) SetDlgItemText(t.id, t.text);
  }
  SetWindowText(g_Molecule.baseTitle);
  // The radio choice follows the saved setting that ShowStatistics and ShowFileInfo write.
  CheckRadioButton(IDC_MV_STATISTICS, IDC_MV_FILE_INFO,
                   g_MolViewShowFileInfo != 0 ? IDC_MV_FILE_INFO : IDC_MV_STATISTICS);
  m_Text.SetWindowText("");
  bool cutSaid = false;  // the list is filled once a window
  SayListCut(this, kFolder, files.count, g_LanguageCode != kLanguageNorwegian,
             EditionCaption(g_LanguageCode != kLanguageNorwegian), cutSaid);
  return 1;
}

void Cwm_MOLVIEWDlg::OpenListedMolecule() {
  const int sel = m_Files.GetCurSel();
  if (sel < 0) return;  // nothing chosen: nothing to read
  ReadPdbFile(kFolder + m_Files.GetText(sel), g_Molecule.baseTitle);
}

void Cwm_MOLVIEWDlg::ShowNewFile() {
  SetWindowText(g_Molecule.title);
  // Cleared before any message box, so a paint that arrives while a box is open does not show the
  // same messages again.
  g_Molecule.newFile = false;
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  const std::string caption = EditionCaption(!norwegian);
  const std::string count = std::to_string(g_Molecule.skippedAtomRecords);
  const std::string skipped =
      g_Molecule.skippedAtomRecords == 0 ? std::string()
      : norwegian ? count + " atomlinje(r) ble hoppet over: koordinatene er ikke endelige tall."
                  : count + " atom line(s) skipped: their coordinates are not finite numbers.";
  // With nothing to draw, one warning (with the skipped count, if any) is shown and the too-many
  // check is not reached.
  if (g_Molecule.atoms.empty()) {
    std::string text = norwegian
                           ? "INGEN ATOMER \xC5 VISE\n\nFilen har ingen lesbare atomer (ingen ATOM- eller "
                             "HETATM-linje med tre endelige koordinater)."
                           : "NO ATOMS TO SHOW\n\nThe file holds no readable atoms (no ATOM or HETATM line "
                             "with three finite coordinates).";
    if (!skipped.empty()) text += "\n\n" + skipped;
    ShowMessageBox(this, text, caption, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!skipped.empty())
    ShowMessageBox(this, (norwegian ? "ATOMER HOPPET OVER\n\n" : "ATOMS SKIPPED\n\n") + skipped, caption,
                   MB_OK | MB_ICONWARNING);
  // Only when atoms were left out (a file of exactly 6007 or 6008 atoms is
  // shown whole).
  if (g_Molecule.atomRecordCount > static_cast<int>(g_Molecule.atoms.size())) {
    if (g_LanguageCode == kLanguageNorwegian) {
      ShowMessageBox(this,
                     "Molekylet vil bli framvist ufullstendig p.g.a. at den\n\n\xF8vre grensen for antall "
                     "atomer har blitt overskredet !",
                     EditionCaption(false), MB_OK);
    } else {
      ShowMessageBox(this,
                     "Too many atoms in molecule.\n\nMany of the atoms in the molecule will not be viewed!",
                     EditionCaption(true), MB_OK);
    }
  }
}

void Cwm_MOLVIEWDlg::OnPaint(VDC& dc, const VRect& update) {
  // New-file messages come before any rotation or drawing.
  if (g_Molecule.newFile) ShowNewFile();
  if (!g_MolView.skipRotation && g_MolView.active && g_MolView.buttonDown)
    RotateMolecule(g_Molecule, g_MolView.a1, g_MolView.a2);
  // Reset on every paint, so only the paint right after a size change is spared the rotation.
  g_MolView.skipRotation = false;
  DrawMoleculeDiscs(dc, 1);
  dc.SelectPen(PS_SOLID, 1, 0x000000);
  // Frames the bottom and right edges of the drawing area.
  dc.MoveTo(0, kMolViewHeight);
  dc.LineTo(kMolViewWidth, kMolViewHeight);
  dc.LineTo(kMolViewWidth, 0);
  CSimModalDlg::OnPaint(dc, update);
}

void Cwm_MOLVIEWDlg::OnActivate(int state) {
  g_MolView.active = state != WA_INACTIVE;
  CSimModalDlg::OnActivate(state);
}

void Cwm_MOLVIEWDlg::OnSetCursor() {
  if (g_Molecule.newFile) {
    m_Text.SetWindowText(g_MolViewShowFileInfo == 0 ? g_Molecule.summary : g_Molecule.info);
    InvalidateDrawingArea();
  }
  CSimModalDlg::OnSetCursor();
}

void Cwm_MOLVIEWDlg::OnLButtonDown(unsigned, int x, int y) {
  // The button counts as down even in an inactive window, but a drag starts only in an active one.
  g_MolView.buttonDown = true;
  if (!g_MolView.active) return;
  g_MolView.dragging = true;
  g_MolView.lastX = g_MolView.pressX = x;
  g_MolView.lastY = g_MolView.pressY = y;
}

void Cwm_MOLVIEWDlg::OnMouseMove(unsigned flags, int x, int y) {
  MolViewState& v = g_MolView;
  if (!(flags & MK_LBUTTON) || (x == v.lastX && y == v.lastY) || !v.active || !v.dragging) return;
  // Moving from x = 100 to 90 with step 0.02 gives a1 = 0.2 radians; the paint then applies it.
  v.a1 = static_cast<float>(v.lastX - x) * v.rotationStep;
  v.a2 = static_cast<float>(v.lastY - y) * v.rotationStep;
  v.lastX = x;
  v.lastY = y;
  // Leaving to the right of the drawing area ends the drag, after this last turn.
  if (x >= kMolViewWidth) v.dragging = false;
  InvalidateDrawingArea();
}

void Cwm_MOLVIEWDlg::OnLButtonUp(unsigned, int x, int y) {
  g_MolView.buttonDown = false;
  // Only in point mode, and only when released away from the press point: the repaint draws full
  // discs, and since buttonDown is now false it does not turn the molecule.
  if (g_MolViewRotateAsPoints == 1 && g_MolView.active && (x != g_MolView.pressX || y != g_MolView.pressY)) {
    g_MolView.dragging = false;
    InvalidateDrawingArea();
  }
}

void Cwm_MOLVIEWDlg::ShowStatistics() {
  g_MolViewShowFileInfo = 0;
  m_Text.SetWindowText(g_Molecule.summary);
}

void Cwm_MOLVIEWDlg::ShowFileInfo() {
  g_MolViewShowFileInfo = 1;
  m_Text.SetWindowText(g_Molecule.info);
}

// Makes the repaint redraw at the new size without applying the last turn again.
void Cwm_MOLVIEWDlg::SizeChanged() {
  g_MolView.skipRotation = true;
  InvalidateDrawingArea();
}

void Cwm_MOLVIEWDlg::ZoomInPressed() {
  // The answer is ignored, so the area is repainted even when the value did not change.
  ZoomIn(g_MolView);
  SizeChanged();
}

void Cwm_MOLVIEWDlg::ZoomOutPressed() {
  ZoomOut(g_MolView);
  SizeChanged();
}

void Cwm_MOLVIEWDlg::AtomsLargerPressed() {
  AtomsLarger(g_MolView);
  SizeChanged();
}

void Cwm_MOLVIEWDlg::AtomsSmallerPressed() {
  AtomsSmaller(g_MolView);
  SizeChanged();
}

void Cwm_MOLVIEWDlg::InvalidateDrawingArea() { InvalidateRect(kDrawingArea); }

void Cwm_MOLVIEWDlg::MolViewPrintOrCopy(int printMode) {
  // The export factor is truncated to an int; at 2, the picture is 1920 by 1368 pixels.
  const int scale = static_cast<int>(PlotExportScale(2.0, 3.0));
  PlotExport job;
  job.owner = this;
  // Points at this call's parameter, which lives only until RunPlotExport returns.
  job.printMode = &printMode;
  job.size = {(kMolViewWidth - 1) * scale, (kMolViewHeight - 1) * scale};
  job.texts.copyTextEn = "Copy to Clipboard?";
  job.prepare = [this](ExportSavedValues&) {
    // A file read but not yet shown has its warnings shown before it is rendered.
    if (g_Molecule.newFile) ShowNewFile();
  };
  job.draw = [scale](VDC& dc) { DrawMoleculeDiscs(dc, scale); };
  RunPlotExport(job);
}
