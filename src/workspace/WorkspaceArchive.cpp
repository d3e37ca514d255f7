#include "workspace/WorkspaceArchive.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

const char* const EntryName = "index.dat";

struct TSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct TArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using TSource = std::unique_ptr<zip_source_t, TSourceFree>;

struct TDescriptor {
    explicit TDescriptor(int value) : Value(value) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Value >= 0) {
            close(Value);
        }
    }
    const int Value;
};

} // namespace

TArchiveRead ReadWorkspaceArchive(const std::string& path, std::vector<std::uint8_t>& index) {
    // Opened without waiting: a FIFO given as the file would otherwise block until something writes to it.
    const TDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (file.Value < 0 || fstat(file.Value, &status) != 0) {
        return TArchiveRead::CannotOpen;
    }
    if (!S_ISREG(status.st_mode)) {
        return TArchiveRead::NotAFile;
    }
    std::string bytes;
    char buffer[65536];
    ssize_t count = 0;
    while ((count = read(file.Value, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (count < 0) {
        return TArchiveRead::CannotOpen;
    }
    zip_error_t error;
    zip_error_init(&error);
    TSource source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    zip_error_fini(&error);
    if (!source) {
        return TArchiveRead::CannotOpen;
    }
    zip_error_init(&error);
    std::unique_ptr<zip_t, TArchiveDiscard> archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        return TArchiveRead::NoIndexEntry;
    }
    // The archive owns the source from here on.
    source.release();
    // A second entry of that name would be ignored by the lookup: which one is meant cannot be told.
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    int indexEntries = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        indexEntries += name != nullptr && std::strcmp(name, EntryName) == 0;
    }
    if (indexEntries > 1) {
        return TArchiveRead::Corrupted;
    }
    const zip_int64_t entry = zip_name_locate(archive.get(), EntryName, 0);
    zip_stat_t stat;
    if (entry < 0 || zip_stat_index(archive.get(), static_cast<zip_uint64_t>(entry), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        return TArchiveRead::NoIndexEntry;
    }
    // The size comes from the file: a damaged or hostile directory must not make us inflate or allocate
    // without bound. Deflate packs at most about 1:1030, and no index of real recordings comes near the cap.
    if (stat.size > bytes.size() * 1100 + 1024 || stat.size > MaxWorkspaceIndexSize) {
        return TArchiveRead::Corrupted;
    }
    std::unique_ptr<zip_file_t, TFileClose> content(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(entry), 0));
    if (!content) {
        return TArchiveRead::Corrupted;
    }
    index.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_fread(content.get(), index.data(), stat.size);
    std::uint8_t beyond = 0;
    // Reading past the end checks the CRC and finds an entry longer than it claimed.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size ||
        zip_fread(content.get(), &beyond, 1) != 0) {
        index.clear();
        return TArchiveRead::Corrupted;
    }
    return TArchiveRead::Done;
}

std::optional<std::string> EncodeWorkspaceArchive(std::span<const std::uint8_t> index,
                                                  TWorkProgress* progress) {
    zip_error_t error;
    zip_error_init(&error);
    TSource output(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!output) {
        return std::nullopt;
    }
    // Kept alive past zip_close, which would otherwise free it with the archive.
    zip_source_keep(output.get());
    zip_error_init(&error);
    std::unique_ptr<zip_t, TArchiveDiscard> archive(zip_open_from_source(output.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(output.get());
        return std::nullopt;
    }
    zip_source_t* entry = zip_source_buffer(archive.get(), index.data(), index.size(), 0);
    if (!entry) {
        return std::nullopt;
    }
    const zip_int64_t added = zip_file_add(archive.get(), EntryName, entry, ZIP_FL_ENC_GUESS);
    if (added < 0) {
        zip_source_free(entry);
        return std::nullopt;
    }
    // zlib's default level: libzip would otherwise take the slowest one.
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 6);
    if (progress) {
        zip_register_progress_callback_with_state(
            archive.get(), 0.01,
            [](zip_t*, double done, void* state) {
                static_cast<TWorkProgress*>(state)->Permille = static_cast<int>(done * 1000);
            },
            nullptr, progress);
        zip_register_cancel_callback_with_state(
            archive.get(),
            [](zip_t*, void* state) { return static_cast<TWorkProgress*>(state)->Cancelled ? 1 : 0; },
            nullptr, progress);
    }
    if (zip_close(archive.get()) != 0) {
        return std::nullopt;
    }
    archive.release();

    zip_stat_t stat;
    if (zip_source_stat(output.get(), &stat) != 0 || zip_source_open(output.get()) != 0) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(output.get(), bytes.data(), bytes.size());
    zip_source_close(output.get());
    if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}
