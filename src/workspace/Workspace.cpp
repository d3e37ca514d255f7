/*
 * Moves the document to and from a workspace file. Saving collects every record into a
 * TWorkspaceIndexWriter, then WriteFile zips the index and replaces the file. Opening has
 * ReadIndex unzip, parse and check the index, ReadFile decode the datasets into a
 * TWorkspaceContent, and Replace rebuild the datasets and charts from it. WriteFile and ReadFile
 * touch no member of the document.
 */
#include "workspace/Workspace.h"

#include "charts/ChartRegistry.h"
#include "charts/Palette.h"
#include "data/ADFReader.h"
#include "data/TextRecording.h"
#include "data/Tools.h"
#include "platform/SafeFile.h"
#include "platform/UserDialogs.h"
#include "workspace/WorkspaceArchive.h"

#include <algorithm>
#include <new>

namespace {

const char* const MessageCaption = "Lumeroc";
const char* const ObsoleteFormat =
    "This file cannot be opened with this version because its format is obsolete.";

// Settings of the workspace's own format are a JSON object; anything else is an older format.
bool IsSettingsObject(const std::string& text) {
    // Only whether the text loads matters; the parsed settings are discarded.
    TSettings settings;
    return settings.LoadFromText(text);
}

// The message for a file that cannot become the workspace, or "" when it can.
std::string CheckRecords(const TWorkspaceIndex& index) {
    for (const TWorkspaceChartRecord& chart : index.Charts) {
        // CreateChart serves as a test of the kind, and its chart is discarded at once; for
        // content from ReadFile, this is what keeps Replace's CreateChart from returning null.
        if (!CreateChart(chart.Kind)) {
            return "Unknown chart type.";
        }
        if (!IsSettingsObject(chart.Settings)) {
            return ObsoleteFormat;
        }
    }
    return "";
}

// Returns the message of the first failure: an archive error, then a parse error, then the record
// checks.
std::string ReadIndex(const std::string& path, TWorkspaceIndex& index) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWorkspaceArchive(path, bytes)) {
    case TArchiveRead::CannotOpen:
        return "Selected file could not be opened. Another application may be blocking it.";
    case TArchiveRead::NotAFile:
        return "Could not open " + path + ": it is not a regular file.";
    case TArchiveRead::NoIndexEntry:
        return "Unexpected file structure";
    case TArchiveRead::Corrupted:
        return "Error: File is corrupted.";
    case TArchiveRead::Done:
        break;
    }
    const std::string message = ParseWorkspaceIndex(std::move(bytes), index);
    return message.empty() ? CheckRecords(index) : message;
}

// The dataset of a text dataset's record: its samples as stored, the rest worked out as when the file
// was read, then its own texts.
std::unique_ptr<TActivityData> StoredTextDataset(const TWorkspaceDatasetRecord& record) {
    const TWorkspaceTextDataset& text = *record.Text;
    auto dataset = std::make_unique<TActivityData>();
    // The parser accepted only an area of exactly `count` whole samples, so this division leaves
    // no remainder.
    const std::size_t count = text.Samples.size() / WorkspaceTextSampleSize;
    dataset->Samples.resize(count);
    const std::uint8_t* in = text.Samples.data();
    // Reads a little-endian 16-bit value as signed: bytes FF FF give -1.
    const auto value = [](const std::uint8_t* at) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
    };
    for (TActivitySample& sample : dataset->Samples) {
        // A stored sample holds the time as 32-bit little-endian at offset 0, then the two
        // channels and the temperature as 16-bit values at 4, 6 and 8.
        sample.Time = static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) | in[1] << 8 | in[2] << 16 |
                                                static_cast<std::uint32_t>(in[3]) << 24);
        sample.Channel1 = value(in + 4);
        sample.Channel2 = value(in + 6);
        sample.Temperature = value(in + 8);
        in += WorkspaceTextSampleSize;
    }
    // Called before the stored channel names, import settings and texts are set, so anything it
    // puts in those fields is overwritten by them.
    CompleteTextDataset(*dataset, text.Interval);
    dataset->ChannelNames = text.ChannelNames;
    dataset->TextImport = std::make_shared<const TTextImportSettings>(text.Settings);
    std::size_t begin = 0;
    // Fills each slot with the next CR LF-ended piece. min turns a missing terminator (npos) into
    // the end, and later slots stay empty: "A\r\nB\r\n" into three slots gives "A", "B", "".
    for (std::string& part : dataset->Strings) {
        const std::size_t end = std::min(record.Strings.find("\r\n", begin), record.Strings.size());
        part = begin < record.Strings.size() ? record.Strings.substr(begin, end - begin) : std::string();
        begin = end + 2;
    }
    return dataset;
}

