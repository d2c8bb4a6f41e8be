/*
 * Gathers texts and picture paths from a DVD project folder. read() lists the pictures below the
 * folder, loads the project's property list, runs both text readers on it under one shared
 * character budget, and finally adds pictures in the home folder that the data mention. Trouble
 * with the data ends up as a refusal message, and the pictures found in the folder are still
 * returned.
 */
#include "import/IDvdProject.h"

#include "import/PictureFiles.h"
#include "platform/PlistExpansion.h"
#include "platform/picture/PictureKinds.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace sw::IDvdProject {

namespace {

const QString kProjectData = QStringLiteral("/Contents/Resources/ProjectData");

// A project's pictures: the kinds of the picture readers, PostScript among them.
bool isProjectPicture(const QString& path)
{
    return PictureKinds::byExtension(QFileInfo(path).suffix()) != nullptr;
}

// No step of the walk is checked here; callers test the type or validity of the node they get.
PlistNode at(PlistNode node, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        node = node.value(key);
    return node;
}

// The texts taken, up to a number of characters in all.
class Texts
{
public:
    explicit Texts(qint64 maxCharacters) : m_left(maxCharacters) {}

    void take(PlistNode value)
    {
        if (m_over || value.type() != PlistNode::Type::String || value.bytes().isEmpty())
            return;
        QString text = value.toString();
        // With 10 characters left, a text of 6 is taken and a following one of 5 is not. That sets
        // m_over for good, so later shorter texts are ignored too and list() gives nothing instead
        // of a partial list.
        if (text.size() > m_left) {
            m_over = true;
            return;
        }
        m_left -= text.size();
        m_list.append(std::move(text));
    }
    std::optional<QStringList> list() const { return m_over ? std::nullopt : std::optional(m_list); }
    bool over() const { return m_over; }

private:
    qint64 m_left;
    bool m_over = false;
    QStringList m_list;
};

// The numbered children 1 ... count of a "Base info" dictionary, stopping at
// the first number the children do not hold.
QList<PlistNode> numberedChildren(PlistNode folder)
{
    QList<PlistNode> found;
    const PlistNode children = at(folder, {"Base info", "Children"});
    bool ok = false;
    // As a number of any kind converts; a count is a scalar, so this costs nothing.
    const qint64 count = children.value("Count").toVariant().toLongLong(&ok);
    if (!ok)
        return found;
    // The count comes from the data, and stopping at the first gap keeps a huge one from running
    // on. With a count of 5 and children 1, 2 and 4, only 1 and 2 are returned.
    for (qint64 i = 1; i <= count; ++i) {
        const PlistNode child = children.value(QByteArray::number(i));
        if (!child.isValid())
            break;
        found.append(child);
    }
    return found;
}

// Each text of the data once, keys too: a binary list names one string from many
// places, and every place would search it again.
void visitTexts(PlistNode value, QSet<const char*>& seen, const std::function<void(const QString&)>& visit)
{
    // The set holds addresses of the bytes, not their contents. It is meaningful only while the
    // tree lives, and equal strings stored in two places are both visited.
    const auto once = [&](QByteArrayView utf8) {
        if (!utf8.isEmpty() && !seen.contains(utf8.data())) {
            seen.insert(utf8.data());
            visit(QString::fromUtf8(utf8));
        }
    };
    if (value.type() == PlistNode::Type::String) {
        once(value.bytes());
        return;
    }
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.isDictionary())
            once(value.keyAt(i));
        visitTexts(value.at(i), seen, visit);
    }
}

// The added slash keeps "/a/bc" from counting as inside "/a/b"; the folder itself is not inside
// either.
bool inside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + u'/');
}

} // namespace

// Empty when the preferences cannot be read or hold no string under the key. Whether the project
// still exists is not checked.
QString lastProjectPath(const QString& home)
{
    const std::optional<PlistTree> preferences =
        PlistTree::readFile(home + QStringLiteral("/Library/Preferences/com.apple.iDVD.plist"));
    if (!preferences)
        return QString();
    const PlistNode path = preferences->root().value("Last Project Path");
    return path.type() == PlistNode::Type::String ? path.toString() : QString();
}

std::optional<PlistTree> projectData(const QString& project, QString* error)
{
    const QString path = project + kProjectData;
    // A project without a data file returns nothing and leaves *error alone, which lets read()
    // tell it from one whose data cannot be read.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    PropertyList::Error failure;
    std::optional<PlistTree> tree = PlistTree::readFile(path, &failure);
    if (!tree && error)
        *error = failure.beyondBudget ? failure.message
                                      : QStringLiteral("it is not a property list (%1)").arg(failure.message);
    return tree;
}

