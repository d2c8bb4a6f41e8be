/*
 * Gives the rest of the program its access to a list of design elements and to the current one
 * among them. The current index lives in the list, not here; ftDocument() looks it up on each
 * call, and the geometry, margin and print-series methods work on what it returns. When the index
 * points at no element they answer a default or do nothing. A document starts from a prepared list
 * or a new one, and takeList() can later swap the list under the same object.
 */
#include "document/CCDDocument.h"

#include "document/StoredPreviews.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/text/Font.h"

#include <QFont>
#include <QGuiApplication>

const QString CCDDocument::kDocumentType = QStringLiteral("SleevewrightDocumentType");
const QString CCDDocument::kExtension = QStringLiteral("slvdoc");

namespace {

// The hook lives in a function-local static, made on the first call, so it can be set at any time
// during start-up. The returned reference lets the setter and the constructor share the one
// object.
CCDDocument::IsReadyFTDocumentController& isReadyFTDocumentController()
{
    static CCDDocument::IsReadyFTDocumentController source;
    return source;
}

CCDDocument::PaperChooser& paperChooser()
{
    static CCDDocument::PaperChooser chooser;
    return chooser;
}

std::unique_ptr<CFTCDDocumentController> newList()
{
    auto list = std::make_unique<CFTCDDocumentController>();
    list->m_currentIndex = 0;
    list->m_bShowMargins = true;
    list->m_bShowObjectBorders = true;
    return list;
}

bool isLightScribe(int type)
{
    // A range test: it holds only as long as the LightScribe types stay adjacent in the
    // enumeration, from Full to Title.
    return type >= kDocumentLightScribeFull && type <= kDocumentLightScribeTitle;
}

} // namespace

void CCDDocument::setIsReadyFTDocumentController(IsReadyFTDocumentController source)
{
    isReadyFTDocumentController() = std::move(source);
}

void CCDDocument::setPaperChooser(PaperChooser chooser)
{
    paperChooser() = std::move(chooser);
}

// ---- lifecycle

CCDDocument::CCDDocument(std::unique_ptr<CFTCDDocumentController> list, QObject* parent)
    : QObject(parent), m_undo(std::make_unique<sw::UndoManager>()), m_list(std::move(list)),
      m_fileType(kDocumentType), m_storedPreviews(std::make_unique<StoredPreviews>())
{
    // Runs for each way of making a document, since the public constructor delegates to this one.
    copyPrintInfo();
}

CCDDocument::CCDDocument(QObject* parent) : CCDDocument(nullptr, parent)
{
    // The prepared list is asked for first; an unset hook and a hook that returns null both lead
    // to the disc label below.
    if (isReadyFTDocumentController())
        m_list = isReadyFTDocumentController()();
    if (!m_list) {
        m_list = newList();
        auto element = std::make_unique<CFTCDDocument>();
        element->setDocumentType(kDocumentDiscLabel);
        const std::unique_ptr<CCDDesignElementFormat> format = CCDDesignElementFormat::designElementFormat(
            kDocumentDiscLabel, element->format().formatID.string());
        // The geometry is set while the element is still owned here, before the list takes it. A
        // null format leaves the element as it was constructed.
        setDesignElementFormat(format.get(), element.get(), QString());
        const int index = addDesignElement(std::move(element));
        // AddDocument can answer a negative index, which as unsigned would become a huge one; it
        // is raised to 0.
        setDesignElementIndex(unsigned(std::max(index, 0)));
    }
    // Needed for a prepared list, whose elements did not pass through addDesignElement(); only its
    // current element is styled.
    setDefTextSize();
}

std::unique_ptr<CCDDocument> CCDDocument::withElement(std::unique_ptr<CFTCDDocument> element)
{
    // Refused here because the list constructor would go on with an empty list and ftDocument()
    // would then be null.
    if (!element)
        return nullptr;
    std::unique_ptr<CCDDocument> document(new CCDDocument(newList(), nullptr));
    document->addDesignElement(std::move(element));
    return document;
}

std::unique_ptr<CCDDocument> CCDDocument::withList(std::unique_ptr<CFTCDDocumentController> list)
{
    if (!list)
        return nullptr;
    return std::unique_ptr<CCDDocument>(new CCDDocument(std::move(list), nullptr));
}

