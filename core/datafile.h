// Data files: where they live and how they are read and rewritten.
//
// The program works in a data folder that holds dats/. Names in the system
// are written with backslashes ("dats\datfiles\atomdata\redox.dat"); every
// such name goes through DataPath, which turns backslashes into slashes and
// matches each component case-insensitively under the data root, so that
// "DATS\..." and "dats\..." find the same file. It matches the names in the
// folders a walk from the root holds (see below): a folder behind a link
// the walk refuses is never read, and its names are kept as written.
//
// Files are Windows-1252 text with CR LF line ends. Readers end a line at LF
// and at CR LF and never keep the CR of a line end; a lone CR inside a line
// is data and stays (a text without any LF is read with CR as its line end).
// Writers write CR LF. A rewrite goes through a scratch file of its own
// beside the original (never a fixed name, never through a symbolic link)
// that then replaces the original by an atomic rename, so a failed write
// never loses the original; an edit passes the bytes it read, and the file
// is replaced only while it still holds exactly them. Only regular files are
// opened: a pipe or a device is refused, never waited on.
//
// The data folder may be shared with people who can plant symbolic links in
// it, or rename and exchange its folders and the folders that hold it. The
// data root's folder is opened once, when SetDataRoot names it (or at its
// first use), and held open. Every file is reached by a walk from folder to
// folder by descriptors (openat), never by a path read again: a path written
// below the data root (its components begin with those of the root as
// SetDataRoot was given it, as the names DataPath gives do) from the root's
// held folder, so renaming the working folder changes nothing of where the
// program's own names lead; any other path from where the system starts
// it, an absolute one from "/" (a name picked in a file dialog) and a
// relative one from the working folder. Nothing asks the system whether a
// path is below the root: the walk is inside the root from the moment it is
// at the root's folder (its disk and inode), however the path spells it, so
// a name the user picked through their own link to the data folder is a
// name below the root.
// Inside the root, a symbolic link on the way is followed only when it
// belongs to the user running the program (or to root), as the very link
// whose owner was looked at, and the walk must end inside the root (the
// root itself may be reached through a link); otherwise the read or the
// write is refused with FileFailure::Link before anything is read, made or
// removed in the folder (with FileFailure::BadName, a name outside the
// root, where a ".." of the path as written, no link, led out of it).
// Outside it (a file elsewhere, or a folder of the
// root seen through a second mount, which the walk cannot tell from
// elsewhere) a link is followed as the system follows it, except where
// someone but the user and root may write the folder that holds it.
// There, inside the root and outside it, a link's owner does not tell who
// put it where it stands: whoever may rename the entries of a folder may
// move a link of the user's out of it into a folder of theirs. So where
// someone but the user and root may write the folder (a folder another
// user owns, a classmate's own folder among them, or one its group or
// others may write), a link is followed only when it belongs to the user
// or to root and the folder has the sticky bit and belongs to the user or
// to root: there no one else may rename or remove it. (What no look can
// tell: a link of the user's that once stood where others may rename it,
// moved into such a sticky folder by them. No classmate may move the
// user's links while every folder the class may write has the sticky bit,
// as the README's set-up says, and the user keeps none in a classmate's
// folder.) A write then makes, renames and removes its files only in the
// folder the walk holds open, so a folder exchanged for a link meanwhile
// sends nothing elsewhere. It removes a name it made (a scratch file's, a
// backup's, a set's trace, a new file going back) only while that name
// holds what it made there, looked at right before: a file someone renamed
// over such a name (where others may rename the user's files) stays theirs
// under it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The folder that holds dats/ (default: the working directory), opened and
// held from now on (one that cannot be opened yet is opened at its first
// use).
void SetDataRoot(const std::string& dir);
const std::string& DataRoot();

// Resolves a system file name under the data root. Returns "" for a name
// that would leave the data root (an absolute name or a ".." component),
// and at once, before anything is looked up, for one longer than a path can
// be (PATH_MAX) or with a component longer than a name can be (NAME_MAX):
// a line of a file that names a file is refused so however long it is.
// A component not there as written costs a read of its folder's names.
std::string DataPath(const std::string& systemName);

