#pragma once
// The log sections of a chart as text files: "<section name>.txt" in a folder, exactly the text the log
// view saves (rows ended by CR LF, UTF-8 without byte-order mark).

#include "charts/Multilog.h"

#include <string>

// The text with every character that cannot stand in a file name replaced by "_".
std::string SafeFileNameText(const std::string& text);
// The section's file name: its safe text and ".txt".
std::string LogFileName(const std::string& sectionName);
// False (with a message on standard error) when the folder or a file cannot be written.
bool WriteLogSections(const TMultilog& log, const std::string& folder);
