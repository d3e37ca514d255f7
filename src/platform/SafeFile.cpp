/*
 * Replaces a file's contents so that readers see either the old bytes or the new ones.
 * ReplaceFileContents follows a symbolic link at the path to its file, refuses directories and
 * other non-regular files, and keeps the existing permission bits (only the owner's read and write
 * bits under owner-only access). The bytes go to a new, randomly named temporary file beside the
 * target, which is synced, closed and renamed over the target. Any failure removes the temporary
 * file and leaves a reason text. After a success, leftover temporaries of the same target are
 * deleted.
 */
#include "platform/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string TemporaryTag = ".lumeroc-";
const std::string TemporarySuffix = ".tmp";
constexpr std::size_t TemporaryRandomLength = 8;

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

bool AllOf(const std::string& text, std::size_t from, std::size_t length, const char* characters) {
    // True when the `length` characters starting at `from` all belong to `characters`;
    // find_first_not_of then returns npos or a position at or past the window's end.
    return length > 0 && text.find_first_not_of(characters, from) >= from + length;
}

// A temporary file this code made for the target named `name`: "<name>.lumeroc-XXXXXXXX.tmp", or
// "<name>.<process id>.tmp" as earlier versions named it.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    if (entry.size() <= name.size() + TemporarySuffix.size() || entry.compare(0, name.size(), name) != 0 ||
        !entry.ends_with(TemporarySuffix)) {
        return false;
    }
    // For name "a.adf" (5 characters), a random-form entry has 5 + 9 tag characters + 8 digits + 4
    // = 26 characters, so middleLength is 17 and must equal the tag plus the random digits.
    const std::size_t middle = name.size();
    const std::size_t middleLength = entry.size() - TemporarySuffix.size() - middle;
    if (entry.compare(middle, TemporaryTag.size(), TemporaryTag) == 0) {
        return middleLength == TemporaryTag.size() + TemporaryRandomLength &&
               AllOf(entry, middle + TemporaryTag.size(), TemporaryRandomLength, "0123456789abcdef");
    }
    // The other form needs a dot and at least one digit: entry "a.adf.123.tmp" gives middleLength
    // 4, a dot and three digits.
    return entry[middle] == '.' && AllOf(entry, middle + 1, middleLength - 1, "0123456789");
}

void RemoveLeftTemporaries(const fs::path& target) {
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    // Errors end the scan quietly; this cleanup never fails the save.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        std::error_code statusError;
        // symlink_status keeps a link with a matching name from being followed; only regular files
        // are removed.
        if (IsTemporaryOf(entry, name) && fs::is_regular_file(fs::symlink_status(it->path(), statusError))) {
            fs::remove(it->path(), statusError);
        }
    }
}

// The file a save lands in: the target, or the file a symbolic link at the target leads to.
bool ResolveTarget(const std::string& path, std::string& resolved, std::string& reason) {
    std::error_code error;
    // A path that does not exist is not a link and is used as it stands.
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        resolved = path;
        return true;
    }
    // canonical follows every link in the chain, so the rename below replaces the linked file and
    // the link itself stays.
    resolved = fs::canonical(path, error).string();
    if (error) {
        reason = "it is a symbolic link to a file that does not exist";
        return false;
    }
    return true;
}

// Opens a new temporary file beside the target, exclusively and never through a symbolic link.
int CreateTemporary(const std::string& target, mode_t mode, std::string& temporary, std::string& reason) {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    // Up to 100 names are tried; only a name already taken leads to another try, and any other
    // open error ends at once with its reason.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tag;
        for (std::size_t i = 0; i < TemporaryRandomLength; ++i) {
            tag += "0123456789abcdef"[digit(random)];
        }
        temporary = target + TemporaryTag + tag + TemporarySuffix;
        // O_EXCL and O_NOFOLLOW refuse any existing file or link of that name; the process umask
        // filters `mode`.
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            if (descriptor < 0) {
                reason = ErrorText(errno);
            }
            return descriptor;
        }
    }
    reason = ErrorText(EEXIST);
    return -1;
}

bool WriteAll(int descriptor, const std::string& bytes, std::string& reason) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; a short write continues from where it
        // stopped.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that returns 0 bytes is reported as a full device.
            reason = ErrorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    // The data must reach the disk before the rename makes it the target's contents.
    if (::fsync(descriptor) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    return true;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes, TFileAccess access) {
    std::string reason;
    return ReplaceFileContents(path, bytes, access, reason);
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, TFileAccess access,
                         std::string& reason) {
    std::string target;
    if (!ResolveTarget(path, target, reason)) {
        return false;
    }
    // Only a new file gets this mode, filtered by the umask when it is opened.
    const mode_t newMode = access == TFileAccess::OwnerOnly ? 0600 : 0666;
    std::optional<mode_t> keptMode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            reason = "it is a directory";
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            reason = "it is not a regular file";
            return false;
        }
        // For example, an existing 0644 file keeps 0600 under owner-only access and 0644
        // otherwise; fchmod below applies this exactly, without the umask.
        keptMode = access == TFileAccess::OwnerOnly ? (existing.st_mode & 0600) : (existing.st_mode & 07777);
    } else if (errno != ENOENT) {
        reason = ErrorText(errno);
        return false;
    }
    std::string temporary;
    const int descriptor = CreateTemporary(target, newMode, temporary, reason);
    if (descriptor < 0) {
        return false;
    }
    bool written = true;
    if (keptMode && ::fchmod(descriptor, *keptMode) != 0) {
        reason = ErrorText(errno);
        written = false;
    }
    written = written && WriteAll(descriptor, bytes, reason);
    // A close error counts only when nothing failed before it, so the first reason is the one
    // kept.
    if (::close(descriptor) != 0 && written) {
        reason = ErrorText(errno);
        written = false;
    }
    // rename replaces the target in one step, because the temporary file lies in the same folder.
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        reason = ErrorText(errno);
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // This runs only after a success, when the new temporary has already been renamed away.
    RemoveLeftTemporaries(target);
    return true;
}

std::string SaveFailureMessage(const std::string& path, const std::string& reason) {
    return "Could not save " + path + ": " + reason + ".";
}