// The dataset of a stored record, or null for a version-1 record whose image was rejected (its message
// goes to `rejected`).
std::unique_ptr<TActivityData> StoredDataset(const TWorkspaceDatasetRecord& record,
                                             std::vector<std::string>& rejected) {
    if (record.Text) {
        return StoredTextDataset(record);
    }
    auto dataset = std::make_unique<TActivityData>();
    // A non-empty message means the image was rejected; from version 2 on, the dataset is still
    // kept.
    const std::string message = DecodeADFImage(record.Image, *dataset);
    if (!message.empty()) {
        rejected.push_back(message);
        if (record.Version == 1) {
            return nullptr;
        }
    }
    std::size_t begin = 0;
    for (std::string& text : dataset->Strings) {
        const std::size_t end = std::min(record.Strings.find("\r\n", begin), record.Strings.size());
        text = begin < record.Strings.size() ? record.Strings.substr(begin, end - begin) : std::string();
        begin = end + 2;
    }
    if (!message.empty()) {
        // record.Record points into the index bytes, which die with ReadFile's local index, so the
        // raw record is copied. AddRecords writes this copy back for a dataset that is not Loaded.
        dataset->WorkspaceRecord.assign(record.Record.begin(), record.Record.end());
    }
    return dataset;
}

} // namespace

TWorkspace::~TWorkspace() {
    Clear();
}

void TWorkspace::Clear() {
    // Charts first: they unlink themselves from the datasets they draw.
    while (ChartItems.Count() > 0) {
        ChartItems.Delete(ChartItems.Count() - 1);
    }
    DatasetItems.Clear();
}

std::string TWorkspace::SaveRecords(TWorkspaceIndexWriter& writer) const {
    // On failure the writer may already hold earlier records; Save writes only when this returns
    // "".
    try {
        AddRecords(writer);
    } catch (const TWorkspaceTextTooLong& error) {
        return "The workspace cannot be saved: " + std::string(error.what()) +
               " is longer than 65535 characters.";
    } catch (const std::bad_alloc&) {
        return "The workspace could not be saved: there was not enough memory.";
    } catch (const std::exception& error) {
        return "The workspace could not be saved: " + std::string(error.what());
    }
    return "";
}

void TWorkspace::AddRecords(TWorkspaceIndexWriter& writer) const {
    for (int i = 0; i < DatasetItems.Count(); ++i) {
        const TActivityData& dataset = DatasetItems[i];
        // A dataset that is not Loaded is written only through its kept raw record; one without
        // such a record is left out of the file.
        if (dataset.State != TDatasetState::Loaded) {
            if (!dataset.WorkspaceRecord.empty()) {
                writer.AddDatasetRecord(dataset.WorkspaceRecord);
            }
            continue;
        }
        // Because of this dialog, SaveRecords has to run where the user can be asked.
        if (dataset.LinkedChartCount() == 0 &&
            UserDialogs().AskYesNo("Dataset \"" + dataset.Title() +
                                       "\" has no charts associated with it. Do you wish to exclude it "
                                       "from saving? ",
                                   MessageCaption)) {
            continue;
        }
        // A text-imported dataset uses the UTF-8 text record, which makes the file version 3; any
        // other dataset uses the ADF-image record.
        if (dataset.TextImport) {
            writer.AddTextDataset(dataset);
        } else {
            writer.AddDataset(dataset);
        }
    }
    for (int i = 0; i < ChartItems.Count(); ++i) {
        const TActivityChart& chart = ChartItems[i];
        writer.AddChart(chart.ChartKind, chart.AutoTitle ? "(auto)" : chart.Title, chart.Description,
                        chart.SaveSettingsText());
    }
}

std::string TWorkspace::WriteFile(const TWorkspaceIndexWriter& records, const std::string& path,
                                  TWorkProgress& progress) {
    try {
        const std::vector<std::uint8_t> index = records.Finish();
        const std::optional<std::string> archive = EncodeWorkspaceArchive(index, &progress);
        // Checked before the result: a cancelled encode yields no archive, and this keeps a cancel
        // from being reported as a failure.
        if (progress.Cancelled) {
            return "";
        }
        if (!archive) {
            return SaveFailureMessage(path, "the archive could not be built");
        }
        std::string reason;
        if (!ReplaceFileContents(path, *archive, TFileAccess::Shared, reason)) {
            return SaveFailureMessage(path, reason);
        }
    } catch (const std::bad_alloc&) {
        return SaveFailureMessage(path, "there was not enough memory");
    } catch (const std::exception& error) {
        return SaveFailureMessage(path, error.what());
    }
    return "";
}

bool TWorkspace::Save(const std::string& path) {
    TWorkspaceIndexWriter records;
    std::string message = SaveRecords(records);
    if (message.empty()) {
        // No one cancels this progress, so the write runs until it completes or fails.
        TWorkProgress progress;
        message = WriteFile(records, path, progress);
    }
    if (!message.empty()) {
        UserDialogs().ShowMessage(message, MessageCaption, TMessageKind::Error);
        return false;
    }
    // The name changes only after a successful write; Modified is left to the caller.
    File = path;
    return true;
}

