#pragma once
// The files a chart's drawing and log become when charts are written in bulk (render --all, studies): a
// file name from the chart's title, and the log sections as "<section name>.txt", exactly the text the log
// view saves (rows ended by CR LF, UTF-8 without byte-order mark).

#include "charts/Multilog.h"

#include <set>
#include <string>

class TActivityChart;

// The text with every character that cannot stand in a file name replaced by "_".
std::string SafeFileNameText(const std::string& text);
// The section's file name: its safe text and ".txt".
std::string LogFileName(const std::string& sectionName);
// A file name without extension from the chart's title: characters unsafe in file names become "_";
// untitled charts are "chart N" (N its number from 1); a name already in `used` (compared without regard
// to case) gets " (2)", " (3)" …, and the name is added to `used`.
std::string UniqueChartFileBase(const TActivityChart& chart, int number, std::set<std::string>& used);
// Writes every section into the folder (made when missing). Returns "" or the message naming the file
// that could not be written.
std::string WriteLogSections(const TMultilog& log, const std::string& folder);