// While one lives on this thread, the reads of a folder's names (DataPath
// matching a name ignoring case, a write's look for what killed writes
// left) are kept, and a later look at the same folder (the same disk and
// inode, its change and modification times as they were) on this thread is
// served from that read: one user action that looks up several names of
// one folder and writes there (an export whose new pages are not there yet)
// reads the folder once. A name another program makes in the folder
// meanwhile may then go unseen until the scope ends, so a scope spans one
// action's lookups and write and never a wait for the user. A write on this
// thread drops the kept reads once it is over, so a lookup after it sees
// what it wrote; so does the end of the outermost scope. Outside any scope
// every look reads the folder afresh.
class SharedFolderReads {
 public:
  SharedFolderReads();
  ~SharedFolderReads();
  SharedFolderReads(const SharedFolderReads&) = delete;
  SharedFolderReads& operator=(const SharedFolderReads&) = delete;
};

// Whether path names a regular file, reached as a read reaches it (see the
// top): false behind a link the walk refuses.
bool FileExists(const std::string& path);

// How a read ended.
enum class ReadStatus {
  Read,     // the whole file was read
  Missing,  // no file of that name: an empty file to the callers
  Failed,   // the file exists but could not be read whole (no permission, an
            // error part-way, a folder of that name, a name outside the root)
};

// Why a file could not be read or written, as far as the system told.
enum class FileFailure {
  None,
  NoPermission,  // the file or its folder may not be read or written
  ReadOnly,      // the disk is mounted read-only
  DiskFull,      // no room left on the disk (or the user's quota is used up)
  NotAFile,      // a folder, a pipe or a device has the file's name
  NoFolder,      // the folder the file should be in does not exist
  BadName,       // a name the program does not write (outside the data root)
  DiskError,     // the disk reported an input/output error
  Other,         // any other refusal of the system
  Changed,       // another window or program changed the file since it was read
  Link,          // a symbolic link the file may not be reached through (see the top)
  Unfinished,    // an earlier set that could not be put back keeps the file's earlier content
  TooLarge,      // larger than any data file can be (kDataFileSizeLimit), or more than
                 // the memory could hold: refused before it is read
  TooManyLines,  // more lines than a data file can have (kDataFileLineLimit): refused
                 // before any memory is taken for its lines
  NotKept,       // a set could not keep another's file it would replace (the system
                 // makes no second link to it): nothing was changed
  Exchanged,     // another program exchanged a file's new copy for a file of its own just
                 // before the copy's rename, which put that file in the file's place: the
                 // name holds what that program left there, and the earlier content is gone
  MovedAway,     // the new copy took the file's place, but another program moved it away or
                 // removed it right after: the save was made, and its name no longer holds it
  Hindered,      // another program put a file in the way of the new copy as it was to take the
                 // file's place (under the copy's name, or by exchanging names back): nothing
                 // was saved, and the file holds what it held
};

// A text of several lines that a file keeps in one line (a comment, an
// explanation, a data sheet) stands there with LINE_BREAK_MARK (BEL) for
// each of its line breaks, in every file that keeps such a text.
constexpr char LINE_BREAK_MARK = '\x07';

// The largest file a whole-file read takes. The largest data files are the
// chemicals database's record files (about 2 KB a record): a database of
// 90 MB in one file, or 100 000 records of the benchmark's shape in one,
// stays well below it, while a file planted or grown to many gigabytes (a
// sparse one takes no disk) is refused with FileFailure::TooLarge before any
// memory is taken for it, and never ends the program. Every whole-file read
// (ReadLines, ReadFileBytes, a set's copy of a file it backs up) holds to
// it, and no write makes a file larger, which the program could not read.
constexpr std::size_t kDataFileSizeLimit = std::size_t{256} << 20;

