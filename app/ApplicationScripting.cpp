/*
 * Answers script commands by handing them on: counters and stop flags go to BackgroundLoader and
 * CAEnvironment, the two document commands to the openers stored by setOpeners. The document
 * commands return an empty QVariant whether or not anything opens. Both openers run through
 * PictureWait::whenNoneWaits, and the assistant's is put off by a zero timer as well.
 */
#include "app/ApplicationScripting.h"

#include "foundation/CAEnvironment.h"
#include "import/BackgroundLoader.h"
#include "platform/Strings.h"
#include "platform/ui/PictureWait.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

// Constructed at first use, so it is ready whatever the order in which static objects elsewhere
// are initialized. The reference lets setOpeners replace it in place.
ApplicationScripting::AssistantOpener& assistantOpener()
{
    static ApplicationScripting::AssistantOpener opener;
    return opener;
}

ApplicationScripting::BlankDocumentOpener& blankOpener()
{
    static ApplicationScripting::BlankDocumentOpener opener;
    return opener;
}

} // namespace

unsigned ApplicationScripting::argument(const QVariantMap& arguments, const QString& key)
{
    bool ok = false;
    const qlonglong value = arguments.value(key).toLongLong(&ok);
    if (!ok || value < 0)
        return 0;
    // Clamped before the cast: 5000000000 gives 4294967295 instead of wrapping round to 705032704.
    return unsigned(std::min<qlonglong>(value, std::numeric_limits<unsigned>::max()));
}

QVariant ApplicationScripting::setNumberOfImportingRecordsScript(const QVariantMap& arguments)
{
    BackgroundLoader::shared().setNumberOfImportingRecords(argument(arguments, QStringLiteral("count")));
    return QVariant();
}

QVariant ApplicationScripting::setCurrentImportingRecordIndexScript(const QVariantMap& arguments)
{
    return BackgroundLoader::shared().setCurrentImportingRecordIndex(
        argument(arguments, QStringLiteral("index")));
}

void ApplicationScripting::terminateScriptExecution(const QVariantMap&)
{
    BackgroundLoader::shared().terminateScriptExecution();
}

void ApplicationScripting::terminateLightScribePrinting(const QVariantMap&)
{
    CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(true);
}

QString ApplicationScripting::categoryForType(const QString& code)
{
    // Codes are matched exactly, so "MSC" finds nothing.
    static const QVariantMap titles = {{QStringLiteral("msc"), QStringLiteral("Music")},
                                       {QStringLiteral("pht"), QStringLiteral("Photos")},
                                       {QStringLiteral("f&d"), QStringLiteral("Files&Data")},
                                       {QStringLiteral("dvr"), QStringLiteral("DVD")},
                                       {QStringLiteral("gnl"), QStringLiteral("General")}};
    // An unknown code gives an invalid QVariant and so an empty key, which is never passed to
    // swTr.
    const QString key = titles.value(code).toString();
    return key.isEmpty() ? QString() : swTr(key);
}

QVariantMap ApplicationScripting::assistantParameters(const QString& code)
{
    const QString category = categoryForType(code);
    if (category.isEmpty())
        return {};
    return {{QStringLiteral("catName"), category}, {QStringLiteral("designElementID"), QStringLiteral("11")}};
}

void ApplicationScripting::setOpeners(AssistantOpener assistant, BlankDocumentOpener blank)
{
    // Replaces both at once; an empty function switches its command off.
    assistantOpener() = std::move(assistant);
    blankOpener() = std::move(blank);
}

QVariant ApplicationScripting::wizardOpenAssistantScriptCommand(const QVariantMap& arguments)
{
    // Worked out now and captured by value, since the arguments are only a reference and may be
    // gone when the timer fires.
    const QVariantMap parameters =
        assistantParameters(arguments.value(QStringLiteral("withType")).toString());
    // After the command is answered, and after a running assistant has returned.
    if (assistantOpener())
        QTimer::singleShot(0, qApp, [parameters] {
            // The opener is tested again when it is due, because setOpeners may have cleared it in
            // the meantime.
            sw::PictureWait::whenNoneWaits([parameters] {
                if (assistantOpener())
                    assistantOpener()(parameters);
            });
        });
    return QVariant();
}

QVariant ApplicationScripting::wizardOpenBlankDocumentScriptCommand(const QVariantMap&)
{
    // No timer as for the assistant: only a waiting picture puts this off.
    sw::PictureWait::whenNoneWaits([] {
        if (blankOpener())
            blankOpener()();
    });
    return QVariant();
}
