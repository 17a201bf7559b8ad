// A set's way forward and back: what each file of a set holds now, taking
// a set on to its new files or putting its earlier ones back, and the
// finishing of a set that an earlier run left unfinished.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace datafile {

namespace {

// Whether file was made no later than when was last written, where the
// disk tells when a file was made: a later file given the same inode is not
// the file that was.
bool MadeNoLaterThan(const FileId& file, const FileId& when) {
  return !file.born || file.bornSeconds < when.seconds ||
         (file.bornSeconds == when.seconds && file.bornNanoseconds <= when.nanoseconds);
}

// Whether what a backup's name holds is the user's own file the set began
// with, of which the set made a copy, and which someone exchanged there
// (with the copy as it was made, say): the earlier content itself, put back
// as itself. (A backup that is a second link is that file already, and
// held to what it was.) Known by its inode,
// the user's, made no later than it was last written when the set began
// (where the disk tells when a file was made), never a later file given
// the same inode.
bool BeganWithUnderBackUp(const SetFile& file, const FileId& backup) {
  const FileId& before = file.before;
  return !SameFile(file.kept, before) && SameFile(backup, before) && backup.owner == ::geteuid() &&
         MadeNoLaterThan(backup, before);
}

// Whether a backup is as the set made it: exactly so; or, a second link to
// another's file, that very file whatever its owner wrote into it since; or
// the set's copy, whatever was written into it since: the copy has its
// page's rights from the moment it was made, so those who may write the
// page may write it, as they may the page it is put back as. A copy is
// known by its inode, the user's own, made no later than the set made it
// (where the disk tells when a file was made), never a later file given
// the same inode.
bool BackUpAsMade(const SetFile& file, const FileId& backup) {
  if (backup == file.kept || BeganWithUnderBackUp(file, backup)) return true;
  if (SameFile(file.kept, file.before)) return SameFile(backup, file.kept) && backup.owner != ::geteuid();
  return SameFile(backup, file.kept) && backup.owner == ::geteuid() && MadeNoLaterThan(backup, file.kept);
}

// Whether a backup is the very file the set made, whatever was written
// into it since: the inode it made, while that is the user's own (a copy)
// or the file the set began with (a second link). A file someone put under
// the backup's name is not.
bool BackUpIsTheSets(const SetFile& file, const FileId& backup) {
  return (SameFile(backup, file.kept) && (backup.owner == ::geteuid() || SameFile(file.kept, file.before))) ||
         BeganWithUnderBackUp(file, backup);
}

// How many times the put-back's exchange is made again where the two names
// are found as they were before it (another program exchanged them back,
// or exchanges them in a loop).
constexpr int kPutBackTries = 3;

// Renames the set's backup of a file to another name of the folder (to),
// only as the very backup the set made: held open and checked first (as
// made, or with asMade false the set's own file, BackUpIsTheSets). Where
// others may rename the user's files, a classmate may put a file of theirs
// under the backup's name at any moment, also right after that check (a
// watcher that acts as the set opens the backup), so the move is judged by
// what to holds after it: that very file, or nothing (someone moved it on
// or removed it right after: it was moved all the same); any other file is
// one the move carried, which goes back at once, and the backup is not used
// (EAGAIN). Over the file's own name (the put-back), where a rename that
// carried such a file would drop the page it replaced, the two names are
// exchanged where the disk can (ExchangeIn), and the exchange is judged by
// the identities it carried (PutBackCarried); the set's new file, then
// under the backup's name, goes only while that name holds it. A disk that
// cannot exchange names gets the rename, and a file it carried over the new
// file has dropped that (lostAtPutBack). rights (when given) are given to
// the backup before it moves: it is the page from the moment it is under
// the page's name, whoever then moves it. held (when given) keeps the
// backup open. Returns 0 or the errno.
int MoveOwnBackUp(int folder, SetFile& file, const std::string& to, bool asMade, OpenFile* held,
                  const StagedFile* rights = nullptr) {
  OpenFile kept(OpenForRights(folder, file.backup));
  if (kept.fd < 0) return ErrnoOr(EIO);
  const FileId id = IdOfOpen(kept.fd);
  if (asMade ? !BackUpAsMade(file, id) : !BackUpIsTheSets(file, id)) return EAGAIN;
  if (rights) {
    if (const int error = GiveRights(kept.fd, *rights)) return error;
  }
  const auto tookIt = [&] { return NameHolds(folder, to, kept.fd) || !IdOf(folder, to).exists; };
  const bool overTheFile = to == file.target;
  if (overTheFile && ExchangeIn(folder, file.backup, to) == 0) {
    for (int tries = 1;; ++tries) {
      // What the page's name holds now: the backup (or nothing, someone
      // moved it on right after), and the set's new file under the backup's
      // name goes; or the names as they were (exchanged back), and the
      // exchange is made again.
      const FileId now = IdOf(folder, to);
      if (!now.exists || SameFile(now, id)) {
        RemoveOwn(folder, file.backup, [&](const FileId& at) { return HoldsOf(file, at) == Holds::New; });
        break;
      }
      const FileId backup = IdOf(folder, file.backup);
      if (HoldsOf(file, now) == Holds::New && SameFile(backup, id)) {
        if (tries < kPutBackTries && ExchangeIn(folder, file.backup, to) == 0) continue;
        return EAGAIN;
      }
      // Another's file in the page's name: the exchange brought it from the
      // backup's name, where someone put it after the check. Where the set's
      // new file is under the backup's name, the names are exchanged back;
      // where someone took that away too, their file goes out of the page's
      // name to a hidden name of its own, so that it never stands there by
      // the set's step.
      if (HoldsOf(file, backup) == Holds::New) {
        ExchangeIn(folder, file.backup, to);
      } else {
        for (int attempt = 0; attempt < 100; ++attempt)
          if (MoveOutOf(folder, to, SetFileName(to, RandomPart(), kBackupEnd)) == 0 || errno != EEXIST) break;
      }
      return EAGAIN;
    }
  } else {
    if (overTheFile && errno != EINVAL && errno != ENOSYS) return ErrnoOr(EIO);
    if (RenameIn(folder, file.backup, to) != 0) return ErrnoOr(EIO);
    if (!tookIt()) {
      file.lostAtPutBack = overTheFile;
      RenameIn(folder, to, file.backup);
      return EAGAIN;
    }
  }
  if (held) *held = std::move(kept);
  return 0;
}

// Whether the scratch file an earlier run left of a file of a set may take
// its file's place: it is as the set made it, and no one but the user can
// have opened it (a writer killed as a scratch file of its kind got wider
// rights may have let a classmate open it and keep the descriptor, which
// would then reach the page whatever rights its owner gives it).
bool ScratchMayGoForward(const FileId& scratch, const SetFile& file) {
  return scratch == file.after && PrivateToUser(scratch);
}

// Takes up the scratch file an earlier run left of a file of a set, to take
// the set forward: holds it open, while it is as made and private to the
// user, and reads the rights its file is to get, the file's the set began
// with (or a new file's).
bool TakeUpScratch(int folder, SetFile& file) {
  auto held = std::make_shared<OpenFile>(OpenForRights(folder, file.scratch));
  if (held->fd < 0 || !ScratchMayGoForward(IdOfOpen(held->fd), file)) return false;
  file.lock = held;
  if (file.before.exists) return ReadRights(folder, file) == 0;
  return NewFileRights(folder, file) == 0;
}

// Renames a scratch file of a set over its file, and only then gives it the
// file's rights, through its open descriptor: until it is the page no one
// but the user may open it, so neither a refused rename nor a kill leaves a
// scratch file someone else may hold open. Returns 0 or the errno; a file
// whose rights could not all be given is in place, open to no one wider
// than its page was, and the set goes back. The trace notes the rename and
// each right given (NoteRights), for the next look should a kill come
// between.
//
// The rename puts the file in place only when the file's name then holds
// the very file the set wrote (the descriptor's disk and inode); else the
// set goes back (ESTALE). Where others may rename the user's files, a
// classmate may have put another file under the scratch file's name just
// before: a second link to the file itself (the rename then does nothing)
// or to another one, or a file of their own, which the rename put in the
// file's place. What the rename put there goes back under the scratch
// file's name, so that the set finds the name emptied (Emptied) and puts
// the earlier file back into it.
int RenameThenGiveRights(int folder, SetFile& file, SetTrace& trace) {
  if (RenameIn(folder, file.scratch, file.target) != 0) return ErrnoOr(EIO);
  const int fd = file.lock->fd;
  const FileId now = IdOf(folder, file.target);
  if (!SameFile(now, IdOfOpen(fd))) {
    file.renamed = !SameFile(now, file.before);
    // Only what is not the set's own goes out: the set's backup of the
    // file (someone exchanged the new file with it right after the rename)
    // is the earlier page back in its place, and stays.
    if (file.renamed && now.exists && !SameFile(now, file.kept)) MoveOutOf(folder, file.target, file.scratch);
    return ESTALE;
  }
  file.renamed = true;
  NoteRights(trace, IdOfOpen(fd));
  return GiveRights(fd, file, [&] { NoteRights(trace, IdOfOpen(fd)); });
}

// Whether now, on the inode of the set's new file, is still that file and
// no later one the inode was given to (the new file removed meanwhile): it
// is the user's own and, where the disk tells when it was made, was made
// before the set wrote it.
bool StillTheSetsFile(const SetFile& file, const FileId& now) {
  return SameFile(now, file.after) && now.owner == ::geteuid() && MadeNoLaterThan(now, file.after);
}

// Whether now is the file the set's backup kept, put back in its place,
// whatever was written into it since (a classmate may set its time or write
// into it once it is the page again): the backup's very inode, while that
// is the file the set began with (a second link to it) or the user's own (a
// copy, which stays the user's; an inode given to someone else's file after
// the copy was removed is theirs).
bool PutBackAsItself(const SetFile& file, const FileId& now) {
  return SameFile(now, file.kept) && (SameFile(file.kept, file.before) || now.owner == ::geteuid());
}

// Whether what a scratch file's name holds now is the set's scratch file:
// the one the set holds open, else the one its trace tells of (as made, or
// the set's file on that inode, StillTheSetsFile). What a writer killed
// before its trace told that made is known as a file of the user's that
// no one moved there (UntouchedOwn).
bool ScratchIsTheSets(const SetFile& file, const FileId& now) {
  if (file.lock) return SameFile(now, IdOfOpen(file.lock->fd));
  if (file.after.exists) return now == file.after || StillTheSetsFile(file, now);
  return UntouchedOwn(now);
}

// Whether what a backup's name holds now is the set's backup, as the trace
// tells of it (BackUpIsTheSets); where it does not, a copy no one moved
// there (UntouchedOwn) or a second name of the file the set began with
// while that has another, which loses nothing.
bool BackUpToRemove(const SetFile& file, const FileId& now) {
  if (file.kept.exists) return BackUpIsTheSets(file, now);
  return UntouchedOwn(now) || (SameFile(now, file.before) && now.links > 1);
}

// Removes the scratch file and the backup of a file of a set, each only
// while its name holds what the set made: a file a classmate renamed over
// one of them stays theirs.
void RemoveScratch(int folder, const SetFile& file) {
  RemoveOwn(folder, file.scratch, [&](const FileId& now) { return ScratchIsTheSets(file, now); });
}

void RemoveBackUp(int folder, const SetFile& file) {
  RemoveOwn(folder, file.backup, [&](const FileId& now) { return BackUpToRemove(file, now); });
}

// Whether the set's backup (now, what the backup's name holds) is one the
// set no longer needs as it goes back. It is judged on that very file,
// never on a look at the page's name that found the earlier page there
// (someone may exchange the page's name and the backup's between two
// looks, so the page's name held the backup a moment ago): a second link to
// the file the set began with while that has another name, or a copy
// while the file it copied still has a name (the set never replaced it),
// as its held descriptor tells. Beside those, a backup goes where another's
// file replaced its page (what they wrote stays). A later look holds no
// descriptor; it asks the page's name whether the file holds the set's new
// content.
bool SpareBackUp(int folder, const SetFile& file, const FileId& now) {
  if (!BackUpToRemove(file, now)) return false;
  if (SameFile(now, file.before) && now.links > 1) return true;
  const bool held = file.beforeHeld && file.beforeHeld->fd >= 0;
  if (held && !SameFile(now, file.before) && IdOfOpen(file.beforeHeld->fd).links > 0) return true;
  const Holds page = HoldsOf(file, IdOf(folder, file.target));
  return page == Holds::Other || (!held && page == Holds::Old);
}

// Removes the backup's name of a file of a set going back where it holds a
// spare backup (SpareBackUp), or, with newToo, the set's new file.
void RemoveSpareBackUp(int folder, const SetFile& file, bool newToo) {
  RemoveOwn(folder, file.backup, [&](const FileId& now) {
    return SpareBackUp(folder, file, now) || (newToo && HoldsOf(file, now) == Holds::New);
  });
}

}  // namespace

