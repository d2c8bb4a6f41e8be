/*
 * Builds a document around one empty element, puts a kernel view on it and hands both to an
 * editor, so that editing can be tested without a canvas. Tests place components straight into the
 * element, select them through the view and then call the editor. What the editor reports arrives
 * in the recorder, whose counts and lists the test compares.
 */
#pragma once
// An editor bound to a bare element through a kernel view, as a canvas binds
// it, with an observer that records what the views were told.

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "document/edit/ElementEditor.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"

#include <QList>
#include <QSizeF>

#include <memory>

namespace editortest {

// Nothing resets these counts, and they include whatever is reported while the fixture is being
// set up. A test interested in one step should compare the values before and after it.
struct Recorder : EditObserver
{
    int displays = 0;
    int invalidations = 0;
    int selections = 0;
    int endedEdits = 0;
    QList<int> circleTextAlignments;
    int elementChanges = 0;
    QList<int> layerChanges; // the sides
    void editNeedsDisplay() override { ++displays; }
    void invalidateObject(const CFTComponent*) override { ++invalidations; }
    void selectionChanged() override { ++selections; }
    void endEditText() override { ++endedEdits; }
    void circleTextAligned(int code) override { circleTextAlignments.append(code); }
    void designElementChanged() override { ++elementChanges; }
    void layersChanged(int side) override { layerChanges.append(side); }
};

// The order of the members matters. The editor is built with a reference to the recorder, so the
// recorder is declared before it; destruction runs in reverse, so the editor goes first, then the
// recorder, the view and the document.
struct EditorFixture
{
    std::unique_ptr<CCDDocument> document;
    // Not owned: it points into the document and is valid only as long as that lives.
    CFTCDDocument* element = nullptr;
    std::unique_ptr<CFTCDView> view;
    Recorder seen;
    std::unique_ptr<ElementEditor> editor = std::make_unique<ElementEditor>(seen);

    explicit EditorFixture(const QSizeF& size = QSizeF(200, 150))
    {
        auto made = std::make_unique<CFTCDDocument>();
        // Taken before the move below, which leaves made empty.
        element = made.get();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(size.width(), size.height());
        // The format is edited as a copy and takes effect only through setFormat.
        CFTCDDocument::Format edited = element->format();
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        element->setFormat(edited);
        document = CCDDocument::withElement(std::move(made));
        // The view is made from the document's controller, so the document has to exist first.
        view = std::make_unique<CFTCDView>(document->ftDocumentController());
        editor->setDocument(document.get());
        editor->setView(view.get());
    }

    sw::UndoManager* undo() const { return document->undoManager(); }

    CFTFilledBasicShape* addShape(const QRectF& rect)
    {
        auto* shape = new CFTFilledBasicShape(rect.x(), rect.y(), rect.width(), rect.height(),
                                              element->getDefaultBox());
        // Goes directly into the element, not through the editor, so a test can prepare its
        // content apart from the edit it checks.
        element->AddObject(shape, 0, false);
        return shape;
    }

    CFTAText* addText(const QRectF& rect)
    {
        auto* text = new CFTAText(rect.x(), rect.y(), rect.width(), rect.height(), element->getDefaultText());
        element->AddObject(text, 0, false);
        return text;
    }

    // Selects the components in the view the editor works on.
    void select(std::initializer_list<CFTComponent*> components)
    {
        // An earlier selection is not cleared by this function itself.
        for (CFTComponent* c : components)
            view->select(c);
    }
};

} // namespace editortest