std::string TWorkspace::ReadFile(const std::string& path, TWorkspaceContent& content,
                                 TWorkProgress& progress) {
    TWorkspaceIndex index;
    const std::string message = ReadIndex(path, index);
    if (!message.empty()) {
        return message;
    }
    // Reset only after the index passed every check, so a file refused early leaves the caller's
    // content as it was.
    content = TWorkspaceContent();
    std::size_t done = 0;
    for (const TWorkspaceDatasetRecord& record : index.Datasets) {
        // A cancel returns "" with only the datasets decoded so far, so the caller must check
        // Cancelled before handing the content to Replace.
        if (progress.Cancelled) {
            return "";
        }
        // A null result adds neither a dataset nor a link, which keeps Links index-aligned with
        // Datasets; its message is already in RejectedImages.
        if (std::unique_ptr<TActivityData> dataset = StoredDataset(record, content.RejectedImages)) {
            content.Datasets.push_back(std::move(dataset));
            // Version 1 stored no link; one made from its texts would name a file that never existed.
            content.Links.push_back(record.Version == 1 ? std::string() : record.Link);
        }
        // The loop body runs only when datasets exist, so the divisor is never zero; with three
        // datasets Permille goes 333, 666, 1000.
        progress.Permille = static_cast<int>(1000 * ++done / index.Datasets.size());
    }
    content.Charts = std::move(index.Charts);
    return "";
}

void TWorkspace::Replace(TWorkspaceContent content, const std::function<void(TActivityChart&)>& prepare) {
    Clear();
    for (const std::string& message : content.RejectedImages) {
        UserDialogs().ShowMessage(message, ADFLoadCaption, TMessageKind::Error);
    }
    for (std::size_t i = 0; i < content.Datasets.size(); ++i) {
        // Runs before Add, so each dataset is compared only with those already added from this
        // file; the first dataset with an ID keeps it.
        KeepIdentityUnique(*content.Datasets[i]);
        DatasetItems.Add(std::move(content.Datasets[i]), content.Links[i]);
    }
    PaletteList().ResetToBuiltIn();
    RefusedCharts = 0;
    for (const TWorkspaceChartRecord& record : content.Charts) {
        // Never null for content from ReadFile, since CheckRecords refused unknown kinds.
        std::unique_ptr<TActivityChart> created = CreateChart(record.Kind);
        TActivityChart& chart = *created;
        // Adopted and appended before the title and settings are applied. `chart` stays valid
        // after the move, because only the owning pointer moves.
        Adopt(chart);
        ChartItems.Append(std::move(created));
        chart.SetTitle(record.Title);
        chart.SetDescription(record.Description);
        if (prepare) {
            prepare(chart);
        }
        try {
            chart.RestoreSettingsText(record.Settings);
        } catch (const TChartSettingsRefused& error) {
            ++RefusedCharts;
            // Count() is this chart's 1-based position, since it was just appended.
            UserDialogs().ShowMessage("Chart " + std::to_string(ChartItems.Count()) + " (\"" + chart.Title +
                                          "\") was refused and is kept unchanged: " + error.what(),
                                      MessageCaption, TMessageKind::Warning);
        } catch (const std::bad_alloc&) {
            // Out of memory propagates and leaves the charts made so far in the document.
            throw;
        } catch (const std::exception& error) {
            // The chart stays, drawing nothing (its dataset is missing) or what its settings allow.
            UserDialogs().ShowMessage(error.what(), MessageCaption, TMessageKind::Warning);
        }
    }
}

void TWorkspace::KeepIdentityUnique(TActivityData& dataset) {
    const int holder = DatasetItems.IndexOfID(dataset.ID());
    if (holder < 0) {
        return;
    }
    const std::string shared = dataset.ID();
    // Draws new IDs until one matches no dataset already in the list.
    while (DatasetItems.IndexOfID(dataset.ID()) >= 0) {
        dataset.SetID(RandomID(8));
    }
    const std::string kept = DatasetItems[holder].Title();
    UserDialogs().ShowMessage("Dataset \"" + dataset.Title() + "\" has the ID \"" + shared +
                                  "\" of dataset \"" + kept +
                                  "\" and was given a new one; the charts of that ID show \"" + kept + "\".",
                              MessageCaption, TMessageKind::Warning);
}

bool TWorkspace::Open(const std::string& path, const std::function<void(TActivityChart&)>& prepare) {
    TWorkspaceContent content;
    TWorkProgress progress;
    const std::string message = ReadFile(path, content, progress);
    if (!message.empty()) {
        UserDialogs().ShowMessage(message, MessageCaption, TMessageKind::Error);
        return false;
    }
    Replace(std::move(content), prepare);
    File = path;
    // The refused-chart count from Replace stays available to the caller.
    Modified = false;
    return true;
}
