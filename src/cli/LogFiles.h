#pragma once
// The log sections of a chart as text files: "<section name>.txt" in a folder, rows ended by CR LF,
// UTF-8 without byte-order mark.

#include "charts/ChrActivity.h"

#include <string>
#include <vector>

// False (with a message on standard error) when the folder or a file cannot be written.
bool WriteLogSections(const std::vector<TLogSection>& log, const std::string& folder);
