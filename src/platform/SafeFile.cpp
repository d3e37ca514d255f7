#include "platform/SafeFile.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

bool ReplaceFileContents(const std::string& path, const std::string& bytes, TFileAccess access) {
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                  access == TFileAccess::OwnerOnly ? 0600 : 0666);
    if (descriptor < 0) {
        return false;
    }
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) {
        ::close(descriptor);
        std::error_code error;
        std::filesystem::remove(temporary, error);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(::fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