bool HoldsBackUp(int folder, const SetFile& file) {
  return !file.backup.empty() && BackUpIsTheSets(file, IdOf(folder, file.backup));
}

Holds HoldsOf(const SetFile& file, const FileId& now) {
  // The very file the set put in its place is the set's, whatever was written
  // into it since (where the class may write the user's files): its backup
  // still puts the earlier content back over it, at the next look too.
  if (now == file.after || (file.ownInode ? SameFile(now, file.after) : StillTheSetsFile(file, now)))
    return Holds::New;
  if (now == file.before || PutBackAsItself(file, now)) return Holds::Old;
  return Holds::Other;
}

// Whether the file of the set holds the set's new content now.
bool HoldsNew(int folder, const SetFile& file) {
  return HoldsOf(file, IdOf(folder, file.target)) == Holds::New;
}

namespace {

// Gives a file of a set that took its place by a rename (expected: its new
// file, or a copy of its earlier content put back) the rights the set read
// for it, where a writer killed between the rename and the rights left it
// as it was born, open to the user alone (0600): the next look gives them,
// but only while nobody has changed its rights since the set last did
// (RightsAsLeft): the owner's own chmod or chgrp of it after the kill
// stays. (A set of an earlier version noted nothing in its trace; its page
// stays as it is.) Returns 0 or the errno.
int GiveLeftRights(int folder, const SetFile& file, const FileId& expected, SetTrace& trace) {
  if (!file.rightsKnown) return 0;
  const OpenFile page(OpenForRights(folder, file.target));
  if (page.fd < 0) return ErrnoOr(EIO);
  const FileId now = IdOfOpen(page.fd);
  if (!SameFile(now, expected) || now.owner != ::geteuid() || (now.mode & 07777) != 0600 ||
      !RightsAsLeft(trace, now))
    return 0;
  return GiveRights(page.fd, file, [&] { NoteRights(trace, IdOfOpen(page.fd)); });
}

}  // namespace

