#pragma once
// Writing a whole file so that a failure never leaves a half-written one: the bytes go to a new file
// beside the target, which is then renamed over it.
//
// The target must be a regular file or not exist yet: directories, devices and FIFOs are refused. A symbolic
// link is written through, as editors do, so the file it points to gets the new contents and the link stays.
// A file that is replaced keeps its permission bits. The temporary file is created exclusively under a name
// of its own ("<target>.lumeroc-XXXXXXXX.tmp"), never through something planted at that name, and temporary
// files of a run that was killed while saving the same target are removed by the next successful save.

#include <string>

// Who may read a newly written file: everyone the umask allows, or its owner alone (files that hold
// passwords or downloaded data).
enum class TFileAccess { Shared, OwnerOnly };

// False when anything failed; the target is then as it was and no temporary file is left.
bool ReplaceFileContents(const std::string& path, const std::string& bytes,
                         TFileAccess access = TFileAccess::Shared);
// The same; on failure `reason` says why ("Permission denied", "it is a directory").
bool ReplaceFileContents(const std::string& path, const std::string& bytes, TFileAccess access,
                         std::string& reason);

// "Could not save PATH: REASON." — the message every save that failed shows.
std::string SaveFailureMessage(const std::string& path, const std::string& reason);
