#pragma once
// The file targets save when they are finished: they ask the user for a file name and write the file
// through a temporary file, reporting any failure with one message.

#include "platform/UserDialogs.h"

#include <functional>
#include <string>

// Asks with `request`; a cancelled dialog writes nothing. Never throws: it runs in destructors.
// A request that names no folder starts in the folder of the last file saved, else in the default save
// folder; one that names no file suggests the name of the innermost TSuggestedFileName alive.
void SaveThroughDialog(const TFileDialogRequest& request, const std::function<std::string()>& contents);

// The folder of the open workspace; empty when it has none.
void SetDefaultSaveFolder(const std::string& folder);

// The name a save dialog suggests while this object lives: `name` with the characters file systems refuse
// replaced, and the dialog's extension.
class TSuggestedFileName {
public:
    explicit TSuggestedFileName(const std::string& name);
    ~TSuggestedFileName();
    TSuggestedFileName(const TSuggestedFileName&) = delete;
    TSuggestedFileName& operator=(const TSuggestedFileName&) = delete;

    const std::string& Name() const { return SafeName; }

private:
    std::string SafeName;
    const TSuggestedFileName* Outer;
};
