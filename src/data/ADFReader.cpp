#include "data/ADFReader.h"

#include "data/DateTimeFormats.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr std::int32_t LastSampleSecond = 2147483647;
constexpr double FirstTimeBeforeLoading = 109575.0; // 2200-01-01
const char* const EnDash = "\xE2\x80\x93";
constexpr int ReaderSegmentGapMinutes = 60;

// How the records of one image become samples.
struct TRecordDecoding {
    std::uint32_t IndexBound = 0;
    std::uint32_t Interval = 0;
    int ChannelMask = 0;     // 0 in mode 0, whose channels are 0
    int TemperatureMask = 0; // 0 without the temperature flag: the stored byte counts as 103
    std::uint32_t GapSeconds = 0;
};

struct TDecodedBlock {
    std::size_t Kept = 0;
    // Some kept sample steps back, or on by the segment gap or more: only then can the block hold the
    // end of a segment or samples out of order.
    bool StepsApart = false;
};

// Decodes `count` records into `samples`, dropping the invalid ones. `last` is the time of the sample
// kept before (0 at the start); it becomes that of the last one kept. Apart from everything else the loop
// keeps all it needs in registers, and it has no branch per record: a dropped record is written too and then
// overwritten by the next one.
TDecodedBlock DecodeRecords(const std::uint8_t* record, std::size_t count, TActivitySample* samples,
                            const TRecordDecoding& decoding, std::uint32_t& last) {
    std::size_t kept = 0;
    bool apart = false;
    std::uint32_t previous = last;
    for (const std::uint8_t* end = record + count * ADFRecordSize; record < end; record += ADFRecordSize) {
        // The processor's own read-ahead stops at every 4 KiB page of the image.
        __builtin_prefetch(record + 1024);
        const std::uint32_t index = ReadADFSampleIndex(record);
        const std::uint32_t time = index * decoding.Interval;
        samples[kept] = {
            static_cast<std::int32_t>(time), static_cast<std::int16_t>(record[3] & decoding.ChannelMask),
            static_cast<std::int16_t>(record[4] & decoding.ChannelMask),
            static_cast<std::int16_t>((record[5] - ADFTemperatureBias) & decoding.TemperatureMask)};
        const bool valid = (index < decoding.IndexBound) & (record[5] != ADFInvalidRecordMarker);
        // A step back wraps round to a large unsigned step.
        apart |= valid & (time - previous >= decoding.GapSeconds);
        previous = valid ? time : previous;
        kept += valid;
    }
    last = previous;
    return {kept, apart};
}

constexpr std::size_t DecodingBlockRecords = 2048;

// Decodes the records from `first` to before `end` of the image into `samples`, block by block, and notes
// each block's outcome in `blocks`. Its first kept sample always counts as stepping apart, since the
// sample before it is not known here.
void DecodeBlocks(const std::uint8_t* image, std::size_t first, std::size_t end, TActivitySample* samples,
                  const TRecordDecoding& decoding, std::vector<TDecodedBlock>& blocks) {
    // No sample time reaches 2^31, so every time is at least the gap after this one.
    std::uint32_t last = 0x80000000u;
    std::size_t kept = 0;
    for (TDecodedBlock& block : blocks) {
        const std::size_t count = std::min(DecodingBlockRecords, end - first);
        block = DecodeRecords(image + ADFHeaderSize + first * ADFRecordSize, count, samples + kept, decoding,
                              last);
        kept += block.Kept;
        first += count;
    }
}

} // namespace

std::string ReadADFFile(const std::string& path, TADFFileImage& image) {
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        return "Cannot open file \"" + path + "\".";
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    image.Size = size > 0 ? static_cast<std::size_t>(size) : 0;
    image.Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(image.Size);
    if (!file.read(reinterpret_cast<char*>(image.Bytes.get()), static_cast<std::streamsize>(image.Size))) {
        return "Cannot read file \"" + path + "\".";
    }
    return "";
}

