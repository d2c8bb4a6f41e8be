#pragma once
// The key/value archive through which every persistent object of a document
// writes and reads itself. One archive holds one property-list dictionary
// (QVariantMap; leaves are QString or QByteArray); each persistent class has
// one Serialize operation that asks m_bStoring and writes or reads the same keys.
//
// Numbers are stored as C-locale text: reals "%.3f" (read back in single
// precision), integers "%d", flags "YES"/"NO". A reader leaves its target
// untouched and answers false when the key is missing or holds a value of
// another kind than the form expects.
//
// Copies share the dictionary and the package content, so a Serialize
// operation handed a const archive still writes into the caller's record.
//
// A reading archive may instead read a property-list tree in place (a whole
// document): each value is made only when asked for, and no dictionary of the
// records is ever built. Such an archive takes no writes.

#include "base/KernelTypes.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDString.h"
#include "platform/PlistTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace sw {
class PackageItems;
}

class CDDPicture;
class CDDText;
namespace sw {
class AttributedString;
class Font;
} // namespace sw

enum packageType : int {
    kFlatPackageType = 0, // pictures embedded in the dictionary
    kPackageType = 1,     // pictures become files of the document package
};

class CDDArchive
{
public:
    // Lifecycle. A storing archive starts with an empty dictionary (and, for
    // package type 1, empty package content); a reading one with neither.
    explicit CDDArchive(bool storing, packageType type = kFlatPackageType);
    // Copies share dictionary and package content; list mode is not copied.
    CDDArchive(const CDDArchive& other);
    CDDArchive& operator=(const CDDArchive& other);
    CDDArchive(CDDArchive&& other) noexcept;
    CDDArchive& operator=(CDDArchive&& other) noexcept;
    ~CDDArchive();

    // Direction: true while writing.
    bool m_bStoring;

    // Dictionary, current array (list mode) and package content
    void Attach(const QVariantMap& dictionary);
    // The tree's root dictionary, read in place; the archive, its copies and the
    // children read from it keep the tree.
    void AttachTree(std::shared_ptr<const sw::PlistTree> tree);
    // Hands the dictionary out and forgets it (empty when there is none).
    QVariantMap Dettach();
    bool hasDictionary() const { return m_dictionary != nullptr || m_node.isDictionary(); }
    void AttachArray(const QVariantList& array) const;
    QVariantList DettachArray() const;
    bool isInListMode() const { return m_array != nullptr || m_treeArray.isArray(); }
    // Element count of the current array (0 outside list mode).
    int arrayCount() const;

    packageType GetPackageType() const { return m_packageType; }
    void SetArchivePath(const CDDString& path);
    CDDString GetArchivePath() const;

    // Package items: dictionaries {"data": file bytes, "dataRef": file name}.
    static constexpr char kPackageItemData[] = "data";
    static constexpr char kPackageItemDataRef[] = "dataRef";
    static QVariantMap packageItem(const QString& dataRef, const QByteArray& data);
    bool hasPackageContent() const { return m_packageContent != nullptr; }
    QVariantList packageContent() const;
    // Adds an item and answers the file name it is kept under: an item equal to
    // one already there is not added again; one whose name is taken by other
    // bytes, or is a name the package keeps for itself, gets a free name.
    // Without package content nothing is added (the item's own name).
    QString appendPackageItem(const QVariantMap& item) const;