// Takes a set forward: every scratch file still there takes its file's
// place, in order, given its file's rights only then; then the backups and
// the trace go. A scratch file that is gone counts as in place only while
// its file's name holds it as made (HoldsNew): one a classmate renamed away
// before its rename (where the class may rename the user's files) leaves
// the file's earlier content in place, and the set must go back, never
// stand half new. One in place that this run did not rename (a writer was
// killed after its rename) gets its rights if it has none yet
// (GiveLeftRights). When a rename fails, a scratch file is gone, or one
// exchanged before its rename put another file in its place
// (RenameThenGiveRights), everything stays and false is returned.
bool CompleteSet(int folder, std::vector<SetFile>& files, SetTrace& trace, WriteFailure* failure) {
  for (SetFile& file : files) {
    int error = 0;
    if (!Exists(folder, file.scratch)) {
      if (!HoldsNew(folder, file))
        error = ENOENT;
      else if (!file.renamed)
        error = GiveLeftRights(folder, file, file.after, trace);
    } else {
      error = file.lock || TakeUpScratch(folder, file) ? RenameThenGiveRights(folder, file, trace) : EAGAIN;
    }
    if (error) {
      if (failure) {
        failure->Blame(file.shown);
        if (error == ENOENT)
          failure->Fail(FileFailure::Changed, "the new " + file.shown + " was moved away by another program");
        else if (error == ESTALE)
          failure->Fail(FileFailure::Changed, "the new " + file.shown + " was exchanged by another program");
        else
          failure->FailErrno(error, "cannot replace " + file.shown);
      }
      return false;
    }
  }
  SyncFolder(folder);
  // A page someone exchanged with its backup since its rename (the set's
  // new file then under the backup's name, the earlier content under the
  // page's) has the names as before that rename: the two are exchanged
  // again, and the backup goes; found so again after the removal's look
  // (the removal then leaves the new file where it is), once more, a few
  // times at most.
  const auto exchangedBack = [&](const SetFile& file) {
    return !file.backup.empty() && BackUpIsTheSets(file, IdOf(folder, file.target)) &&
           HoldsOf(file, IdOf(folder, file.backup)) == Holds::New;
  };
  for (const SetFile& file : files)
    for (int tries = 0; tries < kPutBackTries; ++tries) {
      if (exchangedBack(file) && ExchangeIn(folder, file.backup, file.target) != 0) break;
      RemoveBackUp(folder, file);
      if (!exchangedBack(file)) break;
    }
  RemoveOwn(folder, trace.name, trace.fd);
  return true;
}

