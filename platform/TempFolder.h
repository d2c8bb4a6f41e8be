#pragma once
// The process's private temporary folder (mode 0700, created with a random
// name, removed at exit). Copies of referenced pictures and downloads live here;
// never a predictable name in a shared folder.

#include <QString>

namespace sw::TempFolder {

// The folder's path, created on first use; empty if it could not be created.
QString path();
// Removes the folder now (tests); the next path() makes a new one.
void remove();

} // namespace sw::TempFolder
