/*
 * Writes each log section of a chart into its own text file, named after the section. Control
 * bytes and characters not allowed in paths become "_", and names made only of dots get a "_"
 * prefix, so every section yields a usable file name.
 */
#include "cli/LogFiles.h"

#include "platform/SafeFile.h"

#include <filesystem>
#include <iostream>

std::string SafeFileNameText(const std::string& text) {
    std::string name = text;
    for (char& c : name) {
        // The cast keeps UTF-8 bytes of 128 and above, which a signed char would count below
        // space. Names that differ only in replaced characters give the same file, so "a/b" and
        // "a:b" both become "a_b.txt".
        if (static_cast<unsigned char>(c) < ' ' || std::string("/\\:*?\"<>|").find(c) != std::string::npos) {
            c = '_';
        }
    }
    return name;
}

std::string LogFileName(const std::string& sectionName) {
    std::string name = SafeFileNameText(sectionName);
    // "." and ".." name folders, not files.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) {
        name = "_" + name;
    }
    return name + ".txt";
}

bool WriteLogSections(const TMultilog& log, const std::string& folder) {
    std::error_code error;
    // The error is not checked here; a folder that could not be made shows up as a failed file
    // write.
    std::filesystem::create_directories(folder, error);
    for (int i = 0; i < log.SectionCount(); ++i) {
        const std::string& name = log.SectionName(i);
        const std::string path = (std::filesystem::path(folder) / LogFileName(name)).string();
        if (!ReplaceFileContents(path, log.SectionText(name))) {
            std::cerr << "render: cannot write the log file \"" << path << "\".\n";
            // Writing stops at the first failure, and the files already written stay.
            return false;
        }
    }
    return true;
}