std::optional<QStringList> iDVD4TextData(PlistNode data, qint64 maxCharacters)
{
    Texts texts(maxCharacters);
    texts.take(data.value("Disk name"));
    for (const PlistNode& menu : numberedChildren(data.value("Menu folder"))) {
        texts.take(at(menu, {"Base info", "Inspection property list", "MenuTitle", "Value"}));
        for (const PlistNode& button : numberedChildren(menu.value("Button folder"))) {
            // Ends the walk as soon as the budget is passed; a title that passes it in a menu
            // without buttons is caught by list() at the end.
            if (texts.over())
                return std::nullopt;
            texts.take(at(button, {"Inspection property list", "ButtonName", "Value"}));
        }
    }
    return texts.list();
}

std::optional<QStringList> iDVD6TextData(PlistNode data, qint64 maxCharacters)
{
    Texts texts(maxCharacters);
    texts.take(data.value("Disk Name"));
    const PlistNode targets = data.value("Doom of Fate Jump Targets");
    // Without jump targets the disk name alone is still a valid result.
    if (!targets.isDictionary())
        return texts.list();
    for (qsizetype t = 0; t < targets.size() && !texts.over(); ++t) {
        const PlistNode objects = targets.at(t).value("Menu Text Object Array");
        // The array test sits in the loop condition, so a value of another type gives no rounds.
        for (qsizetype i = 0; objects.isArray() && i < objects.size(); ++i)
            texts.take(objects.at(i).value("TextObject Contents"));
        const PlistNode buttons = targets.at(t).value("Menu Button Array");
        for (qsizetype i = 0; buttons.isArray() && i < buttons.size(); ++i)
            texts.take(buttons.at(i).value("Button Label"));
    }
    return texts.list();
}

QStringList usedFiles(PlistNode data, const QString& home)
{
    const QString cleanHome = QDir::cleanPath(home);
    const QString realHome = QFileInfo(cleanHome).canonicalFilePath();
    // An empty home would match at every position of a text. The resolved path is also empty when
    // the folder does not exist, and then nothing can lie inside it.
    if (cleanHome.isEmpty() || realHome.isEmpty())
        return {};
    QStringList found;
    QSet<QString> seen;
    QSet<const char*> searched;
    visitTexts(data, searched, [&](const QString& text) {
        qsizetype from = 0;
        // A text may hold several paths among other words. A path runs from the home folder's name
        // to the next double quote or the end of the text, so src="/h/a.jpg" alt="/h/b.jpg" yields
        // both files for the home "/h".
        while ((from = text.indexOf(cleanHome, from)) >= 0) {
            qsizetype end = text.indexOf(u'"', from);
            if (end < 0)
                end = text.size();
            // Cleaning resolves ".." before the test below: "/h/../x/a.jpg" becomes "/x/a.jpg" and
            // is dropped.
            const QString path = QDir::cleanPath(text.mid(from, end - from));
            from = end;
            // Each path is looked at on disk once, whether kept or not.
            if (!inside(path, cleanHome) || seen.contains(path))
                continue;
            seen.insert(path);
            // The resolved path is empty for a missing file and follows links, so a link in the
            // home folder that leads out of it is refused. The list receives the path as written
            // in the data, cleaned but not resolved.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (real.isEmpty() || !inside(real, realHome) || !QFileInfo(real).isFile())
                continue;
            found.append(path);
        }
    });
    return found;
}

Contents read(const QString& project, const QString& home)
{
    Contents contents;
    // Shared by both picture passes, so a project picture that the data also mention is listed
    // once.
    QSet<QString> seen;
    const QString root = QDir::cleanPath(project);
    for (const QString& relative : PictureFiles::filesBelow(root)) {
        const QString path = root + u'/' + relative;
        if (isProjectPicture(path) && !seen.contains(path)) {
            seen.insert(path);
            contents.pictures.append(path);
        }
    }
    const QString name = QFileInfo(root).fileName();
    QString why;
    const std::optional<PlistTree> data = projectData(project, &why);
    // The reason is set only when a data file exists but could not be read; a project without one
    // returns its pictures and no refusal.
    if (!why.isEmpty())
        contents.refusal = QStringLiteral("The project data of %1 was not read: %2.").arg(name, why);
    if (!data)
        return contents;
    // As many characters as the data may expand into values.
    const qint64 budget = PlistExpansion::budgetFor(QFileInfo(project + kProjectData).size());
    const std::optional<QStringList> first = iDVD4TextData(data->root(), budget);
    qint64 used = 0;
    for (const QString& text : first.value_or(QStringList()))
        used += text.size();
    // The second reader gets what the first left over: of 1000 characters with 300 used, 700. If
    // the first went over, the second does not run.
    const std::optional<QStringList> second =
        first ? iDVD6TextData(data->root(), budget - used) : std::nullopt;
    // Going over in either reader drops the texts of both, while the pictures below are still
    // collected.
    if (second)
        contents.texts = *first + *second;
    else
        contents.refusal =
            QStringLiteral("The texts of %1 were not read: they would run to more than %2 characters.")
                .arg(name)
                .arg(budget);
    for (const QString& path : usedFiles(data->root(), home)) {
        if (isProjectPicture(path) && !seen.contains(path)) {
            seen.insert(path);
            contents.pictures.append(path);
        }
    }
    return contents;
}

} // namespace sw::IDvdProject