std::string DecodeADFImage(std::span<const std::uint8_t> bytes, TActivityData& dataset) {
    if (bytes.size() < ADFHeaderSize) {
        return "File size is to small for a valid Orbicol data file.";
    }
    const std::uint8_t* image = bytes.data();
    const std::size_t size = bytes.size();
    for (std::size_t k = 0; k < 4; ++k) {
        if (image[ADFMagicOffset + k] != ADFMagicByte) {
            return "Not a Orbicol data file.";
        }
    }
    if (image[ADFDataTypeOffset] != ADFActivityDataType) {
        return "File does not contain activity data.";
    }
    if (image[ADFCollarTypeOffset] != ADFCollarType) {
        return "Collar type of data is not valid.";
    }
    if ((size - ADFHeaderSize) % ADFRecordSize != 0) {
        return "File size does not match an Activity Data File.";
    }
    const TModeAndInterval resolved = ResolveMode(image[ADFModeCodeOffset], image[ADFModeParameterOffset]);
    // An interval of 0 (modes 4 to 7 with parameter 0) would put every sample at 2000-01-01.
    if (resolved.Mode > 7 || resolved.Interval <= 0) {
        return "Activity mode of file can not be processed.";
    }

    const std::int32_t interval = resolved.Interval;
    const std::size_t recordCount = (size - ADFHeaderSize) / ADFRecordSize;
    const TRecordDecoding decoding = {.IndexBound = static_cast<std::uint32_t>(LastSampleSecond / interval),
                                      .Interval = static_cast<std::uint32_t>(interval),
                                      .ChannelMask = resolved.Mode != 0 ? 0xFF : 0,
                                      .TemperatureMask = image[ADFTemperatureFlagOffset] != 0 ? 0xFFFF : 0,
                                      .GapSeconds = ReaderSegmentGapMinutes * 60};

    // Sized once from the file, without writing it, and decoded block by block straight into place. A
    // block whose samples step apart is looked at again for the order and the segments while it is still
    // in the cache. A large file's second half is decoded at the same time on a second thread, into the
    // room from its first record `middle` on (kept samples never outnumber records), and taken in order
    // afterwards; smaller files have no second half.
    TActivitySampleArray samples;
    samples.resize(recordCount);
    const std::size_t middle = recordCount >= ParallelDecodingRecords
                                   ? recordCount / 2 / DecodingBlockRecords * DecodingBlockRecords
                                   : recordCount;
    std::vector<TDecodedBlock> secondHalf((recordCount - middle + DecodingBlockRecords - 1) /
                                          DecodingBlockRecords);
    // Declared after what it writes, so that it is joined before that goes away, whatever happens.
    std::jthread worker;
    if (middle < recordCount) {
        worker = std::jthread(
            [&] { DecodeBlocks(image, middle, recordCount, samples.data() + middle, decoding, secondHalf); });
    }
    std::size_t accepted = 0;
    bool ordered = true;
    std::vector<TSampleSegment> segments;
    TSegmentSplitter splitter(segments, ReaderSegmentGapMinutes * 60);
    // Takes a decoded block whose samples start at `accepted`.
    const auto take = [&](const TDecodedBlock& block) {
        const std::size_t blockEnd = accepted + block.Kept;
        if (block.StepsApart) {
            ordered = ordered && splitter.Feed(samples, accepted, blockEnd);
        }
        accepted = blockEnd;
    };
    std::uint32_t last = 0;
    for (std::size_t first = 0; first < middle; first += DecodingBlockRecords) {
        take(DecodeRecords(image + ADFHeaderSize + first * ADFRecordSize,
                           std::min(DecodingBlockRecords, middle - first), samples.data() + accepted,
                           decoding, last));
    }
    if (worker.joinable()) {
        worker.join();
        std::size_t kept = 0;
        for (const TDecodedBlock& block : secondHalf) {
            kept += block.Kept;
        }
        // Closes the room the first half's dropped records left.
        std::memmove(samples.data() + accepted, samples.data() + middle, kept * sizeof(TActivitySample));
        for (const TDecodedBlock& block : secondHalf) {
            take(block);
        }
    }
    samples.resize(accepted);
    // Shrinking copies every sample: worth it only when many records were dropped.
    if (samples.capacity() - accepted > samples.capacity() / 8) {
        samples.shrink_to_fit();
    }
    // A Shell sort of ordered samples moves nothing, so ordered input skips it.
    if (ordered) {
        splitter.Finish(accepted);
    } else {
        ShellSortByTime(samples);
    }

    // Sorted, the first and last samples hold the earliest and latest times.
    double firstTime = accepted > 0 ? SampleDateTime(samples.front().Time) : FirstTimeBeforeLoading;
    const double lastTime = accepted > 0 ? SampleDateTime(samples.back().Time) : DateOf2000;
    // Back to the start of the first sample's interval, but not before 2000-01-01.
    const double intervalStart = firstTime - (interval - 1) / SecondsPerDay;
    firstTime = intervalStart > DateOf2000 ? intervalStart : DateOf2000;

    std::copy(image, image + ADFHeaderSize, dataset.Header.begin());
    dataset.Mode = resolved.Mode;
    dataset.Interval = interval;
    dataset.Samples = std::move(samples);
    dataset.FirstTime = firstTime;
    dataset.LastTime = lastTime;
    if (ordered) {
        dataset.Segments = std::move(segments);
    } else {
        dataset.BuildSegments(ReaderSegmentGapMinutes);
    }
    dataset.SetDateText(FormatShortDate(dataset.FirstTime) + EnDash +
                        FormatShortDate(dataset.LastTime - interval / 2.0 / SecondsPerDay));
    dataset.SetModeText(std::string(ActivityModeNames[static_cast<std::size_t>(dataset.Mode)]) + ", " +
                        std::to_string(dataset.Interval) + "s");
    dataset.State = TDatasetState::Loaded;
    return "";
}
