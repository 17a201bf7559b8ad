/*
 * Wraps the shared record-list editor for one plot's experiment list and keeps onShow_, the name
 * of the stored experiment that matches the work on show. A save or a fetch sets onShow_, and
 * deleting that experiment clears it. Run forwards a button's operation to the editor and then
 * sets the dialog's saved or unsaved state from the result.
 */
#include "plots/plotexperiments.h"

#include <utility>

#include "core/elements.h"

PlotExperimentList::PlotExperimentList(CSimDialog& dialog, CSimListBox& list,
                                       const PlotExperimentLayout& layout,
                                       std::function<std::vector<std::string>()> recordLines)
    : dialog_(dialog),
      list_(list),
      layout_(layout),
      view_(dialog, list),
      editor_(Config(layout, std::move(recordLines)), view_) {}

RecordEditorConfig PlotExperimentList::Config(const PlotExperimentLayout& layout,
                                              std::function<std::vector<std::string>()> recordLines) {
  RecordEditorConfig c =
      MakeRecordEditorConfig(g_LanguageCode == kLanguageNorwegian ? layout.norwegianFile : layout.englishFile,
                             RecordNoun::Name, layout.caption);
  c.keyField = 1;
  c.keyControl = layout.name;
  c.keyReadLength = layout.nameMax;
  c.keyComparison = KeyComparison::IgnoreCase;
  c.recordLines = std::move(recordLines);
  if (layout.optionLine > 0) c.optionLines = {layout.optionLine - 1};
  return c;
}

void PlotExperimentList::MapHandlers(std::function<void()> load) {
  const std::pair<ControlId, RecordOperation> buttons[] = {{layout_.before, RecordOperation::Before},
                                                           {layout_.after, RecordOperation::After},
                                                           {layout_.replace, RecordOperation::Replace},
                                                           {layout_.remove, RecordOperation::Delete}};
  for (const auto& [id, op] : buttons) {
    // Before C++20 a lambda cannot capture a structured binding, so op is copied into a plain
    // local first.
    const RecordOperation operation = op;
    dialog_.MapHandler(id, NOTIFY_CLICKED, [this, operation] { Run(operation); });
  }
  dialog_.MapHandler(layout_.list, NOTIFY_DBLCLK, [this, load = std::move(load)] {
    load();
    editor_.RecordLinesShown();
  });
}

RecordEditResult PlotExperimentList::Run(RecordOperation op) {
  const std::vector<std::string>& keys = editor_.Keys();
  const int sel = list_.GetCurSel();
  // Read before the editor runs, because a Delete changes the keys and the selection, and the
  // check below needs the name that was selected.
  const std::string selected = sel >= 0 && static_cast<size_t>(sel) < keys.size() ? keys[sel] : "";
  const bool unsaved = dialog_.HasUnsavedWork();
  const RecordEditResult result = editor_.Run(op);
  // FILE CHANGED shows the experiment again as it now stands, with what the
  // user changed kept: that is still not saved, whatever the load says.
  if (result == RecordEditResult::Reloaded && unsaved) dialog_.MarkWorkUnsaved();
  if (result != RecordEditResult::Written) return result;
  if (op != RecordOperation::Delete) {
    onShow_ = editor_.Selection() >= 0 ? editor_.Keys()[editor_.Selection()] : "";
    dialog_.MarkWorkSaved();
  } else if (!onShow_.empty() && selected == onShow_) {
    // That was the stored copy of the work on show.
    onShow_.clear();
    dialog_.MarkWorkUnsaved();
  }
  return result;
}

bool PlotExperimentList::FetchSelected(std::vector<std::string>& lines) {
  if (editor_.FetchSelected(lines) < 0) return false;
  // The record's first line is its key (key field 1, the name), so it names the experiment on
  // show.
  onShow_ = lines.empty() ? "" : lines[0];
  return true;
}