// The most lines a read that holds each line as a string of its own takes
// (ReadLines, SplitFileLines). A line costs a string (32 bytes) however
// short it is, so bytes alone do not bound such a read: a file of nothing
// but line ends would cost 32 times its size, and every list filled from it
// an entry a line. The largest data file read this way, a list or record
// file of a tool, holds a few thousand lines; a text of more lines than the
// limit is refused with FileFailure::TooManyLines once they are counted,
// before any memory is taken for them, so the lines cost at most 32 MiB
// beside the file's bytes. A walk over the bytes (LineWalker over
// ReadFileBytes) holds no line and is bound by the bytes alone.
constexpr std::size_t kDataFileLineLimit = std::size_t{1} << 20;

// The limits every write holds to, which are those of the reads: a file
// the program wrote is one it can read again. Tests lower them, so that a
// text just past a limit is small (and a scratch file a killed writer left
// is old soon); nothing else changes them.
struct DataFileWriteLimits {
  std::size_t bytes = kDataFileSizeLimit;
  std::size_t lines = kDataFileLineLimit;
  // A writer makes its scratch file and locks it at once; one written this
  // many seconds ago or less may still be on its way to the lock, and no
  // later write takes it for a killed writer's.
  long youngScratchSeconds = 10;
};
extern DataFileWriteLimits g_DataFileWriteLimits;

// The failure an errno value stands for.
FileFailure FileFailureOf(int errorNumber);

// The lines of a text held in memory, one at a time, without their line
// end. LF and CR LF end a line; a lone CR inside a line is data, except in a
// text that holds no LF at all, whose lines CR ends. A CR at the very end of
// the text ends the last line. A last line without a line end is kept whole.
class LineWalker {
 public:
  explicit LineWalker(std::string_view bytes, std::size_t pos = 0);
  // For a text whose line end (LF, or CR in a text without LF) the caller
  // has found already, so that the text is not looked through again.
  LineWalker(std::string_view bytes, std::size_t pos, char end);
  bool Next(std::string_view& line);
  // The character that ends its lines (LF, or CR in a text without LF), for
  // a caller that looks at the same bytes by other means.
  char End() const { return end_; }
  // Where the next line begins; Seek goes back to such a place.
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos; }

 private:
  std::string_view bytes_;
  std::size_t pos_;
  char end_;  // the character that ends a line: LF, or CR in a text without LF
};

// Every line of a text, as LineWalker walks it, however many: for a text
// the program made itself. A file's text is split by SplitFileLines.
std::vector<std::string> SplitLines(std::string_view bytes);

// Every line of a file's text, as LineWalker walks it, held to
// kDataFileLineLimit: the lines are counted first and taken in one
// allocation. Returns false, with the lines empty, for a text of more lines
// (*why FileFailure::TooManyLines) or of lines the memory cannot hold
// (FileFailure::TooLarge); *why (when not null) is FileFailure::None
// otherwise.
bool SplitFileLines(std::string_view bytes, std::vector<std::string>& lines, FileFailure* why = nullptr);

// The bytes that WriteLinesAtomically writes for the lines: each followed by
// CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Reads every line of a file, whole, without its line end, as LineWalker
// splits them. Returns true when
// the whole file was read; otherwise the lines are empty and *status (when
// not null) tells a missing file from one that could not be read, and *why
// (when not null) tells why it could not be read (for a missing file,
// FileFailure::NoFolder when its folder is missing too; for one larger than
// kDataFileSizeLimit, or whose lines the memory cannot hold,
// FileFailure::TooLarge; for one of more lines than kDataFileLineLimit,
// FileFailure::TooManyLines). A file that could not be read must never be
// rewritten from what was read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, ReadStatus* status = nullptr,
               FileFailure* why = nullptr);

// Opens a file that is only read, read-only and without waiting: a pipe or
// a device (anything but a regular file) is refused, and so is a file below
// the data root whose links may not be followed (FileFailure::Link, see
// above). Returns the descriptor,
// or -1 with status (Missing or Failed) and why set; *size (when not null)
// is the file's size when it was opened.
int OpenRegularFileForReading(const std::string& path, ReadStatus& status, FileFailure& why,
                              std::size_t* size = nullptr);