CCDDocument::~CCDDocument()
{
    // Undo closures may point into the list: they go first.
    m_undo->removeAllActions();
}

void CCDDocument::copyPrintInfo()
{
    // The copied settings are the starting state, so nothing may be registered for undo while they
    // are put in place.
    m_undo->disableUndoRegistration();
    m_printInfo = sw::PrintInfo::shared();
    m_undo->enableUndoRegistration();
}

void CCDDocument::takeList(std::unique_ptr<CFTCDDocumentController> list)
{
    // Steps of the old list would act on elements that are gone.
    m_undo->removeAllActions();
    m_list = std::move(list);
    // Sent after the swap, so a view that asks for the list in its slot gets the new one.
    emit listReplaced();
    // A reverted file may hold other pages than the strip shows.
    sw::NotificationCenter::defaultCenter().post(kPageCountChangedNotification, this);
}

bool CCDDocument::isDocumentEdited() const
{
    return m_undo->isDocumentEdited();
}

// ---- the design-element list

unsigned CCDDocument::designElementsCount() const
{
    return m_list ? unsigned(m_list->count()) : 0;
}

CFTCDDocument* CCDDocument::designByIndex(unsigned index) const
{
    if (!m_list || index >= unsigned(m_list->count()))
        return nullptr;
    // The cast gives null for a list entry of another class, so callers must check the result even
    // for an index within the count.
    return dynamic_cast<CFTCDDocument*>(m_list->elementAt(int(index)));
}

unsigned CCDDocument::currentDesignElementIndex() const
{
    return m_list ? m_list->m_currentIndex : 0;
}

CFTCDDocument* CCDDocument::ftDocument() const
{
    return designByIndex(currentDesignElementIndex());
}

void CCDDocument::setDesignElementIndex(unsigned index)
{
    // The index is stored unchecked. With 3 elements an index of 5 is kept, and ftDocument() is
    // null until a valid one is set.
    if (m_list)
        m_list->m_currentIndex = index;
}

void CCDDocument::changeDesignElementDoc(unsigned index)
{
    setDesignElementIndex(index);
    CFTCDDocument* element = ftDocument();
    if (!element)
        return;
    // The hole outline is rebuilt on each switch, before the paper chooser is told of the element.
    element->rearrangeInnerHolePath();
    const int type = element->getDocumentType();
    const CCDPaperFormats::BuiltIn paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(type);
    // The chooser is called even when the type has no built-in paper; it then gets an empty id and
    // the type.
    if (paperChooser())
        paperChooser()(paper ? paper->idString() : QString(), type);
}

int CCDDocument::addDesignElement(std::unique_ptr<CFTCDDocument> element)
{
    if (!element || !m_list)
        return 0;
    CFTCDDocument* added = element.get();
    const int index = m_list->AddDocument(added);
    // From here the list owns it: an element already in the list stays alive there.
    element.release();
    // A refused element is not styled, so one that was already listed keeps its default text as it
    // is.
    if (index < 0)
        return index;
    setDefTextSize(added);
    return index;
}

int CCDDocument::deleteDesignElement(CFTCDDocument* element)
{
    if (!element || !m_list)
        return 0;
    return m_list->DeleteDocument(element);
}

int CCDDocument::insertDesignElement(CFTCDDocument* element, unsigned index)
{
    if (!element || !m_list)
        return -1;
    // The index is clamped to the count: 9 in a list of 3 becomes 3, the end. Unlike adding, this
    // leaves the default text alone, so an element put back keeps its style.
    return m_list->InsertDocument(element, int(std::min<unsigned>(index, designElementsCount())));
}

void CCDDocument::setDefTextSize(CFTCDDocument* element)
{
    if (!element)
        return;
    // The application font's family may not give a valid font here; Helvetica at the same 10
    // points then takes its place.
    sw::Font font = sw::Font::fromFamily(QGuiApplication::font().family(), 10);
    if (!font.isValid())
        font = sw::Font(QStringLiteral("Helvetica"), 10);
    element->getDefaultText()->GetText()->SetFont(font);
}

// ---- the page strip and the assistant

int CCDDocument::activeDocument() const
{
    return m_list ? int(m_list->m_currentIndex) : 0;
}

int CCDDocument::documentTypeByDocIndex(unsigned index) const
{
    const CFTCDDocument* element = designByIndex(index);
    // A missing element counts as a disc label, so callers always get a type and cannot tell the
    // two cases apart.
    return element ? int(element->getDocumentType()) : int(kDocumentDiscLabel);
}

