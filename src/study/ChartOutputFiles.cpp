/*
 * Turns chart titles and log section names into file names, and writes a chart's log sections as
 * files. SafeFileNameText is the common step. LogFileName and UniqueChartFileBase add fallbacks
 * for empty or all-dot names. UniqueChartFileBase keeps the caller's set of used names in lower
 * case, so later calls avoid them.
 */
#include "study/ChartOutputFiles.h"

#include "charts/ChrActivity.h"
#include "data/Tools.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <filesystem>

std::string SafeFileNameText(const std::string& text) {
    std::string name = text;
    for (char& c : name) {
        // Characters below space and the nine characters in the quoted set become "_". Bytes of
        // 0x80 and above are left as they are.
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

std::string UniqueChartFileBase(const TActivityChart& chart, int number, std::set<std::string>& used) {
    std::string base = SafeFileNameText(chart.Title);
    // Trailing spaces and dots are dropped, so "Week 1. " becomes "Week 1".
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) {
        base.pop_back();
    }
    if (base.empty() || base.find_first_not_of('.') == std::string::npos) {
        base = "chart " + std::to_string(number);
    }
    std::string candidate = base;
    // With "a" already used, a title "A" becomes "A (2)", and then "A (3)" if that is taken too.
    for (int k = 2; used.count(LowerCase(candidate)) > 0; ++k) {
        candidate = base + " (" + std::to_string(k) + ")";
    }
    used.insert(LowerCase(candidate));
    return candidate;
}

std::string WriteLogSections(const TMultilog& log, const std::string& folder) {
    std::error_code error;
    // A failure to make the folder is not reported here; it surfaces as the first write that
    // fails.
    std::filesystem::create_directories(folder, error);
    for (int i = 0; i < log.SectionCount(); ++i) {
        const std::string& name = log.SectionName(i);
        const std::string path = (std::filesystem::path(folder) / LogFileName(name)).string();
        if (!ReplaceFileContents(path, log.SectionText(name))) {
            return "cannot write the log file \"" + path + "\".";
        }
    }
    return "";
}