// Whether the file at path, opened as OpenRegularFileForReading opens it,
// holds exactly these bytes: compared piece by piece, so no copy of a large
// file is made. False when it is missing or cannot be read.
bool FileHoldsBytes(const std::string& path, std::string_view bytes);

// Reads a whole file, opened read-only, into bytes, as ReadLines reads it.
// Returns false (bytes empty) when it is missing or cannot be read whole (a
// file larger than kDataFileSizeLimit among them).
bool ReadFileBytes(const std::string& path, std::string& bytes, ReadStatus* status = nullptr,
                   FileFailure* why = nullptr);

// Memory for reading many files one after another (a walk over a whole
// database), or for the bytes of a file made piece by piece (a rewrite): it
// keeps its memory for the next file and never clears it, so a large file
// costs the read alone. When it must grow it takes an eighth more than it
// needs, so that a file an edit grew a little is read or made again in the
// same memory. Moving one leaves it empty.
class FileReadBuffer {
 public:
  FileReadBuffer() = default;
  FileReadBuffer(FileReadBuffer&& other) noexcept { *this = std::move(other); }
  FileReadBuffer& operator=(FileReadBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  std::string_view View() const { return {data_.get(), size_}; }
  // The bytes its memory holds without growing.
  size_t Capacity() const { return capacity_; }
  // Holds nothing; its memory is kept.
  void Clear() { size_ = 0; }
  // Room for `n` bytes in all, what it holds kept.
  void Reserve(size_t n) { Grow(n, size_); }
  // Adds `bytes`, which must not lie in its memory, after what it holds.
  void Append(std::string_view bytes);

 private:
  friend bool ReadFileBytes(const std::string& path, FileReadBuffer& buffer, FileFailure* why,
                            ReadStatus* status);
  // Its memory, grown to hold `n` bytes with its first `kept` bytes kept.
  char* Grow(size_t n, size_t kept);
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// ReadFileBytes into the buffer; its view is the file's bytes (empty when
// false is returned, *why then telling why when why is not null, and
// *status a missing file from one that could not be read).
bool ReadFileBytes(const std::string& path, FileReadBuffer& buffer, FileFailure* why = nullptr,
                   ReadStatus* status = nullptr);

// Writes the lines, each followed by CR LF, into a scratch file of its own
// beside the file (a new name, created exclusively, so that nothing planted
// under that name, a symbolic link or a pipe, is ever opened), checks every
// write, flushes it to the disk, then renames the scratch file over path. On
// any failure path is left as it was, the scratch file is removed (while its
// name holds it), and false is returned with a short English reason in
// *error and the kind of failure in *why (each when not null).
// An existing file keeps its permission bits (never set-user-ID,
// set-group-ID or sticky), its access ACL (the folder's default ACL is not
// taken) and its group where the user may give the new file that group
// (else the group it gets has no rights, its ACL entry and mask included,
// and others get at most what both others and the old group had); a new
// file gets the rights any new file of its folder gets (the umask, or the
// folder's default ACL). The scratch file is born open to the user alone
// (0600) and gets these rights just before its rename (a rename refused
// makes it private again at once): at no step is it open to anyone the file
// was not, but in that moment whoever may open the file may open the
// scratch file too, and keep it open as it becomes the file. (A file
// written alone has no trace that would give a file renamed before a kill
// its rights, so it gets them first; a set gives its files theirs only
// after their rename.) One without write permission is not rewritten; a
// folder, a pipe or a device of that name is refused at once
// (FileFailure::NotAFile). When path is a symbolic link that may be
// followed (see above), the link stays and the file it points to is
// replaced (the scratch file then lies beside that file).
// The scratch file stays locked (flock) until it is renamed, so that a save
// can tell the scratch files other running writers hold from those a killed
// one left: a save removes this user's leftover scratch files of the same
// file, only while each is as a killed writer leaves one (the user's, of one
// link, neither renamed nor given other rights since it was written, so a
// file of the user's someone renamed to such a name stays). A name of that
// form another user planted costs a look at its owner (a stat), never an
// open.
// With asRead, the bytes the file held when the caller read it
// ("" for a missing file): when the file no longer holds exactly these just
// before it is replaced, nothing is written and *why is
// FileFailure::Changed. The bytes are checked on the file held open, the
// file the save replaces, held from the moment its rights are read, before
// the scratch file exists (so no exchange of names can make the scratch
// file pass for it); an exchange that displaced another file (someone put
// it in the file's place since) goes back at once, the file theirs as they
// made it: FileFailure::Changed.
// The scratch file takes an existing file's place by an exchange of the two
// names (renameat2, RENAME_EXCHANGE), never by a rename that drops what the
// name holds, and the step is judged afterwards by the files it carried:
// the scratch file the save holds open and the file it replaces, held open
// since the bytes were checked, never by what a name held a moment before.
// Where others may rename the user's files, a classmate may put another
// file under the scratch file's name just before (a file of theirs renamed
// over it or exchanged with it, or a second link to the file): the exchange
// brings that file into the file's place, and it is exchanged back at once,
// the file holding what it held: false with FileFailure::Hindered, and what
// they put there stays theirs under the scratch file's name. Names found
// as they were before the exchange (someone exchanged them back, once or
// in a loop) are exchanged again, a few times, then given up the same way.
// The earlier file, then under the scratch file's name, goes only while
// that name holds it. A save whose name holds nothing after the exchange
// took the file's place and was moved away or removed right after: false
// with FileFailure::MovedAway, the save made. A name that holds another
// file that no exchange of the save's brought: FileFailure::Exchanged. A
// new file (none of that name when the write began), and every file on a
// disk that cannot exchange two names, is renamed into place instead; what
// that rename brought into a new file's name goes back out under the
// scratch file's name, the name empty again (FileFailure::Hindered); over
// an earlier file it has dropped that one: false with
// FileFailure::Exchanged, so that the box says the name holds another
// program's file, or FileFailure::Changed where a second link to the file
// made the rename do nothing.
// Bytes larger than kDataFileSizeLimit, which no read takes, are never
// written (FileFailure::TooLarge): so too for every other write below.
// Lines are read back as lines, so neither is a text of more lines than
// kDataFileLineLimit, counted as SplitFileLines counts them
// (FileFailure::TooManyLines); the writes below that take bytes are bound
// by the bytes alone, as the reads of such files are. Both are refused
// before anything is made (see g_DataFileWriteLimits).
bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          std::string* error = nullptr, FileFailure* why = nullptr,
                          std::optional<std::string_view> asRead = std::nullopt);

// WriteLinesAtomically for bytes already joined into lines: for an editor
// that writes back the lines it does not change as it read them, line ends
// included, and ends the lines it writes itself as the file ends its own.
// Its file is read by its bytes (a chemicals database's records), so no
// line limit holds here: a database of 100 000 records has some 20 million.
bool WriteDataBytesAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                              FileFailure* why = nullptr,
                              std::optional<std::string_view> asRead = std::nullopt);

