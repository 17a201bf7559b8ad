// The saved experiments of a plot window (the binary and the ternary plot):
// a list box of experiment names over a record file, a name edit, and the
// buttons Before, After and Replace, which store the whole plot under the
// typed name, and Delete, which removes the selected experiment; a double
// click loads one. It is the shared record-list editor
// (shell/recordeditor.h); a plot gives its control ids, its two files and
// the record's lines, and loads a record itself:
//
//   PlotExperimentList experiments_{*this, m_Experiments, ExperimentLayout(),
//                                   [this] { return ExperimentRecordLines(); }};
//   constructor:   experiments_.MapHandlers([this] { LoadRecord(); });
//   UserInit:      experiments_.Load();
//   LoadRecord:    if (experiments_.FetchSelected(lines)) { apply lines; MarkWorkSaved(); }
//
// After FILE CHANGED the experiment on show is loaded again as the file now
// holds it, with the lines the user changed since it was shown (the record
// lines that differ) in their places, so that a retry keeps both; of the
// option line only the options the user changed are the user's.
//
// A save marks the work on show as saved. Deleting the experiment on show
// (the one last loaded or saved) takes its stored copy away, so from then
// on the work counts as unsaved (CSimDialog::MarkWorkUnsaved); deleting
// another one leaves the work as saved or unsaved as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/recordeditor.h"
#include "shell/recordview.h"

// What tells one plot's experiment list from another's.
struct PlotExperimentLayout {
  ControlId list, name, before, after, replace, remove;
  // The system names of the files of either face.
  const char* englishFile;
  const char* norwegianFile;
  size_t nameMax;                                // characters of the name read
  RecordCaption caption = RecordCaption::Plain;  // of the list's boxes
  // The record's line (line 1 is the name) that holds one option a
  // character, merged character by character after FILE CHANGED; 0: none.
  size_t optionLine = 0;
};

class PlotExperimentList {
 public:
  // recordLines: the record of the work on show (lines after the marker,
  // the name first), read when a save has passed its checks.
  PlotExperimentList(CSimDialog& dialog, CSimListBox& list, const PlotExperimentLayout& layout,
                     std::function<std::vector<std::string>()> recordLines);

  // Binds the four buttons, and the list's double click to load.
  void MapHandlers(std::function<void()> load);
  // Fills the list from the face's file.
  void Load() { editor_.Load(); }
  // Before, After, Replace or Delete, with what it means for the work on show.
  RecordEditResult Run(RecordOperation op);
  // The selected experiment's lines, read afresh from the file; false and
  // no lines when none is selected or found. It is then the experiment on
  // show.
  bool FetchSelected(std::vector<std::string>& lines);

 private:
  static RecordEditorConfig Config(const PlotExperimentLayout& layout,
                                   std::function<std::vector<std::string>()> recordLines);

  CSimDialog& dialog_;
  CSimListBox& list_;
  PlotExperimentLayout layout_;
  DialogRecordListView view_;
  RecordListEditor editor_;
  std::string onShow_;  // the name of the experiment on show, "" for none
};
