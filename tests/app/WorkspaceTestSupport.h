#pragma once
// Workspaces for the workspace-file tests: a main form with loaded ADF files and actograms on them, and
// "index.dat" images written directly, for files the program itself would never write.

#include "app/MainForm.h"
#include "charts/ChrActogram.h"
#include "workspace/StreamHash.h"
#include "workspace/WorkspaceArchive.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

// An actogram of the form's dataset at `index`, as a settings dialog would leave it.
inline std::unique_ptr<TActivityChart> ActogramOf(TMainForm& form, int index, const std::string& extra = "") {
    auto chart = std::make_unique<TActogram>();
    form.Workspace().Adopt(*chart);
    chart->ApplySettings(
        "{\"Data.Dataset\":" + std::to_string(form.Datasets().IdentityOf(&form.Datasets()[index])) +
        ",\"Data.Channel\":0" + (extra.empty() ? "" : "," + extra) + "}");
    return chart;
}

inline void PutLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// Recomputes the checksum, so that a change reaches the checks after it.
inline void Reseal(std::vector<std::uint8_t>& index) {
    PutLittleEndian32(index, 6, StreamHash(std::span<const std::uint8_t>(index).subspan(10), 0));
}

inline void WriteWorkspaceFile(const std::string& path, const std::vector<std::uint8_t>& index) {
    const std::optional<std::string> archive = EncodeWorkspaceArchive(index);
    ASSERT_TRUE(archive);
    WriteBinaryFile(path, {archive->begin(), archive->end()});
}

inline std::vector<std::uint8_t> ReadIndexOf(const std::string& path) {
    std::vector<std::uint8_t> index;
    EXPECT_EQ(ReadWorkspaceArchive(path, index), TArchiveRead::Done);
    return index;
}