QString CCDDocument::descriptionByDocIndex(unsigned index) const
{
    const CFTCDDocument* element = designByIndex(index);
    if (!element)
        return QString();
    return CCDDesignElementFormat::designElementUserName(element->getDocumentType(),
                                                         element->format().formatID.string());
}

QVariantList CCDDocument::availableDocumentTypes() const
{
    QVariantList types;
    if (!m_list)
        return types;
    // One entry per element, in list order: two elements of the same type give that type twice.
    for (unsigned i = 0; i < designElementsCount(); ++i)
        types.append(documentTypeByDocIndex(i));
    return types;
}

int CCDDocument::docType() const
{
    const CFTCDDocument* element = ftDocument();
    return element ? int(element->getDocumentType()) : int(kDocumentDiscLabel);
}

QString CCDDocument::paperName() const
{
    const CFTCDDocument* element = ftDocument();
    return element ? element->format().paperFormatName.string() : QString();
}

// ---- geometry of the current element

bool CCDDocument::isSmallDiameter() const
{
    const CFTCDDocument* element = ftDocument();
    return element && element->smallDiameter;
}

void CCDDocument::setSmallDiameter(bool small)
{
    if (CFTCDDocument* element = ftDocument()) {
        element->smallDiameter = small;
        // The outline depends on which inner diameter is in use, so it is rebuilt after the flag
        // has changed.
        element->rearrangeInnerHolePath();
    }
}

double CCDDocument::getInnerDiameter() const
{
    const CFTCDDocument* element = ftDocument();
    if (!element)
        return 0.0;
    // The format holds both hole sizes; the element's flag only selects one, so switching back and
    // forth loses neither.
    return element->smallDiameter ? element->format().innerDiameterSmall
                                  : element->format().innerDiameterLarge;
}

double CCDDocument::getOuterDiameter() const
{
    const CFTCDDocument* element = ftDocument();
    return element ? element->format().outerDiameter : 0.0;
}

bool CCDDocument::hasInnerHole() const
{
    const CFTCDDocument* element = ftDocument();
    return element && element->HasInnerHole();
}

double CCDDocument::margineInnerDiameter() const
{
    const CFTCDDocument* element = ftDocument();
    // LightScribe types report no margin, whatever the element stores; the setter below writes the
    // value for these types too.
    if (!element || isLightScribe(element->getDocumentType()))
        return 0.0;
    return element->innerMargin;
}

void CCDDocument::setMargineInnerDiameter(double value)
{
    if (CFTCDDocument* element = ftDocument()) {
        element->innerMargin = value;
        // The new margin must be stored first, as the outline is rebuilt from the element itself.
        element->rearrangeInnerHolePath();
    }
}

double CCDDocument::margineOuterDiameter() const
{
    const CFTCDDocument* element = ftDocument();
    if (!element || isLightScribe(element->getDocumentType()))
        return 0.0;
    return element->outerMargin;
}

void CCDDocument::setMargineOuterDiameter(double value)
{
    if (CFTCDDocument* element = ftDocument()) {
        element->outerMargin = value;
        element->rearrangeInnerHolePath();
    }
}

// ---- print series

void CCDDocument::resetObjects()
{
    // Like the three methods after it, this reaches the current element only; other pages keep
    // their series state.
    if (CFTCDDocument* element = ftDocument())
        element->resetObjects();
}

void CCDDocument::nextStepObjects()
{
    if (CFTCDDocument* element = ftDocument())
        element->nextStepObjects();
}

void CCDDocument::clearObjects()
{
    if (CFTCDDocument* element = ftDocument())
        element->clearObjects();
}

void CCDDocument::setValueObjects(int step)
{
    if (CFTCDDocument* element = ftDocument())
        element->setValueObjects(step);
}

void CCDDocument::setDesignElementFormat(const CCDDesignElementFormat* format, CFTCDDocument* element,
                                         const QString& paperID)
{
    if (!format || !element)
        return;
    // The geometry is computed from the format and the paper id, then handed over in one call. The
    // function is static and touches no document, so it also serves elements that are in no list
    // yet.
    element->setGeometry(CFTCDDocument::Geometry::ofFormat(*format, paperID));
}
