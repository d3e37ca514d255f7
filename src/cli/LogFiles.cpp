#include "cli/LogFiles.h"

#include "platform/SafeFile.h"

#include <filesystem>
#include <iostream>

bool WriteLogSections(const std::vector<TLogSection>& log, const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const TLogSection& section : log) {
        std::string text;
        for (const std::string& row : section.Rows) {
            text += row + "\r\n";
        }
        const std::string path = (std::filesystem::path(folder) / (section.Name + ".txt")).string();
        if (!ReplaceFileContents(path, text)) {
            std::cerr << "render: cannot write the log file \"" << path << "\".\n";
            return false;
        }
    }
    return true;
}
