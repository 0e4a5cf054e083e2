#pragma once
// What the library's changes and reads share with its session (library.cpp), which holds the open
// store, the count of changes and the sink for messages.
#include <string>

#include "library/library_messages.h"

// Takes the store's last status as the library's error code; true when the call succeeded.
bool RecordLibraryStatus();

// Raised by everything that may change what the library holds, so that a window keeping a list
// drawn from the library knows when to draw it again.
void NoteLibraryChange();

void ShowLibraryMessage(const std::string& text, unsigned style = kLibraryWarningStyle);

// `text` followed by the last error code, as the change messages read.
void ShowLibraryFailure(const std::string& text);

// Commits a change unless commits are held; shows `failureText` with the code when it fails.
bool CommitLibraryChange(const std::string& failureText);
