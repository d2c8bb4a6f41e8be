#include "import/IDvdProject.h"

#include "import/PictureFiles.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QVariantMap>

#include <functional>

namespace sw::IDvdProject {

namespace {

QVariant at(const QVariant& value, std::initializer_list<const char*> keys)
{
    QVariant node = value;
    for (const char* key : keys) {
        if (node.typeId() != QMetaType::QVariantMap)
            return QVariant();
        node = node.toMap().value(QString::fromLatin1(key));
    }
    return node;
}

void take(const QVariant& value, QStringList& texts)
{
    if (value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        texts.append(text);
}

// The numbered children 1 ... count of a "Base info" dictionary, stopping at
// the first number the children do not hold.
QList<QVariant> numberedChildren(const QVariant& folder)
{
    QList<QVariant> found;
    const QVariant children = at(folder, {"Base info", "Children"});
    if (children.typeId() != QMetaType::QVariantMap)
        return found;
    const QVariantMap map = children.toMap();
    bool ok = false;
    const qint64 count = map.value(QStringLiteral("Count")).toLongLong(&ok);
    if (!ok)
        return found;
    for (qint64 i = 1; i <= count; ++i) {
        const auto child = map.constFind(QString::number(i));
        if (child == map.constEnd())
            break;
        found.append(*child);
    }
    return found;
}

void collectStrings(const QVariant& value, const std::function<void(const QString&)>& visit)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        visit(value.toString());
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            visit(it.key());
            collectStrings(it.value(), visit);
        }
        break;
    }
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList())
            collectStrings(element, visit);
        break;
    default:
        break;
    }
}

bool inside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + u'/');
}

} // namespace

QString lastProjectPath(const QString& home)
{
    const std::optional<QVariant> preferences =
        PropertyList::readFile(home + QStringLiteral("/Library/Preferences/com.apple.iDVD.plist"));
    if (!preferences)
        return QString();
    const QVariant path = at(*preferences, {"Last Project Path"});
    return path.typeId() == QMetaType::QString ? path.toString() : QString();
}

QVariant projectData(const QString& project)
{
    const std::optional<QVariant> data =
        PropertyList::readFile(project + QStringLiteral("/Contents/Resources/ProjectData"));
    return data ? *data : QVariant();
}

QStringList iDVD4TextData(const QVariant& data)
{
    QStringList texts;
    take(at(data, {"Disk name"}), texts);
    for (const QVariant& menu : numberedChildren(at(data, {"Menu folder"}))) {
        take(at(menu, {"Base info", "Inspection property list", "MenuTitle", "Value"}), texts);
        for (const QVariant& button : numberedChildren(at(menu, {"Button folder"})))
            take(at(button, {"Inspection property list", "ButtonName", "Value"}), texts);
    }
    return texts;
}

QStringList iDVD6TextData(const QVariant& data)
{
    QStringList texts;
    take(at(data, {"Disk Name"}), texts);
    const QVariant targets = at(data, {"Doom of Fate Jump Targets"});
    if (targets.typeId() != QMetaType::QVariantMap)
        return texts;
    const QVariantMap map = targets.toMap();
    for (const QVariant& target : map) {
        for (const QVariant& object : at(target, {"Menu Text Object Array"}).toList())
            take(at(object, {"TextObject Contents"}), texts);
        for (const QVariant& button : at(target, {"Menu Button Array"}).toList())
            take(at(button, {"Button Label"}), texts);
    }
    return texts;
}

QStringList textData(const QString& project)
{
    const QVariant data = projectData(project);
    if (!data.isValid())
        return {};
    return iDVD4TextData(data) + iDVD6TextData(data);
}

QStringList usedFiles(const QVariant& data, const QString& home)
{
    const QString cleanHome = QDir::cleanPath(home);
    const QString realHome = QFileInfo(cleanHome).canonicalFilePath();
    if (cleanHome.isEmpty() || realHome.isEmpty())
        return {};
    QStringList found;
    QSet<QString> seen;
    collectStrings(data, [&](const QString& text) {
        qsizetype from = 0;
        while ((from = text.indexOf(cleanHome, from)) >= 0) {
            qsizetype end = text.indexOf(u'"', from);
            if (end < 0)
                end = text.size();
            const QString path = QDir::cleanPath(text.mid(from, end - from));
            from = end;
            if (!inside(path, cleanHome) || seen.contains(path))
                continue;
            const QFileInfo info(path);
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || !inside(real, realHome) || !QFileInfo(real).isFile())
                continue;
            seen.insert(path);
            found.append(path);
        }
    });
    return found;
}

QStringList pictures(const QString& project, const QString& home)
{
    QStringList found;
    QSet<QString> seen;
    const QString root = QDir::cleanPath(project);
    for (const QString& relative : PictureFiles::picturesBelow(root)) {
        const QString path = root + u'/' + relative;
        if (!seen.contains(path)) {
            seen.insert(path);
            found.append(path);
        }
    }
    for (const QString& path : usedFiles(projectData(project), home)) {
        if (PictureFiles::isPictureFile(path) && !seen.contains(path)) {
            seen.insert(path);
            found.append(path);
        }
    }
    return found;
}

} // namespace sw::IDvdProject
