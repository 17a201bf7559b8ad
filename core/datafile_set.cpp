// The write of a set of files that belong together: its backups, scratch
// files and trace made, then the set taken forward (or back, see
// datafile_setend.cpp), and what it says of each file it replaced.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace fs = std::filesystem;
using namespace datafile;

namespace {

// Whether the backups of a set in the folder are copies, never second links:
// in a folder with the sticky bit that is not the user's, only the file's
// owner, the folder's owner and root may remove an entry, so a link to a
// classmate's file there would outlive a refused set; and no look at the
// name before the link is made tells whose file it will link, since the
// folder's owner may exchange the name meanwhile.
bool BackUpsAreCopies(int folder) {
  const uid_t user = ::geteuid();
  struct stat dir;
  return user != 0 && ::fstat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && dir.st_uid != user;
}

// Keeps a copy of a file's earlier content under its backup name. Its
// bytes and its rights (the file's group, ACL and permission bits) are both
// taken from one opening of the file, which must still be the file the set
// began with: a name exchanged meanwhile never gives one file's content
// another's rights. The copy has its rights before any name gives it to
// anyone: it is made without a name (O_TMPFILE), given its rights, written
// and flushed, and only then linked under the backup's name (where the disk
// makes no file without a name, it is made under that name, private to the
// user, and given its rights before a byte is written). So wherever someone
// exchanges it (into the page's name among them), it is the earlier page
// with the page's rights, never one shut to the class. The copy is known by
// what was made (kept, from its descriptor, held as keptHeld), never by what
// its name holds later: where others may rename the user's files, a
// classmate may put a file of theirs under the backup's name the moment it
// appears.
bool CopyToBackUp(int folder, SetFile& file, WriteFailure& failure) {
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  const OpenFile old(OpenRegularFileAt(folder, file.target, status, why, nullptr));
  if (old.fd >= 0 && !(IdOfOpen(old.fd) == file.before))
    return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
  if (old.fd < 0 && status == ReadStatus::Missing)
    return failure.Fail(FileFailure::Changed, file.shown + " was removed by another program");
  std::string bytes;
  if (old.fd < 0 || ReadOpenFile(old.fd, bytes, why) != ReadStatus::Read)
    return failure.Fail(why, "cannot read " + file.shown);
  int error = RightsOf(old.fd, file);
  if (error) return failure.FailErrno(error, "cannot keep the earlier " + file.shown);
  auto copy = std::make_shared<OpenFile>();
  // Without a name first; linked once whole, with its rights.
  copy->fd = g_FileSystemCalls.openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (copy->fd >= 0) {
    error = GiveRights(copy->fd, file);
    if (!error) error = WriteAndFlush(copy->fd, bytes, true);
    const std::string self = "/proc/self/fd/" + std::to_string(copy->fd);
    if (!error &&
        g_FileSystemCalls.linkat(AT_FDCWD, self.c_str(), folder, file.backup.c_str(), AT_SYMLINK_FOLLOW) != 0)
      error = ErrnoOr(EIO);
    if (error == EEXIST) {
      file.backup.clear();  // someone else's entry: not the set's to remove
      return failure.FailErrno(error, "cannot keep the earlier " + file.shown);
    }
    // The change time of a file no one moved since its last write is its
    // write time (UntouchedOwn): the link changed it, so the copy's write
    // time is set to that moment too.
    const struct timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    if (!error && ::futimens(copy->fd, now) != 0) error = ErrnoOr(EIO);
    if (error && NameHolds(folder, file.backup, copy->fd)) RemoveOwn(folder, file.backup, copy->fd);
    if (error) *copy = OpenFile();  // the named way below
  }
  if (copy->fd < 0) {
    error = CreateNewFile(folder, file.backup, copy->fd, true);
    if (!error) error = GiveRights(copy->fd, file);
    if (!error) error = WriteAndFlush(copy->fd, bytes, true);
    if (error) {
      // A copy made goes while held; an entry of that name it did not make is
      // someone else's.
      if (copy->fd >= 0) RemoveOwn(folder, file.backup, copy->fd);
      file.backup.clear();
      return failure.FailErrno(error, "cannot keep the earlier " + file.shown);
    }
  }
  file.kept = IdOfOpen(copy->fd);
  file.keptHeld = std::move(copy);
  return true;
}

// Keeps the earlier content of a file of a set under its backup name, where
// no one but the user may write it: a second link to the file the set began
// with where that is the user's own and neither its group nor others may
// write it, else a copy (so too where the disk has no links or the folder
// wants copies, BackUpsAreCopies).
//
// Another's file (where a rename may replace it: a folder without the
// sticky bit, or the user's own) is kept only as a second link: a set that
// goes back puts it back as itself, its owner's with its rights and
// whatever its owner wrote into it meanwhile, never as a copy that would be
// the user's. Where no link can be made (the system's protection of links
// refuses one to another's file the user may not read, or one with a set-id
// bit; a disk without links), the set is refused: nothing has changed.
// The backup's id (kept) is what the set made, taken as it was made; each
// use of the backup checks that its name still holds that (HoldsBackUp,
// MoveOwnBackUp).
bool BackUp(int folder, SetFile& file, WriteFailure& failure) {
  if (!BackUpsAreCopies(folder)) {
    const bool others = file.before.owner != ::geteuid();
    if (g_FileSystemCalls.linkat(folder, file.target.c_str(), folder, file.backup.c_str(), 0) == 0) {
      const FileId link = IdOf(folder, file.backup);
      const bool linked = link == file.before;
      if (linked && link.owner == file.before.owner && (others || (link.mode & (S_IWGRP | S_IWOTH)) == 0)) {
        file.kept = link;  // the file the set began with, as the link made it
        file.keptHeld = file.beforeHeld;
        return true;
      }
      // The link goes while it is a second name of what the page's name
      // holds, which loses nothing; a file someone put under its name stays
      // theirs.
      RemoveOwn(folder, file.backup,
                [&](const FileId& now) { return SameFile(now, IdOf(folder, file.target)); });
      // Someone put a file of theirs under the backup's name as the link was
      // made, and the page is as the set began with it: the name is taken,
      // as where they made it first, and the set starts again under others.
      if (!linked && IdOf(folder, file.target) == file.before) {
        file.backup.clear();
        return failure.FailErrno(EEXIST, "cannot keep the earlier " + file.shown);
      }
      if (!linked) return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
      if (others) return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
    } else if (errno == EEXIST) {
      file.backup.clear();  // someone else's entry: not the set's to remove
      return failure.FailErrno(EEXIST, "cannot keep the earlier " + file.shown);
    } else if (others) {
      const int error = errno;
      if (error == EPERM || error == EMLINK || error == EXDEV || error == EOPNOTSUPP)
        return failure.Fail(FileFailure::NotKept, "cannot keep the earlier " + file.shown +
                                                      ", another user's: no link to it can be made");
      return failure.FailErrno(error, "cannot keep the earlier " + file.shown);
    }
  }
  return CopyToBackUp(folder, file, failure);
}

// Stages a set in the folder (see WriteSet): makes its trace, lists in it
// every name the set will make, then writes every scratch file, keeps every
// backup and adds their ids to the trace, each scratch file's followed by
// the rights its file gets (RightsText). Each of those names carries a
// random part of its own, which no one but the user reads (in the private
// trace) before the name is made. On failure what it made goes, never an
// entry someone else made under one of its names, and false is returned;
// *traceSize is then the bytes of the trace.
bool StageSet(int folder, const std::vector<FileRef>& files, const std::vector<std::string>& names,
              const std::string& shownFolder, OpenFile& trace, std::string& traceName,
              std::vector<SetFile>& staged, off_t& traceSize, WriteFailure& failure) {
  trace = OpenFile();
  staged.assign(files.size(), SetFile());
  const int error = MakeTrace(folder, traceName, trace.fd);
  if (error) return failure.FailErrno(error, "cannot create a file in " + shownFolder);
  // Gives up the set: what it made goes, and the failure names the file it
  // concerns.
  auto drop = [&](const std::string& blamed) {
    if (!blamed.empty()) failure.Blame(blamed);
    DropSet(folder, staged, SetTrace{traceName, trace.fd, 0, {}});
    return false;
  };
  std::vector<std::string> lines = {std::to_string(files.size())};
  for (size_t i = 0; i < files.size(); ++i) {
    SetFile& file = staged[i];
    const std::string& name = names[i];
    file.target = name;
    // The file the set begins with, held (O_PATH: neither read nor written
    // through it) for its link count.
    file.beforeHeld = std::make_shared<OpenFile>(
        g_FileSystemCalls.openExisting(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    file.before = file.beforeHeld->fd >= 0 ? IdOfOpen(file.beforeHeld->fd) : IdOf(folder, name);
    file.scratch = SetFileName(name, RandomPart(), kScratchEnd);
    if (file.before.exists) file.backup = SetFileName(name, RandomPart(), kBackupEnd);
    lines.insert(lines.end(), {name, file.scratch, file.backup, IdText(file.before)});
  }
  const std::string listed = JoinLines(lines);
  if (const int written = WriteAll(trace.fd, listed)) {
    failure.FailErrno(written, "cannot write a file in " + shownFolder);
    return drop("");
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!StageFile(files[i], folder, staged[i], failure)) return drop(files[i].path);
  for (size_t i = 0; i < files.size(); ++i)
    if (!staged[i].backup.empty() && !BackUp(folder, staged[i], failure)) return drop(files[i].path);

  lines.clear();
  for (SetFile& file : staged) {
    file.ownInode = true;  // held open (lock) until the set is over
    file.rightsKnown = true;
    // The new file is the one the set wrote, whatever its name holds now:
    // where others may rename the user's files, a classmate may already
    // have put another file under it.
    file.after = IdOfOpen(file.lock->fd);
    lines.push_back(IdText(file.after) + " " + RightsText(file));
    lines.push_back(IdText(file.kept));
  }
  lines.push_back(kTraceEnd);
  const std::string ids = JoinLines(lines);
  if (const int written = WriteAndFlush(trace.fd, ids, true)) {
    failure.FailErrno(written, "cannot write a file in " + shownFolder);
    return drop("");
  }
  traceSize = static_cast<off_t>(listed.size() + ids.size());
  return true;
}

// Writes a set of files of one folder. Nothing is made before the set's
// trace, created private and locked: it lists first every name the set will
// make and what each file was when the set began, then, once every scratch
// file and backup stands, what each file becomes. Only then are the files
// renamed, so a set stopped at any point leaves nothing that its trace does
// not name. The trace's lines: the number of files; for each file its name,
// its scratch file's, its backup's ("" when there was no file) and the
// file's id (IdText); for each file the ids of its scratch file and backup;
// "end"; then, as the set goes, a note of each change of a file's rights
// in its place (NoteRights) and "back" once the set goes back.
bool WriteSet(const std::vector<FileRef>& files, WriteFailure& failure, FileSetOutcome& outcome) {
  const ForgetFolderReadsAtEnd forget;
  for (const FileRef& file : files)
    if (RefuseUnreadableSize(file, failure)) return false;
  // The set's folder is walked to once, before anything is read, made or
  // removed in it: every file then lies in the folder the walk holds,
  // however that folder is renamed or exchanged meanwhile. The files are
  // written only as files of their own.
  const fs::path folderPath = FolderOf(files[0].path);
  for (const FileRef& file : files)
    if (FolderOf(file.path) != folderPath)
      return failure.Fail(FileFailure::BadName, "the files of a set lie in different folders");
  OpenFile held;
  int error = 0;
  const FileFailure reached = LocateFolder(folderPath.string(), held, error);
  if (reached != FileFailure::None) return FailToReach(reached, error, files[0].path, failure);
  const int folder = held.fd;
  std::vector<std::string> names;
  for (const FileRef& file : files) {
    names.push_back(FileNameOf(file.path));
    struct stat link;
    if (names.back().empty()) return FailToReach(FileFailure::BadName, 0, file.path, failure);
    if (::fstatat(folder, names.back().c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      failure.Blame(file.path);
      return FailToReach(FileFailure::Link, 0, file.path, failure);
    }
  }
  const std::string shownFolder = folderPath.string();
  // A set that an earlier run left unfinished here is finished (or
  // dropped) first, so that nothing of it outlives this one. One whose
  // rename back failed again keeps a file's earlier content in its backup
  // while the file holds its new content: this set does not replace that
  // file, which would make the backup look like one whose file someone
  // else replaced.
  const auto inFolder = [&](const std::string& name) { return (folderPath / name).string(); };
  for (const HeldBack& earlier : FinishInterruptedWritesIn(folder))
    for (size_t i = 0; i < files.size(); ++i) {
      if (earlier.target != names[i]) continue;
      failure.Blame(files[i].path);
      outcome.keptNew.push_back(
          {files[i].path, inFolder(earlier.backup), true, FileSetOutcome::Kept::Now::NewContent});
      return failure.Fail(FileFailure::Unfinished,
                          "an earlier save of " + files[i].path + " could not be put back");
    }

  // A name of the set's that someone else made first (a classmate's
  // watcher that makes names beside the pages) costs a start under other
  // names, as a file written alone takes another name.
  OpenFile trace;
  std::string traceName;
  std::vector<SetFile> staged;
  off_t traceSize = 0;
  for (int attempt = 0;; ++attempt) {
    WriteFailure tried;
    if (StageSet(folder, files, names, shownFolder, trace, traceName, staged, traceSize, tried)) break;
    if (!tried.NameTaken() || attempt == 99) {
      failure = tried;
      return false;
    }
  }
  SyncFolder(folder);  // the trace and the scratch files are there before the first rename
  SetTrace setTrace{traceName, trace.fd, traceSize, {}};
  if (CompleteSet(folder, staged, setTrace, &failure)) return true;
  // A set reported as failed goes back, and its trace says so before
  // anything is put back; should that line not reach the disk, the scratch
  // files go first all the same, after which the set cannot go forward.
  std::vector<size_t> replaced;
  for (size_t i = 0; i < staged.size(); ++i)
    if (staged[i].renamed || HoldsNew(folder, staged[i])) replaced.push_back(i);
  RecordGoingBack(setTrace);
  EndSet(folder, staged, setTrace, false);
  // What each file it replaced holds now, and where its earlier content is.
  for (size_t i = 0; i < staged.size(); ++i) {
    const SetFile& file = staged[i];
    if (file.inSight.empty() && std::find(replaced.begin(), replaced.end(), i) == replaced.end()) continue;
    const FileId now = IdOf(folder, file.target);
    FileSetOutcome::Kept kept{files[i].path, "", false, FileSetOutcome::Kept::Now::NewContent};
    switch (HoldsOf(file, now)) {
      case Holds::Old: outcome.putBack.push_back(files[i].path); continue;
      case Holds::New: break;
      case Holds::Other:
        kept.now = now.exists ? FileSetOutcome::Kept::Now::Other : FileSetOutcome::Kept::Now::Nothing;
        break;
    }
    if (!file.inSight.empty()) {
      kept.earlier = inFolder(file.inSight);
    } else if (HoldsBackUp(folder, file)) {
      kept.earlier = inFolder(file.backup);
      kept.hidden = true;
    }
    // Where no file holds the earlier content (a classmate put a file of
    // theirs under the backup's name), the box says it is not kept; one the
    // set put back is kept, wherever someone moved it since.
    kept.earlierPutBack = file.putBack;
    kept.newLostAtPutBack = file.lostAtPutBack;
    // A backup someone moved to a name of theirs still has a name, and so
    // does the file the set began with where someone moved it (exchanged it
    // with the copy): the held files' link counts tell them from ones
    // removed or renamed over.
    const bool unnamed = kept.earlier.empty() && file.before.exists && !file.putBack;
    const auto named = [](const std::shared_ptr<OpenFile>& held) {
      return held && held->fd >= 0 && IdOfOpen(held->fd).links > 0;
    };
    kept.earlierMoved = unnamed && (named(file.keptHeld) || named(file.beforeHeld));
    kept.earlierLost = unnamed && !kept.earlierMoved;
    outcome.keptNew.push_back(kept);
  }
  return false;
}

}  // namespace

bool WriteFileSetAtomically(const std::vector<FileToWrite>& files, std::string* error, FileFailure* why,
                            std::string* failedPath, FileSetOutcome* outcome) {
  if (failedPath) failedPath->clear();
  if (outcome) *outcome = FileSetOutcome();
  std::vector<std::string> bytes;
  bytes.reserve(files.size());
  for (const FileToWrite& file : files) bytes.push_back(JoinLines(file.lines));
  std::vector<FileRef> refs;
  for (size_t i = 0; i < files.size(); ++i)
    refs.push_back({files[i].path, bytes[i], std::nullopt, LinkAtName::Refuse, true});
  if (refs.empty()) {
    if (why) *why = FileFailure::None;
    return true;
  }
  if (refs.size() == 1) {
    if (WriteOne(refs[0], error, why)) return true;
    if (failedPath) *failedPath = refs[0].path;
    return false;
  }
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  FileSetOutcome unasked;
  return WriteSet(refs, failure, outcome ? *outcome : unasked) || failure.Report(error, why, failedPath);
}

void FinishInterruptedWrites(const std::string& folder) {
  const ForgetFolderReadsAtEnd forget;
  OpenFile dir;
  int error = 0;
  if (LocateFolder(folder, dir, error) == FileFailure::None) FinishInterruptedWritesIn(dir.fd);
}