namespace {

// Whether the set never put its new content in the file's place, or has
// put the earlier content back: its scratch file is still the one it made,
// or the file is still the one the set began with or its backup put back,
// whatever was written into them since. What such a file holds is no
// business of the set's: in a sticky folder it is the classmate's page the
// set's rename could not replace, changed by its owner meanwhile.
bool NeverReplaced(int folder, const SetFile& file, const FileId& now) {
  return SameFile(IdOf(folder, file.scratch), file.after) || SameFile(now, file.before) ||
         SameFile(now, file.kept);
}

// Whether the set replaced a file whose name someone emptied since (where
// the class may rename and remove the user's files), its backup as the set
// made it: the earlier content goes back into the empty name as the set
// goes back, as a backup whose rename back was refused is put back at the
// next look.
bool Emptied(int folder, const SetFile& file) {
  const FileId now = IdOf(folder, file.target);
  return file.before.exists && !now.exists && BackUpAsMade(file, IdOf(folder, file.backup)) &&
         !NeverReplaced(folder, file, now);
}

// Which way a set whose trace is whole can still end whole.
struct SetState {
  // Every file holds its new content, or its old one beside its scratch
  // file as it was made.
  bool forward = true;
  // Every file holds its old content, or its new one beside its backup as
  // it was made (or had no earlier content).
  bool back = true;
};

SetState StateOf(int folder, const std::vector<SetFile>& files) {
  SetState state;
  for (const SetFile& file : files) {
    const FileId now = IdOf(folder, file.target);
    const FileId backup = IdOf(folder, file.backup);
    switch (HoldsOf(file, now)) {
      case Holds::Old:
        state.forward = state.forward && (file.lock || ScratchMayGoForward(IdOf(folder, file.scratch), file));
        break;
      case Holds::New: state.back = state.back && (!file.before.exists || BackUpAsMade(file, backup)); break;
      case Holds::Other:
        // Someone else's file where the set was to make one is theirs, and
        // stays as the set goes back; so does a file the set never replaced,
        // as its owner has it now.
        // A file whose backup the set no longer keeps has nothing to be
        // put back: the set dropped it when it found the file never
        // replaced (UndoSet).
        // A name someone emptied since the set replaced its file gets the
        // earlier content back (Emptied).
        state.forward = false;
        if (NeverReplaced(folder, file, now) || Emptied(folder, file)) break;
        state.back = state.back && (!file.before.exists || !backup.exists);
        break;
    }
  }
  return state;
}

// Whether a file's backup is the only copy of its earlier content: the file
// holds the set's new file, or the set replaced it and someone removed it.
bool BackUpIsOnlyCopy(int folder, const SetFile& file) {
  if (!HoldsBackUp(folder, file)) return false;
  const FileId now = IdOf(folder, file.target);
  switch (HoldsOf(file, now)) {
    case Holds::New: return true;
    case Holds::Other: return !now.exists && !NeverReplaced(folder, file, now);
    case Holds::Old: break;
  }
  return false;
}

// Puts a file's earlier content back in its place from its backup. A
// second link is that file itself, its owner's with its rights. A copy (the
// user's own file's, made with the rights of the file it was copied from,
// CopyToBackUp) gets the rights of the set's new file that it replaces, as
// their owner has set them since, before it moves: whoever exchanges it
// where, it is never the page without them. The trace notes the put-back
// (NoteRights). Returns 0 or the errno; the file then counts as put back
// (putBack), whatever someone does to it since.
int PutBack(int folder, SetFile& file, SetTrace& trace) {
  if (SameFile(file.kept, file.before)) {
    const int error = MoveOwnBackUp(folder, file, file.target, true, nullptr);
    file.putBack = error == 0;
    return error;
  }
  const OpenFile now(OpenForRights(folder, file.target));
  if (now.fd < 0) return ErrnoOr(EIO);
  if (HoldsOf(file, IdOfOpen(now.fd)) != Holds::New)
    return EAGAIN;  // exchanged meanwhile: the next look decides anew
  StagedFile rights;
  int error = RightsOf(now.fd, rights);
  if (error) return error;
  OpenFile kept;
  error = MoveOwnBackUp(folder, file, file.target, true, &kept, &rights);
  if (error) return error;
  file.putBack = true;
  NoteRights(trace, IdOfOpen(kept.fd));
  return 0;
}

// Puts a file's earlier content back from its backup into its name that
// someone emptied (Emptied): as a second link, so a file someone put there
// meanwhile stays theirs, then the backup's name goes. A copy gets the
// rights the set read for its file (GiveLeftRights), the link noted first.
// Returns 0 or the errno, as PutBack.
int PutBackIntoEmptyName(int folder, SetFile& file, SetTrace& trace) {
  const OpenFile kept(OpenForRights(folder, file.backup));
  if (kept.fd < 0) return ErrnoOr(EIO);
  if (!BackUpAsMade(file, IdOfOpen(kept.fd))) return EAGAIN;
  if (g_FileSystemCalls.linkat(folder, file.backup.c_str(), folder, file.target.c_str(), 0) != 0)
    return ErrnoOr(EIO);
  if (!NameHolds(folder, file.target, kept.fd)) {
    // The link is to a file someone put under the backup's name since the
    // look: the name it filled is emptied again.
    RemoveOwn(folder, file.target,
              [&](const FileId& now) { return SameFile(now, IdOf(folder, file.backup)); });
    return EAGAIN;
  }
  RemoveOwn(folder, file.backup, kept.fd);
  file.putBack = true;
  if (!SameFile(file.kept, file.before)) {
    NoteRights(trace, IdOf(folder, file.target));
    GiveLeftRights(folder, file, file.kept, trace);
  }
  return 0;
}

// Puts a set back: first every scratch file goes, so that the set can no
// longer go forward; then each file that holds the set's new file gets its
// backup back, or goes when there was none before. Once every file holds its
// earlier content again, the backups (copies of it then) and the trace go;
// a rename that fails leaves the trace, and the backups of the files still
// holding the new file, for the next try. The others' backups go before
// anything is put back: those files were put back or never replaced (a
// classmate's page the set could not replace), and the next look, which may
// find them changed or gone since, has nothing of theirs to put back.
void UndoSet(int folder, std::vector<SetFile>& files, SetTrace& trace) {
  // Told before the scratch files go, which tell a file never replaced.
  std::vector<bool> emptied;
  for (const SetFile& file : files) emptied.push_back(Emptied(folder, file));
  for (const SetFile& file : files) RemoveScratch(folder, file);
  // A copy put back before a writer was killed gets its rights now.
  for (const SetFile& file : files)
    if (!SameFile(file.kept, file.before) && PutBackAsItself(file, IdOf(folder, file.target)))
      GiveLeftRights(folder, file, file.kept, trace);
  for (size_t i = 0; i < files.size(); ++i)
    if (!emptied[i]) RemoveSpareBackUp(folder, files[i], false);
  bool whole = true;
  for (size_t i = 0; i < files.size(); ++i) {
    SetFile& file = files[i];
    if (emptied[i]) {
      if (PutBackIntoEmptyName(folder, file, trace) != 0) whole = false;
      continue;
    }
    if (!HoldsNew(folder, file)) continue;
    if (!file.before.exists)
      RemoveOwn(folder, file.target, [&](const FileId& now) { return HoldsOf(file, now) == Holds::New; });
    else if (PutBack(folder, file, trace) != 0)
      whole = false;
  }
  SyncFolder(folder);
  // What the backups' names hold now goes where it is not needed: a spare
  // backup, or the set's new file, which someone may have exchanged with
  // its page since it was looked at. A backup still needed (its page holds
  // the new file) keeps the trace for the next look.
  for (const SetFile& file : files) {
    RemoveSpareBackUp(folder, file, true);
    if (HoldsBackUp(folder, file)) whole = false;
  }
  if (!whole) return;
  RemoveOwn(folder, trace.name, trace.fd);
}

// Renames a backup that cannot be put back to a name the user sees beside
// its file, "<name>.<random>.old" (inSight): a new random part, on no entry
// that is there, so no one can have planted a file of that name for it.
bool KeepInSight(int folder, SetFile& file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = file.target.substr(0, 200) + "." + RandomPart() + kBackupEnd;
    if (Exists(folder, name)) continue;
    if (MoveOwnBackUp(folder, file, name, false, nullptr) != 0) return false;
    file.inSight = name;
    return true;
  }
  return false;
}

}  // namespace