// Writes the bytes as they are, as WriteLinesAtomically writes lines, to a
// file whose name the user chose (an export, a generated file). A symbolic
// link of that name is replaced by the new file, as any file of that name
// would be; the file it points to is never written. Below the data root the
// folders on the way follow the rule of the data files (see the top).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         FileFailure* why = nullptr);

// One file of a set written together.
struct FileToWrite {
  std::string path;
  std::vector<std::string> lines;
};

// Writes a set of files that belong together (pages that link to each
// other), all in one folder, as WriteLinesAtomically writes one. Their
// paths must name one folder (else FileFailure::BadName), which is walked
// to once for the whole set, so the files end in the same folder however
// it is renamed or exchanged meanwhile. Every
// scratch file is written and flushed before the first rename, so a write
// that fails (a full disk) leaves every file as it was. The files are then
// renamed one by one, each file's earlier content kept under a backup name
// until the whole set stands; should a rename fail, the set goes back (its
// trace says so first, flushed to the disk): the files already replaced get
// their earlier content back, and a set reported as failed is never carried
// out later. A name of the set that is a symbolic link is
// refused (FileFailure::Link): the files are written only as files of their
// own. Once the folder has passed, before anything else, a set that an
// earlier run left unfinished
// in the folder is finished (FinishInterruptedWrites); then a trace of this
// set, private to the user and locked while the set is on its way, is made
// before any other file, and names every file the set makes, so a set
// stopped at any point leaves nothing that the next look does not find.
// Each of those names has a random part of its own, which only the private
// trace tells before the file is made; should someone else have made one of
// them first, the set gives up what it made (never their file) and starts
// again under other names, as a file written alone does. Its scratch
// file's rename made, a file of the set counts as in place only while its
// name holds that very file (the disk and inode of the scratch file the set
// holds open): a scratch file someone renamed away (where others may rename
// the user's files), or exchanged for another file just before its rename
// (a second link to a page, which makes the rename do nothing, or a file of
// their own, which the rename puts in the file's place and which then goes
// back under the scratch file's name), sends the set back
// (FileFailure::Changed, naming that file); a file whose name someone
// emptied after its rename gets its earlier content back as the set goes
// back (a second link, so a file someone put there meanwhile stays theirs).
// What a rename of the set's brought into a file's name goes back out of it
// only where it is not the set's own: the set's backup, exchanged into the
// page's name by someone right after the rename, is the earlier content
// back in its place, and stays. A page and its backup someone exchanged
// after the set looked at the page are found so as the set stands, before
// its backups go, and exchanged again (a few times at most).
// The backup of a file of the user's own is always one the user may remove
// again: a second link to the file only where neither its group nor others
// may write it, and the folder is not one with the sticky bit that is not
// the user's (where a rename over another's file is refused, and a link to
// it would outlive the refused set); else it is a copy, the user's own,
// which has the file's rights before it has a name (made without one,
// O_TMPFILE, given the rights, written and only then linked under the
// backup's name; named at once and private only on a disk that makes no
// file without a name), and takes the rights of the new file it replaces
// before it goes back: wherever anyone exchanges it, a page's name among
// them, it is never a page shut to those the page was open to. A copy takes
// its bytes and its rights, and the new file its rights, from one opening
// of the file, which must still be the file the set began with (else
// FileFailure::Changed): a name exchanged meanwhile never gives one file's
// bytes another's rights. So in a folder the class may write, with every
// page open to the class (a umask of 002), a classmate may write into the
// new pages once they stand, and into a page's hidden copy as into the page
// (a copy put back is the copy as they left it), never into a scratch
// file; and a set that goes back puts the earlier content back over the new
// file it put in a file's place, whatever was written into that since. Another user's
// file (where a rename may replace it) is kept only as a second link, so
// that it comes back as itself; where the system makes none (it refuses a
// link to a file the user may not read, or with a set-id bit; a disk
// without links) the set is refused before anything is renamed
// (FileFailure::NotKept).
// *failedPath (when not null) names the file that a failure concerns (a
// link of its name, one that could not be staged or replaced), and is empty
// for a failure of the set as a whole.
// A set that cannot finish puts back every file it replaced, whatever has
// happened since to a file it never replaced (a classmate's page whose
// rename was refused stays as its owner has it, changed or not); *outcome
// (when not null) then names the files it replaced and put back, and those
// it could not put back, each with what its name holds now (the new
// content, nothing, or someone else's file) and the file that keeps its
// earlier content; a file put back is judged by the file itself, whatever
// was written into it since. A backup that is not as the set made it
// (only the user or root may write one) cannot be put back: it is kept
// under a name the user sees beside the file, "<name>.<random>.old", and
// the set ends. The set knows each backup by what it made (its id taken
// as it was made, from the copy's descriptor or the link checked against
// the file), never by its name: where others may rename the user's files, a
// file someone put under a backup's name is never named as holding the
// earlier content (the Kept says earlierLost, or earlierMoved where the
// set's backup, held open, still has a name someone gave it), never kept in
// sight, never put back, and a rename of the set's that moved such a file
// (put there in the moment before it) moves it back at once. A backup goes
// back over its file by an exchange of the two names, judged after it by
// the files it carried: the file's name holding the very backup is the
// put-back (the new file, then under the backup's name, goes while that
// name holds it); names found as before it (someone exchanged them back)
// are exchanged again a few times, then left for the next look; a file
// someone put under the backup's name even as the set opened it goes back
// out of the page's name (exchanged back, or moved to a hidden name of its
// own where the new file is no longer under the backup's name), so it never
// stays under a page's name by a step of the set's, nor drops the new page.
// As the set goes back, a backup goes only on a look at the backup's own
// name: while it is a second link to a file that has another name, or a
// copy of a file that still has one (the set holds the file it began with
// open), or another's file replaced its page; never on a look at the page's
// name taken before, which someone may exchange with the backup's between
// the two looks. The file the set began with, found under the backup's
// name of a copy (someone exchanged it with the copy), is the earlier
// content itself: named as the file that keeps it, and put back as itself.
// Only a disk that
// cannot exchange names gets a rename, and there such a file, carried over
// the new page, drops it (the Kept says newLostAtPutBack). A file put back
// counts as kept also where someone moves it away or removes it right
// after (earlierPutBack). A file whose name someone emptied gets its
// earlier content back even where another file of the set cannot. A backup whose rename back failed (the disk
// refused it) stays hidden, and every later look at the folder tries the rename again, whatever was written
// into the new file since (it is the set's while the file on its inode is the user's own, made before the set
// wrote it); the backups of the files the set never replaced, or put back, go at once; until one succeeds, a
// set that would replace the file is refused before anything is made (FileFailure::Unfinished, the file and
// its backup named in keptNew): its own backup would only copy the earlier set's new content, and the earlier
// set's backup would then look like one whose file someone else replaced.
struct FileSetOutcome {
  // A file replaced that does not hold its earlier content again: what its
  // name holds now, and where its earlier content is.
  struct Kept {
    std::string path;
    std::string earlier;  // the file that holds it ("" for none: there was no file, or someone removed it)
    bool hidden = false;  // earlier is the set's own backup, which the next look tries again to put back
    enum class Now {
      NewContent,  // the set's new file
      Nothing,     // someone removed the new file since
      Other,       // someone put a file or a link of theirs in its place since
    };
    Now now = Now::NewContent;
    // It had an earlier content that no file holds: none is named (someone
    // removed the set's backup of it, or renamed a file over it).
    bool earlierLost = false;
    // It had an earlier content that the set's backup kept (or the file the
    // set began with), which someone moved to a name the set does not know:
    // whole, but not where the set left it (none is named).
    bool earlierMoved = false;
    // The set put its earlier content back, and someone moved it away,
    // removed it or put a file in its place since (now says which): kept,
    // though not under its name.
    bool earlierPutBack = false;
    // Its new content went as the set put the earlier back, on a disk that
    // cannot exchange two names: someone had put a file under the backup's
    // name, which the set's rename carried over the new file and then
    // moved back (now is Nothing, and the earlier content is lost).
    bool newLostAtPutBack = false;
  };
  std::vector<std::string> putBack;  // replaced, then given their earlier content back
  std::vector<Kept> keptNew;
};
bool WriteFileSetAtomically(const std::vector<FileToWrite>& files, std::string* error = nullptr,
                            FileFailure* why = nullptr, std::string* failedPath = nullptr,
                            FileSetOutcome* outcome = nullptr);

