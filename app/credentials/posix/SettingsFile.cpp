// The store on Linux: the settings file QSettings would use for this program,
// $XDG_CONFIG_HOME/viderur/viderur.conf or ~/.config/viderur/viderur.conf, read and written
// without QSettings, which opens whatever it finds there (and blocks for ever on a FIFO) and takes
// a damaged file in part as the whole. Nothing but a regular file is ever opened.
#include "SettingsText.h"
#include "StoreBackend.h"
#include "credentials/OperatorCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace credentials::backend {

namespace {

// The program's own file is well under a kilobyte.
constexpr off_t kMaxSize = 64 * 1024;

// Lexically, as QDir::cleanPath does: no "." or empty parts, ".." taken back, no trailing "/".
std::string CleanPath(const std::string& path) {
    std::vector<std::string> parts;
    const bool absolute = path.starts_with('/');
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);
        }
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        clean += (i == 0 ? "" : "/") + parts[i];
    }
    return clean.empty() ? "." : clean;
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(int error) {
    switch (error) {
    case EACCES:
        return "permission denied";
    case ELOOP:
        return "a loop of symbolic links";
    case ENOTDIR:
        return "a part of its path is not a folder";
    case ENAMETOOLONG:
        return "its name is too long";
    default:
        return std::strerror(error);
    }
}

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// A missing file means "none set" only when the folders above it are really there: a link to a
// folder that is gone (a home on an unmounted disk) makes the settings unreachable, not empty.
std::optional<std::string> UnreachableFolder(const std::string& file) {
    for (std::string folder = Parent(file);; folder = Parent(folder)) {
        struct stat info {};
        if (lstat(folder.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode) && stat(folder.c_str(), &info) != 0) {
                return "its folder " + folder + " is a symbolic link to nothing";
            }
            return std::nullopt;
        }
        if (errno != ENOENT || folder == "/" || folder == ".") {
            return std::nullopt;
        }
    }
}

// The file itself, or the regular file a symbolic link leads to, or why there is none to use.
struct Target {
    std::optional<std::string> damage;
    bool exists = false;
    bool link = false;
    std::string path; // the file to read or replace
    struct stat info {};
};

Target Find(const std::string& file) {
    Target target;
    target.path = file;
    if (lstat(file.c_str(), &target.info) != 0) {
        if (errno == ENOENT) {
            target.damage = UnreachableFolder(file);
        } else {
            target.damage = "it cannot be reached: " + Reason(errno);
        }
        return target;
    }
    target.exists = true;
    if (S_ISLNK(target.info.st_mode)) {
        target.link = true;
        char resolved[PATH_MAX];
        if (realpath(file.c_str(), resolved) == nullptr || stat(resolved, &target.info) != 0) {
            target.damage = errno == ENOENT
                                ? std::string("it is a symbolic link to nothing")
                                : "it is a symbolic link that cannot be followed: " + Reason(errno);
            return target;
        }
        target.path = resolved;
    }
    if (!S_ISREG(target.info.st_mode)) {
        target.damage = "it is " + Kind(target.info.st_mode) + ", not a regular file";
    }
    return target;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Creates the missing folders above `file`, private to the user, as the base-directory
// convention asks of a program that writes its settings.
std::optional<std::string> MakeFolders(const std::string& file) {
    const std::string folder = Parent(file);
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? std::nullopt
                                     : std::optional<std::string>(folder + " is not a folder");
    }
    if (const auto why = MakeFolders(folder)) {
        return why;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot make the folder " + folder + ": " + Reason(errno);
    }
    return std::nullopt;
}

// Replaces `path` by a file holding `content`, readable by its owner only: written beside it,
// flushed to the disk, then renamed over it, so that a cut in between leaves the old file or the
// new one and never a part of either.
std::optional<std::string> Replace(const std::string& path, std::string_view content) {
    std::string temporary = Parent(path) + "/.viderur-operator.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return Reason(errno);
    }
    const bool written =
        fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = written ? errno : error;
        unlink(temporary.c_str());
        return Reason(failure);
    }
    SyncFolder(Parent(path));
    return std::nullopt;
}

} // namespace

std::string UsersOwnPlace() {
    // Where QSettings puts the user's settings of an organisation and an application.
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder =
        configHome != nullptr && *configHome != '\0'
            ? std::string(configHome)
            : CleanPath(home != nullptr && *home != '\0' ? home : "/") + "/.config";
    if (!folder.starts_with('/')) {
        char cwd[PATH_MAX];
        folder = std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/") + "/" + folder;
    }
    return CleanPath(folder + "/" + kOrganization + "/" + kApplication + ".conf");
}

std::string Location(const std::string& place) {
    return place;
}

RawEntry ReadEntry(const std::string& place) {
    const Target target = Find(place);
    if (target.damage || !target.exists) {
        return {target.damage, false, {}, {}};
    }
    if (target.info.st_size > kMaxSize) {
        return {"it is far larger than a settings file of this program", false, {}, {}};
    }
    // Not blocking, in case a FIFO took the file's place since it was looked at; then the
    // descriptor is checked to be that same regular file.
    const int fd = open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {"it cannot be read: " + Reason(errno), false, {}, {}};
    }
    struct stat opened {};
    std::string content;
    std::optional<std::string> damage;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_ino != target.info.st_ino || opened.st_dev != target.info.st_dev) {
        damage = "it changed while it was being read";
    }
    char buffer[4096];
    while (!damage) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            damage = "it cannot be read: " + Reason(errno);
        } else if (got == 0) {
            break;
        } else if (content.size() + static_cast<std::size_t>(got) > kMaxSize) {
            damage = "it is far larger than a settings file of this program";
        } else {
            content.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    if (damage) {
        return {damage, false, {}, {}};
    }
    return settingstext::Parse(content);
}

std::optional<std::string> WriteEntry(const std::string& place, std::string_view user,
                                      std::string_view passwordHash) {
    const Target target = Find(place);
    if (target.damage && target.exists) {
        const bool folder = !target.link && S_ISDIR(target.info.st_mode);
        return *target.damage + (folder ? "; move it out of the way"
                                        : "; remove it with \"viderur-operator --reset\" first");
    }
    if (target.damage) {
        return target.damage;
    }
    if (!target.exists) {
        if (const auto why = MakeFolders(place)) {
            return why;
        }
    }
    return Replace(target.path, settingstext::Format(user, passwordHash));
}

std::optional<std::string> RemoveEntry(const std::string& place) {
    const Target target = Find(place);
    if (!target.exists) {
        return target.damage;
    }
    if (target.link && !target.damage) {
        // The link stays, so that a settings file kept elsewhere on purpose stays in use.
        return Replace(target.path, "");
    }
    if (!target.link && S_ISDIR(target.info.st_mode)) {
        return "it is a folder; move it out of the way";
    }
    // A regular file, or something in its place that is no settings at all (a FIFO, a broken
    // link): removing the name loses nothing.
    if (unlink(place.c_str()) != 0) {
        return Reason(errno);
    }
    SyncFolder(Parent(place));
    return std::nullopt;
}

} // namespace credentials::backend
