// The record files with the editor's operations: any file content, any
// selection, every operation, record and line files. Whatever the file holds,
// an operation that writes changes only the record it is about; one that does
// not write leaves the file byte for byte.
// fuzz-seeds: dats/datfiles/atomdata/*.dat tests/shell/fixtures/*.dat
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "fuzz/fuzzcheck.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"

namespace {

// Made once per process and reused by every run, with the data root pointed at it on each run.
std::string g_Folder;

// The view's fields: key, comment and number (no window, so any ids).
inline constexpr ControlId KEY{1}, COMMENT{2}, NUMBER{3};

// Stands in for the window, keeping the list, the selection and the field texts in memory; every
// message is answered with RECORD_IDOK, so any confirmation goes ahead.
struct View : RecordListView {
  std::vector<std::string> list;
  int sel = -1;
  std::map<ControlId, std::string> fields;
  void SetListEntries(const std::vector<std::string>& keys) override { list = keys; }
  void SelectListEntry(int index) override { sel = index; }
  int ListSelection() override { return sel; }
  std::string FieldText(ControlId id) override { return fields[id]; }
  void SetFieldText(ControlId id, const std::string& text) override { fields[id] = text; }
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return RECORD_IDOK; }
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of a file as the editor sees them: records or lines.
std::vector<std::vector<std::string>> Entries(const std::string& path, bool lineFile) {
  std::vector<std::string> lines;
  ReadLines(path, lines);
  std::vector<std::vector<std::string>> entries;
  if (lineFile) {
    for (const std::string& line : lines) entries.push_back({line});
    return entries;
  }
  RecordFile file;
  file.SetLines(lines);
  for (size_t k = 0; k < file.RecordCount(); ++k) entries.push_back(file.Fields(k));
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_Folder.empty()) {
    g_Folder = FuzzScratchFolder("valdro_fuzz_records_", "dats/datfiles/atomdata");
  }
  // config.dataPath below is relative to this root, so the editor works on the file written just
  // after.
  SetDataRoot(g_Folder);
  if (size < 2) return 0;
  const uint8_t control = data[0], pick = data[1];
  const std::string path = g_Folder + "/dats/datfiles/atomdata/list.dat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 2, static_cast<std::streamsize>(size - 2));
  }
  const bool lineFile = control & 1;
  RecordEditorConfig config;
  config.dataPath = "dats\\datfiles\\atomdata\\list.dat";
  config.lineFile = lineFile;
  // A record file has four fields, the third with an empty spec, so the added record has four
  // texts with an empty third.
  config.fields = lineFile ? std::vector<RecordFieldSpec>{{KEY, 251}}
                           : std::vector<RecordFieldSpec>{{KEY, 30}, {COMMENT, 40}, {}, {NUMBER, 10}};
  config.keyControl = KEY;
  const std::vector<std::string> added =
      lineFile ? std::vector<std::string>{"C+O2>CO2"} : std::vector<std::string>{"CO2(g)", "c", "", "1"};

  // Both are taken before the editor loads, so the checks compare against the file as written and
  // not against the editor's reading of it.
  const std::string before = Slurp(path);
  const auto entries = Entries(path, lineFile);
  View view;
  RecordListEditor editor(config, view);
  editor.Load();
  const int count = static_cast<int>(editor.Keys().size());
  FuzzCheck(count == static_cast<int>(entries.size()), "one list entry per record");
  // Gives -1 (no selection) up to count-1: with count 3, pick 7 gives 7 % 4 - 1 = 2 and pick 4
  // gives -1; an empty list always has no selection.
  view.sel = count ? static_cast<int>(pick % (count + 1)) - 1 : -1;
  const int sel = view.sel;
  std::vector<std::string> fetched;
  editor.FetchSelected(fetched);
  // Set after FetchSelected, so the operation uses the added record's texts and not the fetched
  // ones.
  view.fields = {{KEY, added[0]}, {COMMENT, "c"}, {NUMBER, "1"}};
  // Bits 1 and 2 of the first byte choose one of the four operations.
  const auto op = static_cast<RecordOperation>((control >> 1) & 3);
  const RecordEditResult result = editor.Run(op);

  if (result != RecordEditResult::Written) {
    FuzzCheck(Slurp(path) == before, "a refused edit leaves the file byte for byte");
    return 0;
  }
  FuzzCheck(sel >= 0 || count == 0, "only an empty list is written without a selection");
  std::vector<std::vector<std::string>> expected = entries;
  // Falls back to 0 only when there is no selection, which the check above allows for an empty
  // list alone.
  const size_t at = sel < 0 ? 0 : static_cast<size_t>(sel);
  switch (op) {
    case RecordOperation::Before: expected.insert(expected.begin() + at, added); break;
    // With no selection the record goes first, the only place in an empty list.
    case RecordOperation::After: expected.insert(expected.begin() + (sel < 0 ? 0 : at + 1), added); break;
    case RecordOperation::Replace:
      // Replacing in an empty list adds the record as its only entry.
      if (count)
        expected[at] = added;
      else
        expected.push_back(added);
      break;
    case RecordOperation::Delete: expected.erase(expected.begin() + at); break;
  }
  // The file is read back from disk and compared whole, so any change outside the edited record
  // fails.
  FuzzCheck(Entries(path, lineFile) == expected, "only the edited record changed");
  FuzzCheck(editor.Keys().size() == expected.size(), "the list follows the file");
  return 0;
}
