#pragma once
// Every content root of a test inside its own folder, so that no library
// installed on the machine is listed.
#include "foundation/CAEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

// The bundle library: a folder of the test's own (a relative name) or a given one.
inline void useContentRoots(const QTemporaryDir& dir, const QString& bundle = QStringLiteral("bundle"))
{
    CAEnvironment::Roots roots = CAEnvironment::roots();
    roots.bundleLibrary = QDir::isAbsolutePath(bundle) ? bundle : dir.filePath(bundle);
    roots.userLibrary = dir.filePath(QStringLiteral("user"));
    roots.machineLibrary = dir.filePath(QStringLiteral("machine"));
    CAEnvironment::setRoots(roots);
}
