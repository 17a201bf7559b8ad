#include "plots/plotexperiments.h"

#include <utility>

#include "core/elements.h"

PlotExperimentList::PlotExperimentList(CSimDialog& dialog, CSimListBox& list, const PlotExperimentSpec& spec,
                                       std::function<std::vector<std::string>()> recordLines)
    : dialog_(dialog),
      spec_(spec),
      view_(dialog, list),
      editor_(Config(spec, std::move(recordLines)), view_) {}

RecordEditorConfig PlotExperimentList::Config(const PlotExperimentSpec& spec,
                                              std::function<std::vector<std::string>()> recordLines) {
  RecordEditorConfig c;
  c.dataPath = g_LanguageCode == kLanguageNorwegian ? spec.norwegianFile : spec.englishFile;
  c.keyField = 1;
  c.keyControl = spec.name;
  c.keyReadLength = spec.nameMax;
  c.keyComparison = KeyComparison::IgnoreCase;
  c.captionEnglish = spec.captionEnglish;
  c.captionNorwegian = spec.captionNorwegian;
  c.duplicateEnglish = DuplicationWarningText(true, "element");
  c.duplicateNorwegian = DuplicationWarningText(false, "et navn");
  c.recordLines = std::move(recordLines);
  return c;
}

void PlotExperimentList::MapHandlers(std::function<void()> load) {
  const std::pair<int, RecordOperation> buttons[] = {{spec_.before, RecordOperation::Before},
                                                     {spec_.after, RecordOperation::After},
                                                     {spec_.replace, RecordOperation::Replace},
                                                     {spec_.remove, RecordOperation::Delete}};
  for (const auto& [id, op] : buttons) {
    const RecordOperation operation = op;
    dialog_.MapHandler(id, NOTIFY_CLICKED, [this, operation] { Run(operation); });
  }
  dialog_.MapHandler(spec_.list, NOTIFY_DBLCLK, std::move(load));
}

RecordEditResult PlotExperimentList::Run(RecordOperation op) {
  const RecordEditResult result = editor_.Run(op);
  // What a delete took from the file may be the only copy of the work on show.
  if (result == RecordEditResult::Written && op == RecordOperation::Delete)
    dialog_.MarkWorkUnsaved();
  else if (result == RecordEditResult::Written)
    dialog_.MarkWorkSaved();
  return result;
}
