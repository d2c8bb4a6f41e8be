#pragma once
// The host side of the disc-catalogue plug-in: finds PlatterlyDataExchanger.so,
// loads it once and reads the catalogue through it. The import sheet keeps one
// of these for its lifetime; the plug-in instance and its loader live as long.
//
// Only the installation's trusted plug-in folders can supply the code: the
// setting "CIPXPlatterlyPlugInPath" may choose a file inside one of them, never
// a file elsewhere.

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class IPlatterlyDataExchanger;
class QPluginLoader;

namespace sw {

class PlatterlyPlugIn
{
public:
    static const QString& fileName();    // "PlatterlyDataExchanger.so"
    static const QString& pathSetting(); // "CIPXPlatterlyPlugInPath"

    PlatterlyPlugIn();
    ~PlatterlyPlugIn();
    PlatterlyPlugIn(const PlatterlyPlugIn&) = delete;
    PlatterlyPlugIn& operator=(const PlatterlyPlugIn&) = delete;

    // ---- finding the plug-in --------------------------------------------------------
    // The setting when it holds a string; otherwise the first plug-in folder
    // holding the file (machine-wide, then the installation's own), else the
    // first folder's path, which then cannot be opened.
    static QString plugInPath();
    // Looks once: the kept instance, or null when the file is missing or not
    // trusted, its metadata names another interface (its code is then never
    // run), or its root object does not conform. Later calls answer the same.
    IPlatterlyDataExchanger* createTWFPlugInInstance();

    // ---- reading the catalogue ------------------------------------------------------
    struct Catalogue
    {
        QVariantList discs; // "Discs List": disc maps
        QVariantList files; // "Files List": per disc, the list of its file maps
    };
    // One answer of the plug-in, checked: both lists present, of equal length,
    // holding maps and lists of maps. Any thread, several at once.
    std::optional<Catalogue> readCatalogue() const;
    // Drops the lists, then keeps a new copy of the catalogue when the plug-in
    // answers one (and marks the catalogue imported).
    void loadData();
    // Whether a catalogue has been read at least once.
    bool isImported() const { return m_imported; }
    // The lists of the last loadData(); absent when it gave none.
    const std::optional<Catalogue>& catalogue() const { return m_catalogue; }

private:
    std::unique_ptr<QPluginLoader> m_loader;
    IPlatterlyDataExchanger* m_instance = nullptr;
    bool m_searched = false;
    std::optional<Catalogue> m_catalogue;
    bool m_imported = false;
};

} // namespace sw
