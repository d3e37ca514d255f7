/*
 * Creates a unique temporary folder for one test and removes it with its contents when the object
 * is destroyed. It also offers whole-file binary and text read and write helpers, and a guard that
 * lowers the process's file-size soft limit while it lives and restores the limit and the SIGXFSZ
 * handler afterwards.
 */
#include "support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>

TTempFolder::TTempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the mutable buffer from
    // pattern.data(), and it returns null when it fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumeroc-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    Root = pattern;
}

TTempFolder::~TTempFolder() {
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

std::vector<unsigned char> ReadBinaryFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    // Stream-buffer iterators copy every byte as stored, with no whitespace skipping or newline
    // conversion.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TFileSizeLimit::TFileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed and restored; lowering it below the hard limit needs no
    // privilege.
    SavedSoftLimit = limit.rlim_cur;
    // The write then fails with EFBIG instead of the signal ending the test program.
    SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = SavedSoftLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The handler goes back only after the old limit is restored, so an oversized write in between
    // cannot end the process.
    std::signal(SIGXFSZ, SavedHandler);
}
