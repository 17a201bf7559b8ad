// The walk by descriptors to a file's folder: below the data root from the
// root, by the rule for the symbolic links on the way; elsewhere as the
// system finds it.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace fs = std::filesystem;

namespace datafile {

fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The components of path below the data root, as written ("." and empty
// ones left out, ".." kept for the walk to follow as the system does);
// false when path does not lie below the root as written (a file the user
// picked elsewhere).
bool PartsBelowDataRoot(const std::string& path, std::vector<std::string>& parts) {
  std::error_code ec;
  const fs::path file = fs::absolute(path, ec);
  if (ec) return false;
  const fs::path root = fs::absolute(DataRoot(), ec);
  if (ec) return false;
  auto names = [](const fs::path& p) {
    std::vector<std::string> out;
    for (const fs::path& part : p) {
      const std::string name = part.string();
      if (!name.empty() && name != ".") out.push_back(name);
    }
    return out;
  };
  const std::vector<std::string> rootNames = names(root);
  parts = names(file);
  if (parts.size() <= rootNames.size() || !std::equal(rootNames.begin(), rootNames.end(), parts.begin()))
    return false;
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootNames.size()));
  return true;
}

namespace {

bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// A folder held open for looking names up in it; O_PATH needs no right to
// read the folder, only to pass through it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A walk from folder to folder, each step one name looked up in the folder
// the walk holds open, never a path: once a step is taken, renaming or
// exchanging a folder on the way (for a link of someone else's) changes
// nothing of where the later steps lead, nor of where the file is then
// made, renamed and removed.
//
// A checked walk (a file below the data root) starts at the data root,
// which may be reached through a link; below it, a symbolic link is
// followed only when it belongs to the user running the program (or root),
// and the walk must end inside the data root. An unchecked walk (a file
// elsewhere) follows links as the system does.
class Walk {
 public:
  explicit Walk(bool checked) : checked_(checked) {}

  // Starts at the folder named path (the data root for a checked walk).
  // Returns 0 or the errno.
  int Start(const std::string& path) {
    at_ = OpenFile(::open(path.c_str(), kFolderFlags));
    if (at_.fd < 0) return errno;
    if (checked_ && ::fstat(at_.fd, &root_) != 0) return errno;
    depth_ = 0;
    return 0;
  }

  // Walks the names (the next one at the back): every one a folder, or with
  // atName every one but the last, which names a file in the folder reached
  // (*name) and is, at a link, followed, refused or left to give way as
  // atName says.
  FileFailure Run(std::vector<std::string> todo, const LinkAtName* atName, std::string* name, int& error) {
    for (;;) {
      while (todo.size() > (atName ? 1u : 0u)) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        const FileFailure why = Step(part, todo, error);
        if (why != FileFailure::None) return why;
      }
      if (!atName) break;
      // A link that leads to a folder ("/", "..") names no file.
      if (todo.empty() || todo.back() == "." || todo.back() == "..") return FileFailure::NotAFile;
      *name = todo.back();
      struct stat info;
      if (*atName == LinkAtName::Replace ||
          ::fstatat(at_.fd, name->c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
        break;
      if (*atName == LinkAtName::Refuse) return FileFailure::Link;
      todo.pop_back();
      const FileFailure why = FollowLink(*name, info, todo, error);
      if (why != FileFailure::None) return why;
    }
    return checked_ && depth_ < 0 ? FileFailure::Link : FileFailure::None;
  }

  // The folder the walk reached.
  OpenFile Take() { return std::move(at_); }

 private:
  FileFailure Step(const std::string& part, std::vector<std::string>& todo, int& error) {
    if (part.empty() || part == ".") return FileFailure::None;
    const bool up = part == "..";
    OpenFile next(::openat(at_.fd, part.c_str(), kFolderFlags | (up ? 0 : O_NOFOLLOW)));
    if (next.fd < 0) {
      error = errno;
      struct stat info;
      if (!up && (error == ENOTDIR || error == ELOOP) &&
          ::fstatat(at_.fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        error = 0;
        return FollowLink(part, info, todo, error);
      }
      return FileFailureOf(error);
    }
    at_ = std::move(next);
    if (up)
      depth_ = depth_ > 0 ? depth_ - 1 : -1;
    else if (depth_ >= 0)
      ++depth_;
    if (depth_ < 0) Reenter();
    return FileFailure::None;
  }

  // Takes the place of the link name in the folder reached by what its
  // text names.
  FileFailure FollowLink(const std::string& name, const struct stat& link, std::vector<std::string>& todo,
                         int& error) {
    if (checked_ && !TrustedOwner(link.st_uid)) return FileFailure::Link;
    if (++links_ > 40) return FileFailureOf(error = ELOOP);
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(at_.fd, name.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return FileFailure::Link;
    text.resize(static_cast<size_t>(n));
    if (text[0] == '/') {
      at_ = OpenFile(::open("/", kFolderFlags));
      if (at_.fd < 0) return FileFailureOf(error = errno);
      depth_ = -1;
      Reenter();
    }
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) pieces.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    todo.insert(todo.end(), pieces.rbegin(), pieces.rend());
    return FileFailure::None;
  }

  // Outside the data root, a walk that comes to the root's own folder is
  // inside again.
  void Reenter() {
    struct stat info;
    if (checked_ && ::fstat(at_.fd, &info) == 0 && info.st_dev == root_.st_dev && info.st_ino == root_.st_ino)
      depth_ = 0;
  }

  bool checked_;
  OpenFile at_;
  struct stat root_ = {};
  int depth_ = 0;  // folders below the data root; -1 outside it
  int links_ = 0;
};

}  // namespace

// Walks to the folder of path and the name the file has in it: below the
// data root from the root, as a checked walk (at the name, a link is
// followed, refused or left to give way as atName says); elsewhere from
// the folder named, as the system finds it. *error is the errno where one
// tells the failure.
FileFailure Locate(const std::string& path, LinkAtName atName, Place& place, int& error) {
  error = 0;
  const std::string last = fs::path(path).filename().string();
  if (path.empty() || last.empty() || last == "." || last == "..") return FileFailure::BadName;
  std::vector<std::string> parts;
  const bool below = PartsBelowDataRoot(path, parts);
  Walk walk(below);
  error = walk.Start(below ? DataRoot() : FolderOf(path).string());
  if (error) return FileFailureOf(error);
  if (!below) parts = {last};
  std::reverse(parts.begin(), parts.end());
  const FileFailure why = walk.Run(std::move(parts), &atName, &place.name, error);
  place.folder = walk.Take();
  return why;
}

// Walks to a folder as Locate walks to a file's.
FileFailure LocateFolder(const std::string& path, OpenFile& folder) {
  std::vector<std::string> parts;
  const bool below = PartsBelowDataRoot(path, parts);
  Walk walk(below);
  int error = walk.Start(below ? DataRoot() : path);
  if (error) return FileFailureOf(error);
  std::reverse(parts.begin(), parts.end());
  const FileFailure why = below ? walk.Run(std::move(parts), nullptr, nullptr, error) : FileFailure::None;
  folder = walk.Take();
  return why;
}

}  // namespace datafile