// Removes what a set made beside its files: its scratch files, its backups
// and its trace, each while its name holds it.
void DropSet(int folder, const std::vector<SetFile>& files, const SetTrace& trace) {
  for (const SetFile& file : files) {
    RemoveScratch(folder, file);
    RemoveBackUp(folder, file);
  }
  RemoveOwn(folder, trace.name, trace.fd);
}

// Ends a set whose trace is whole. A set whose trace says it is on its way
// (forward) goes forward while every file allows it and every rename is
// done; otherwise it goes back (a rename the
// system refuses, over a classmate's file in a sticky folder, would be
// refused at every later look too), and its trace says so before anything
// is put back, so that a set once going back (one reported as failed among
// them) is never taken forward later. A set that can end whole neither way
// (someone else replaced or removed one of its files since, or a backup is
// not as it was made) loses its scratch files, backups and trace; but a
// name someone emptied since the set replaced its file first gets its
// earlier content back (Emptied), and a backup that is the only copy of a
// file's earlier content is first kept in sight (KeepInSight); should that
// fail, everything stays for the next look.
void EndSet(int folder, std::vector<SetFile>& files, SetTrace& trace, bool forward) {
  SetState state = StateOf(folder, files);
  if (forward && state.forward) {
    if (CompleteSet(folder, files, trace, nullptr)) return;
    state = StateOf(folder, files);  // as far as the renames came
  }
  if (state.back) {
    if (forward) RecordGoingBack(trace);
    UndoSet(folder, files, trace);
    return;
  }
  for (SetFile& file : files) {
    if (Emptied(folder, file) && PutBackIntoEmptyName(folder, file, trace) == 0) continue;
    if (BackUpIsOnlyCopy(folder, file) && !KeepInSight(folder, file)) return;
  }
  DropSet(folder, files, trace);
}