// Finishes every set of files that WriteFileSetAtomically left unfinished in
// the folder, so that it ends with every file old or every file new. Its
// trace tells each file's disk and inode as it was, as its scratch file is
// and as its backup is. A set on its way is taken on to the new files while
// each file holds its new content or its old one beside its scratch file as
// made (scratch files are whole before the first rename). Otherwise, for a
// set whose trace says it goes back, and for one whose renames the system
// refuses (over a classmate's file in a sticky folder), and for one whose
// scratch file someone but the user may have opened (one that is not the
// user's alone, with one link and its rights unchanged since it was
// written: a writer of an earlier version, killed as it gave the scratch
// file its rights, left it open to others, who may hold it open or have
// linked it whatever its rights are now), the set goes back to
// the earlier files while each holds its old content or its new one beside
// its backup as made (a file someone else made where the set was to make
// one stays theirs, and so does a file the set never replaced, whatever its
// owner did to it since); the trace says so before anything is put back,
// and the scratch files go first. While a set on its way has removed none of
// its scratch files, the file on the inode of one of them is the set's new
// file whatever was written into it since; otherwise only as the set made
// it. A rename that fails going back leaves the rest for the next look. A
// set that can end whole neither way (another program or user replaced or
// removed one of its files since: what they wrote stays; or a backup is not
// as made) only loses its scratch files, backups and trace, as does a set
// stopped before its first rename; but a backup that is the only copy of a
// file's earlier content (its file holds the new content, or is gone) is
// first kept under a name the user sees (see WriteFileSetAtomically), and
// where that fails nothing of the set is touched. A backup goes only once
// its file holds the same earlier content again, every file holds the new,
// or another's write replaced its file. A trace another running instance
// still holds is left alone, and so is one that is not this user's own, that
// others may write or reach under a second name, that lists a name the writer
// does not give (a scratch file or backup of one of its files, in its folder,
// without control characters), or that holds any line after its end but the
// one that says its set goes back, or notes of rights (below). The trace
// keeps the rights each file of the set gets: a file renamed into its place
// (a scratch file, or a copy put back) that a writer killed before its
// rights left as it was born, open to the user alone, gets them at the next
// look, but only while nobody has changed its rights since the set last
// did: the trace notes the file's change time after its rename and after
// each right given, and a file whose change time is no longer the last one
// noted (its owner made it private, or gave it another group) stays as its
// owner left it. A trace of an earlier version notes none (and the one
// before kept no rights); its file stays as it is. A folder below the data
// root that may not be reached (see the top) is left alone.
void FinishInterruptedWrites(const std::string& folder);