    // Writing. Each answers true when something was stored.
    bool SetData(const char* key) const; // the integer value of the application's bundle version
    bool SetData(const char* key, double value) const;
    bool SetData(const char* key, float value) const;
    bool SetData(const char* key, int value) const;
    bool SetData(const char* key, long value) const;
    bool SetData(const char* key, bool value) const;
    bool SetData(const char* key, const CDDString& value) const; // the plain characters
    bool SetData(const char* key, const CDDColor& value) const;
    bool SetData(const char* key, const CDDPen& value) const;
    bool SetData(const char* key, const sw::Font& value) const; // nothing for an invalid font
    // Rich text: nothing for an empty text (a text storage is an attributed string).
    bool SetData(const char* key, const sw::AttributedString& value) const;
    bool SetData(const char* key, const CDDText& value) const;
    bool SetData(const char* key, CDDPicture& value) const; // may change the picture's data reference
    // The child's dictionary under the key, or appended to the current array in
    // list mode (the key unused); the child's package items move up, renamed as
    // appendPackageItem does, the child's picture references following them.
    bool SetData(const char* key, const CDDArchive& child) const;
    bool SetData(const char* key, const char* value) const = delete; // would store a flag
    bool SetRectData(const char* key, double x, double y, double w, double h) const;
    bool SetClassID(int classID) const;
    // "Document Type" = the type's archive name; nothing for a type without one.
    bool SetDocumentType(documentType type) const;

    // List mode: Begin starts a new current array that SetData(key, child)
    // appends to; End stores it under the key (even when empty).
    void BeginArrayData() const;
    void EndArrayData(const char* key) const;

    // Reading
    bool GetData(const char* key, double* value) const;
    bool GetData(const char* key, float* value) const;
    bool GetData(const char* key, int* value) const;
    bool GetData(const char* key, long* value) const;
    bool GetData(const char* key, bool* value) const;
    bool GetData(const char* key, CDDString& value) const;
    bool GetData(const char* key, CDDColor& value) const;
    bool GetData(const char* key, CDDPen& value) const;
    bool GetData(const char* key, sw::Font& value) const;
    // The stored rich text replaces the contents (as one edit of a text storage).
    bool GetData(const char* key, sw::AttributedString& value) const;
    bool GetData(const char* key, CDDText& value) const;
    bool GetData(const char* key, CDDPicture& value) const;
    // A dictionary becomes the child's dictionary, an array its current array.
    bool GetData(const char* key, CDDArchive& child) const;
    bool GetRectData(const char* key, double* x, double* y, double* w, double* h) const;
    bool GetClassID(int* classID) const;
    bool GetDocumentType(documentType* type) const;
    // A reading archive of this package type on element i of the current array;
    // one without dictionary when there is no such element or it is no record.
    CDDArchive objectAtIndexInArray(int i) const;

    // Class-name table under "Class ID": ids 0...20; 21...25 are empty slots.
    static constexpr int kClassNameSlots = 26;
    static QString classNameForID(int classID);     // empty for empty slots and ids outside
    static int classIDForName(const QString& name); // -1 when not in the table

    // Records nest at most this deep when read; deeper ones read as missing.
    static constexpr int kMaxReadDepth = 64;

    // Raw access for the coders of forms above the archive core. The value is
    // invalid when the key is absent or there is no dictionary.
    QVariant objectForKey(const QString& key) const;
    bool setObjectForKey(const QString& key, const QVariant& value) const;

private:
    const QVariant* find(const char* key) const;
    // The tree's value for the key; invalid when the archive reads no tree.
    sw::PlistNode treeValue(const char* key) const;
    // Data to decode at once: bytes of the tree are not copied, so the array must
    // not outlive the archive.
    std::optional<QByteArray> dataForKey(const char* key) const;
    std::optional<QString> stringForKey(const char* key) const;
    bool store(const char* key, const QVariant& value) const;

    std::shared_ptr<QVariantMap> m_dictionary;
    std::shared_ptr<sw::PackageItems> m_packageContent;
    mutable std::unique_ptr<QVariantList> m_array;
    // Read in place: the tree, the dictionary read and the current array in it.
    std::shared_ptr<const sw::PlistTree> m_tree;
    sw::PlistNode m_node;
    mutable sw::PlistNode m_treeArray;
    packageType m_packageType;
    CDDString m_archivePath;
    int m_depth = 0; // records above this one when read
};
