#pragma once
// The application's information property list, resources/Info.plist: name, identifier,
// versions, copyright and the other values the application reads by key. Loaded once.

#include <QString>
#include <QVariant>

namespace sw::AppInfo {

// The value under key; invalid when the key or the file is missing.
QVariant value(const QString& key);
// "CFBundleVersion"; empty when missing.
QString bundleVersion();
// Names the organisation and the application, which choose where the preferences and the
// caches are: set before anything reads them (the program, its tests and benchmarks alike).
void nameApplication();
// Forgets the loaded file so the next call reads it again (tests).
void reset();

} // namespace sw::AppInfo