namespace {

// Finishes the set a trace of the folder tells of: see EndSet. A trace
// named ".undo" says that its set goes back. A set whose trace was cut
// short stopped before any rename and only loses what it made: its scratch
// files, backups and trace. Adds to held the files that the set leaves
// holding its new content, their backup (the only copy of their earlier
// content, which the next look tries again to put back) beside them.
void FinishSet(int folder, const std::string& name, bool forward, std::vector<HeldBack>& held) {
  OpenFile file;
  SetTrace trace;
  std::vector<SetFile> files;
  bool whole = false, back = false;
  if (!ReadSetTrace(folder, name, file, trace, files, whole, back)) return;
  if (!whole) return DropSet(folder, files, trace);
  // A set on its way has removed none of its scratch files yet.
  for (SetFile& left : files) left.ownInode = forward && !back;
  EndSet(folder, files, trace, forward && !back);
  for (const SetFile& left : files)
    if (HoldsNew(folder, left) && HoldsBackUp(folder, left)) held.push_back({left.target, left.backup});
}

}  // namespace

// Finishes every set left unfinished in the folder; gives the names of the
// files that the sets it could not end leave holding their new content
// beside their backup (see FinishSet).
std::vector<HeldBack> FinishInterruptedWritesIn(int folder) {
  std::vector<HeldBack> held;
  for (const auto& [name, forward] : TraceNamesIn(folder)) FinishSet(folder, name, forward, held);
  return held;
}

}  // namespace datafile
