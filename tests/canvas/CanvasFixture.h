#pragma once
// A canvas in a scroll area whose viewport has an exact size, bound to a
// document of one design element.
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDColor.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PropertyList.h"
#include "platform/UndoManager.h"

#include <QScrollArea>
#include <QTest>

#include <memory>

struct CanvasFixture
{
    QScrollArea area;
    std::unique_ptr<CCDDocument> document;
    CFTCDDocument* element = nullptr;
    CCDDocView* canvas = new CCDDocView;

    // A bare element of the type and size; the viewport is exactly viewport.
    CanvasFixture(int type, const QSizeF& size, const QSize& viewport = QSize(800, 600))
    {
        auto made = std::make_unique<CFTCDDocument>();
        element = made.get();
        element->setDocumentType(documentType(type));
        element->setSize(size.width(), size.height());
        element->setPaperColor(CDDColor(QColor(Qt::white)));
        // A card without a centre hole.
        CFTCDDocument::Format edited = element->format();
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        element->setFormat(edited);
        document = CCDDocument::withElement(std::move(made));
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(canvas);
        area.resize(viewport);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        canvas->setDocument(document.get());
    }

    CFTCDView& view() const { return *canvas->ftView(); }

    CFTFilledBasicShape* addShape(const QRectF& rect, const QColor& fill = Qt::black)
    {
        auto* shape = new CFTFilledBasicShape(rect.x(), rect.y(), rect.width(), rect.height(),
                                              element->getDefaultBox());
        const CDDColor colour(fill);
        shape->SetFillColor(&colour);
        element->AddObject(shape, 0, false);
        return shape;
    }

    CFTAText* addText(const QRectF& rect)
    {
        auto* text = new CFTAText(rect.x(), rect.y(), rect.width(), rect.height(), element->getDefaultText());
        element->AddObject(text, 0, false);
        return text;
    }

    // Runs the command as one undo step, as one event would make it.
    template <class Command> void step(Command command)
    {
        sw::UndoManager* undo = document->undoManager();
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        command();
        undo->endUndoGrouping();
    }

    // The element as its file keeps it, without its two default styles (what new
    // components copy), or those alone.
    QByteArray elementArchive(bool defaultStyles) const
    {
        CDDArchive archive(true);
        element->Serialize(archive);
        QVariantMap keys = archive.Dettach();
        const QStringList styles{QStringLiteral("Default Settings"), QStringLiteral("Default Settings Text")};
        for (auto it = keys.begin(); it != keys.end();)
            it = styles.contains(it.key()) != defaultStyles ? keys.erase(it) : std::next(it);
        return sw::PropertyList::writeXml(keys);
    }

    // The canvas as painted now.
    QImage grab() const { return canvas->grab().toImage(); }
    // The pixel at a design-element point.
    QColor pixelAt(const QImage& image, const QPointF& point) const
    {
        const QPointF p = canvas->pointToWidget().map(point) * image.devicePixelRatio();
        return image.pixelColor(int(p.x()), int(p.y()));
    }
};
