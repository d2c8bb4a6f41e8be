#pragma once
// The document writer names copied pictures after a number drawn per process;
// generators fix it so that two builds write the same package.
#include <QString>

// Renames the package's drawn picture files and the references to them in its
// "doc.thread"; false when a file cannot be renamed or the thread rewritten.
bool fixPictureNames(const QString& package);
