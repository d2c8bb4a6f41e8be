#pragma once
// Where native plug-in code may come from. Plug-ins are loaded only from the
// installation's own plug-in folders, and only when the file, its folder and the
// listed folder are owned by root or by the user and writable by no one else:
// no settings value can point the process at a library to run.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QPluginLoader;

namespace sw {

class PlugInFolder
{
public:
    // The first folder holding `fileName`; the first folder's path when none
    // does; empty without folders.
    static QString locate(const QStringList& folders, const QString& fileName);
    // Whether `path` lies in one of the folders and may be loaded; *reason says
    // why not.
    static bool isTrusted(const QString& path, const QStringList& folders, QString* reason = nullptr);
    // Opens an absolute path that isTrusted() allows and checks the opened file
    // again (the same file, its owner and mode): what is loaded next is what was
    // checked, never what the loader's search would pick. The descriptor, kept
    // open while loading, or -1 and *reason.
    static int openTrusted(const QString& path, const QStringList& folders, QString* reason = nullptr);
    // The plug-in's own metadata (what it gave Q_PLUGIN_METADATA), read from the
    // file without running its code; empty for an untrusted file or no plug-in.
    static QJsonObject metaData(const QString& path, const QStringList& folders);

    struct Loaded
    {
        std::unique_ptr<QPluginLoader> loader; // null when nothing was loaded
        QObject* root = nullptr;
        Loaded();
        Loaded(Loaded&&) noexcept;
        Loaded& operator=(Loaded&&) noexcept;
        ~Loaded();
    };
    // The Qt plug-in at `path` when the path is absolute, its canonical form is
    // trusted and the plug-in's metadata (read without running any of its code)
    // names the interface `iid`; loaded by that canonical path, so no library
    // search picks another file. Otherwise nothing is loaded and *reason says why.
    static Loaded load(const QString& path, const QStringList& folders, const char* iid, QString* reason);
};

} // namespace sw