// The calls to the system through which the file reader and writer reach the
// disk. Tests replace them to inject faults and put the defaults back.
struct FileSystemCalls {
  long (*read)(int fd, void* buffer, unsigned long count);
  int (*fsync)(int fd);
  int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
  // Every file the writer creates (a scratch file, a backup, a trace, and
  // the file without a name that tells a new file's rights).
  int (*openat)(int folder, const char* name, int flags, unsigned mode);
  // Every open of what is there: the data root's folder, each folder a
  // walk steps into, a link opened as itself, a file opened to be read,
  // and a file a write opens to read or give its rights (a set's backup
  // opened to be checked and put back among them).
  int (*openExisting)(int folder, const char* name, int flags);
  // The text of every symbolic link the walk follows.
  long (*readlinkat)(int fd, const char* name, char* buffer, unsigned long size);
  // Every change of the rights of a file the writer made: its group, its
  // access ACL, its permission bits.
  int (*fchown)(int fd, unsigned owner, unsigned group);
  int (*fsetxattr)(int fd, const char* name, const void* value, unsigned long size, int flags);
  int (*fremovexattr)(int fd, const char* name);
  int (*fchmod)(int fd, unsigned mode);
  // Every read of a folder's names (getdents64): a read ends with a call
  // that returns 0.
  long (*getdents)(int fd, void* buffer, unsigned long size);
  // Every second link the writer makes (a set's backup of a file, and an
  // earlier file put back into a name someone emptied).
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  // Every exchange of two names (renameat2 with RENAME_EXCHANGE: a set's
  // backup put back over its file); EINVAL where the disk has none.
  int (*exchangeat)(int fromFolder, const char* from, int toFolder, const char* to);
  // Every rename that must not replace what is there (renameat2 with
  // RENAME_NOREPLACE: a file carried into a name moved back out of it);
  // EINVAL where the disk has none.
  int (*renameNoReplace)(int fromFolder, const char* from, int toFolder, const char* to);
  // Every look at what a name of a folder holds (statx of the name, a link
  // not followed; info is a struct statx), by which the writer judges what
  // its steps carried.
  int (*lookAt)(int folder, const char* name, int flags, unsigned mask, void* info);
};
extern FileSystemCalls g_FileSystemCalls;
const FileSystemCalls& DefaultFileSystemCalls();
