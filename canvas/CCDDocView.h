#pragma once
// The design canvas of a document window: shows the current design element of
// one document, owns the kernel's editing view for it and turns window events
// into kernel calls. It lives in a QScrollArea (its parent is the viewport) and
// sizes itself: large enough for the element, its margins and every component.
//
// One transform maps design-element points to widget pixels: scale z (the
// zoom), then the origin (m_DocOriginX, m_DocOriginY), which lies on a pixel
// centre. Widget units are device-independent pixels at 72 per inch, so a
// canvas opens at 100 %; dense screens draw through the device pixel ratio.
//
// Creation, binding, geometry and zoom: CCDDocView.cpp; drawing:
// CCDDocViewDrawing.cpp; menu validation and small commands:
// CCDDocViewCommands.cpp; in-place text editing: CCDDocViewTextEditing.cpp.
// The canvas answers actions (Q_INVOKABLE methods under the selectors' names)
// as a responder of sw::ActionRouter. Main thread only.

#include "app/CCDPageCommandTarget.h"
#include "app/CCRulerClient.h"
#include "inspector/CSmartFieldEditorDelegate.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextStorageDelegate.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CanvasRulerHost;
class CanvasTextResponder;
class CCDDocument;
class CDDColor;
class CDDString;
class CFTACoreDoc;
class CFTCDDocument;
class CFTCDDocumentController;
class CFTCDView;
class CFTComponent;
class CFTPicture;
class QAction;
class QScrollArea;
namespace sw {
class FontManager;
class TextAttributes;
class AttributedString;
class Image;
} // namespace sw

class CCDDocView : public QWidget,
                   public CCDPageCommandTarget,
                   public CCRulerClient,
                   public CSmartFieldEditorDelegate,
                   public sw::TextEditingHost,
                   public sw::TextEditorDelegate,
                   public sw::TextStorageDelegate
{
    Q_OBJECT
public:
    // The margin kept around the element and the slack past the components, in widget pixels.
    static constexpr double kMargin = 20;
    static constexpr double kSlack = 40;
    // Zoom limits of the fit modes (factors) and of the zoom commands' menu rules.
    static constexpr double kFitMaximum = 3.0;
    static constexpr double kFitMinimum = 0.5;
    static constexpr double kZoomInLimit = 6.0;
    static constexpr double kZoomOutLimit = 0.5;

    // ---- creation and binding (CCDDocView.cpp)
    explicit CCDDocView(QWidget* parent = nullptr);
    ~CCDDocView() override;

    // Binds the document and builds a new kernel view for it; null is refused
    // with the log line "m_Document is nil" and the binding stays as it was.
    void setDocument(CCDDocument* document);
    CCDDocument* document() const;
    CFTCDDocument* ftDocument() const;
    CFTCDDocumentController* ftDocumentController() const;
    CFTCDView* ftView() const { return m_ftView.get(); }
    int fitSizeMode() const { return _fitSizeMode; }
    QObject* mainWindowController() const { return m_mainWindowController; }
    void setMainWindowController(QObject* controller) { m_mainWindowController = controller; }
    // Dots per inch of the canvas's unit: always 72, dense screens scale by their pixel ratio.
    static double resolution() { return 72.0; }
    // Makes the canvas the vertical ruler's client again (after a linked text frame's edit).
    void setupRulerView();
    // The default-style component of the current design element; null without a kernel view.
    CFTComponent* getDefComponent() const;

    // ---- geometry (CCDDocView.cpp); the visible area is the viewport's size
    void setupView();
    void resizeWithOldSuperviewSize(const QSizeF& oldSize);
    void adobtPositionToViewSize(const QSizeF& visible);
    void adobtSizeToDocumentSize(const QSizeF& visible);
    void adobtZoomToDocumentSize(int mode);
    // A length in widget pixels.
    double convertToPoint(double length) const { return length * m_zoom; }
    double zoom() const { return m_zoom; }
    // Design-element points to widget pixels.
    QTransform pointToWidget() const;
    QPointF docOrigin() const { return QPointF(m_DocOriginX, m_DocOriginY); }
    // Fits the components (whose bounds are group) into target, keeping their aspect.
    void setSizeAccordingToRect(const QRectF& target, const std::vector<CFTComponent*>& components,
                                const QRectF& group);

    // ---- zoom commands
    Q_INVOKABLE void zoomIn(QObject* sender);
    Q_INVOKABLE void zoomOut(QObject* sender);
    Q_INVOKABLE void setZoom100(QObject* sender);
    // The sender is the zoom menu's item (a QAction) or the zoom pop-up (a QComboBox
    // whose items carry their tag as data).
    Q_INVOKABLE void setZoom(QObject* sender);
    Q_INVOKABLE void zoomFit(QObject* sender);
    // A percentage that is not a finite number above 0 is ignored.
    void setZoomByValue(double percent);

    // ---- refresh entry points
    void invalidateObject(const CFTComponent* component);
    void selectionChanged();
    // A picture of that address has arrived.
    void updateImage(const QString& url);

    // ---- layer and tool state
    bool editBackgroundMode() const;
    void setEditBackgroundMode(bool on);
    Q_INVOKABLE void selectMode(QObject* sender);
    void invalidateBackground() {}

    // ---- drawing (CCDDocViewDrawing.cpp)
    // The foreground while the background is edited (null otherwise).
    const QImage& cachedDesignView() const { return _cacheDesignView; }
    void cacheDesignView(int side);

    // ---- menu validation and small commands (CCDDocViewCommands.cpp)
    Q_INVOKABLE bool validateMenuItem(QAction* item);
    Q_INVOKABLE void increaseFontSize(QObject* sender);
    Q_INVOKABLE void decreaseFontSize(QObject* sender);
    Q_INVOKABLE void showGuidelineAreas(QObject* sender);
    Q_INVOKABLE void removeBackground(QObject* sender);
    Q_INVOKABLE void pasteAsPlainText(QObject* sender);
    Q_INVOKABLE void changeDocumentBackgroundColor(QObject*) {}

    // ---- in-place text editing (CCDDocViewTextEditing.cpp)
    // The kernel asked for an edit of its current object at the point (element points).
    void startEditTextWithEvent(const QPointF& point);
    // Ends any edit (before printing).
    void endEditText();
    const std::vector<sw::TextEditor*>& textEditors() const { return m_editors; }
    // The first-responder editor's answers, its caret in widget pixels.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // sw::TextEditingHost
    void addTextEditor(sw::TextEditor* editor) override;
    void removeTextEditor(sw::TextEditor* editor) override;
    void makeFirstResponder(sw::TextEditor* editor) override;
    sw::TextEditor* firstResponder() const override { return m_firstResponder; }
    sw::UndoManager* undoManager() const override;
    bool rulersVisible() const override;
    void setupRulers(sw::TextEditor* editor) override;
    void textEditorNeedsDisplay(sw::TextEditor* editor) override;
    sw::TextEditorDelegate* textEditorDelegate() override { return this; }
    sw::TextStorageDelegate* textStorageDelegate() override { return this; }
    // sw::TextEditorDelegate
    void textDidChange(sw::TextEditor& editor) override;
    void textDidEndEditing(sw::TextEditor& editor, int movement) override;
    void textViewDidChangeSelection(sw::TextEditor& editor) override;
    // sw::TextStorageDelegate
    void textStorageDidProcessEditing(sw::TextStorage& storage) override;

    // ---- colour and font commands (CCDDocViewColourFont.cpp)
    // Undoable colour changes of one component; an invalid colour changes nothing.
    void setTextColorForObject(const QColor& color, CFTComponent* component);
    void setShadowColorForObject(const QColor& color, CFTComponent* component);
    // Switches the fill on first (its own undo step entry).
    void setBackColorForObject(const QColor& color, CFTComponent* component);
    // Colour wells: act only while the canvas is its window's first responder.
    Q_INVOKABLE void textColor(QObject* sender);
    Q_INVOKABLE void foreColor(QObject* sender);
    Q_INVOKABLE void backColor(QObject* sender);
    // The colour panel: each selected component by its kind, then the defaults the tool flags name.
    Q_INVOKABLE void changeColor(QObject* sender);
    // The shared font manager's change, to the selection and the default text.
    Q_INVOKABLE void changeFont(QObject* sender);
    Q_INVOKABLE void changeAttributes(QObject* sender);
    Q_INVOKABLE void capitalizeSelection(QObject* sender);
    // Whether an inspector colour well is active (the panel's colour then belongs
    // to it); installed by the inspector.
    static void setColorActiveQuery(std::function<bool()> query);
    void setToolFlags(bool text, bool field, bool sep, bool textExt);

    // ---- stand-ins for the property primitives of the primitives branch (fold
    // into CCDDocViewPrimitives.cpp); defined in CCDDocViewColourFont.cpp.
    void setForeColorForObject(const QColor& color, CFTComponent* component);
    void setFilledForObject(bool filled, CFTComponent* component);
    void setFontForObject(const sw::FontManager& converter, CFTComponent* component);
    void setFontSizeForObject(double size, CFTComponent* component);
    void changeFontSizeForObject(double delta, CFTComponent* component);
    void setFontAttrForObject(const sw::TextAttributes& attributes, CFTComponent* component);
    void setStringForTextBoxForObject(const QString& text, CFTComponent* component);
    // Puts the component's whole text back (every run and its look), undoably.
    void restoreTextForObject(const CDDString& text, CFTComponent* component);

    // ---- clipboard, duplication and deletion (CCDDocViewClipboard.cpp)
    Q_INVOKABLE void copy(QObject* sender);
    Q_INVOKABLE void cut(QObject* sender);
    Q_INVOKABLE void paste(QObject* sender);
    Q_INVOKABLE void duplicate(QObject* sender);
    Q_INVOKABLE void delete_(QObject* sender);
    // Components read back from an archive (bounded reading); owned by the caller.
    std::vector<CFTComponent*> componentsFromArchiveData(const QByteArray& data);

    // ---- stand-ins for the insertion/removal pair of the primitives branch and
    // the drop readers' makeNewObjectsWithData (fold into CCDDocViewPrimitives.cpp
    // and CCDDocViewDrop.cpp); defined in CCDDocViewClipboard.cpp.
    void insertObject(CFTComponent* component, int side, bool back, unsigned index, bool select);
    void deleteObject(CFTComponent* component, int side, bool back, bool deselect, unsigned index,
                      bool withSubComponents);
    bool makeNewObjectsWithData(const QByteArray& data, const QPointF& move);

    // ---- design-element management (CCDDocViewDesignElements.cpp); each posts
    // "Page Count Changed" or "Active Page Changed" with the document as object.
    // Puts the element at the index (clamped) and shows it; undo removes it.
    void insertDesignElement(CFTCDDocument* element, unsigned index);
    // Removes it; undo puts it back at its index.
    void removeDesignElement(CFTCDDocument* element);
    // The current element, asking first ("DoYouWant") when it holds components.
    Q_INVOKABLE void deleteDesignElement(QObject* sender);
    void selectDesignElement(int index);
    // From the page strip: its "selectedPage" property, unless its "tag" is the current index.
    Q_INVOKABLE void changeDesignElement(QObject* sender);
    // CCDPageCommandTarget
    void addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                    std::shared_ptr<const CCDPaperFormat> paperFormat) override;
    void changeDesignElementFormat(const CCDDesignElementFormat* format,
                                   const QString& paperFormatID) override;
    sw::UndoManager* pageUndoManager() const override;
    CCDDocument* pageDocument() const override;
    QWidget* pageWindow() const override;

    // ---- rulers and design-element settings (CCDDocViewRulers.cpp)
    // CCRulerClient: locations are design-element points.
    double rulerScale(const CCRulerView& ruler) const override;
    double rulerZeroPosition(const CCRulerView& ruler) const override;
    QScrollArea* scrollView() const;
    // Toggles the scroll view's rulers and stores the state under "FTRulersVisible".
    Q_INVOKABLE void showRuler(QObject* sender);
    // A ruler's context-menu item: a tab of the item's tag where the clicked marker stands.
    Q_INVOKABLE void changeRulerFromMenu(QObject* sender);
    // The layer switch: its "editBackground" property.
    Q_INVOKABLE void editBack(QObject* sender);
    // Undoable disc settings; the sender names the step.
    void setSmallHoleSize(bool small);
    void changeOuterDiameterMargine(double margin);
    void setTextWrap(bool wrap);
    // Adds a design element for a custom label chosen in the paper chooser.
    Q_INVOKABLE void customPaperDialog(QObject* sender);
    Q_INVOKABLE void alignComponentsCenter(QObject*) {}

    // ---- data holders (CCDDocViewDataHolders.cpp)
    // Refills every data holder from an ImportDataSource sender; one "CHANGE_TEXT" step.
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender);
    // A DataTextSource sender's text into the selection, or a new text without one.
    Q_INVOKABLE void replaceText(QObject* sender);
    // Undoable: a holder's text, format and delimiter (and its column arrangement).
    void replaceTextForObject(const sw::AttributedString& text, const QString& format,
                              const QString& delimiter, CFTComponent* component);

    // ---- smart fields, display switches, inner margin (CCDDocViewSmartFields.cpp)
    // The sheet for the first selected component.
    Q_INVOKABLE void openSmartFieldEditor(QObject* sender);
    // The sheet for a new field (taken over; inserted only when the sheet accepts).
    void openSmartFieldEditorForObject(CFTComponent* field);
    // CSmartFieldEditorDelegate
    void smartFieldEditorSheetDidEnd(int returnCode, CFTComponent* context) override;
    Q_INVOKABLE void insertSmartField(QObject* sender);
    // Display switches, kept with the document (they mark it edited).
    Q_INVOKABLE void showMargins(QObject* sender);
    Q_INVOKABLE void setDrawObjectBorders(QObject* sender);
    Q_INVOKABLE void showGuidesAndMarginsAndObjectBorders(QObject* sender);
    Q_INVOKABLE void setBackPlacing(QObject*) {}
    void changeInnerDiameterMargine(double margin);
    // Stand-in for the primitives branch's setDataFormat:forObject: (fold there).
    void setDataFormatForObject(const QString& format, CFTComponent* component);

signals:
    // The zoom or the origin changed (rulers follow the transform).
    void viewTransformChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // ---- helpers of CCDDocView.cpp
    QSizeF superviewSize() const;
    QScrollArea* scrollArea() const;
    CanvasRulerHost* rulerHost() const;
    // Ends what leans on the kernel view (an edit, a marked drop target, background
    // editing) and deletes it; without touching components when they are gone.
    void releaseKernelView(bool componentsAlive);
    void setScale(double zoom);
    void refreshGeometry();
    // The fit modes' toggle: mode, or none when it already was mode.
    void toggleFit(int tag);
    // Sets the frame, kept within the widget size limit.
    void setFrameSize(double width, double height);

    // ---- helpers of CCDDocViewDrawing.cpp
    void drawContent(QPainter& painter, const QRectF& dirty);
    QPainterPath surfacePath(QPainter& painter, double width, double height);
    void drawSurface(QPainter& painter, const QPainterPath& surface);
    void drawFoldLines(QPainter& painter);
    void drawGuideLines(QPainter& painter);
    void drawSelectBox(QPainter& painter, const QRectF& box);

    // ---- helpers of CCDDocViewCommands.cpp
    void stepFontSize(float step);

    // ---- helpers of CCDDocViewColourFont.cpp
    void applyWellColour(QObject* sender,
                         const std::function<void(CFTACoreDoc&, const CDDColor&)>& setDefaults,
                         void (CCDDocView::*primitive)(const QColor&, CFTComponent*), const char* stepName);
    // Registers the restore of the component's whole text, then runs change.
    void changeTextOfObject(CFTComponent* component, const std::function<void()>& change);

    // ---- helpers of CCDDocViewDesignElements.cpp
    struct ElementGeometry;
    void refitAfterPageChange();
    void switchToForeground();
    void leaveEditingAndSelection();
    void postPageNotification(const QString& name);
    void setElementGeometry(CFTCDDocument* element, const ElementGeometry& geometry);
    void registerGeometryUndo(CFTCDDocument* element, const ElementGeometry& geometry);
    void afterReformat();

    // ---- helpers of CCDDocViewRulers.cpp
    void settingChanged();

    // ---- helpers of CCDDocViewDataHolders.cpp
    void fillPictureHolder(CFTComponent* component, CFTPicture* picture, const QVariantList& pictures,
                           size_t& position);
    void setPictureForObject(CFTPicture* picture, std::shared_ptr<sw::Image> image, bool crop,
                             const QString& dataRef, CFTComponent* component);

    // ---- helpers of CCDDocViewSmartFields.cpp
    QVariantMap smartFieldDescription(bool createNew) const;
    void setDisplayFlags(bool margins, bool borders);

    // ---- helpers of CCDDocViewTextEditing.cpp
    // The kernel view edits text: operation 11 with a current object.
    CFTComponent* editedComponent() const;
    void drawTextEditors(QPainter& painter);

    QPointer<CCDDocument> m_Document;
    double m_DocOriginX = 0;
    double m_DocOriginY = 0;
    double m_currOriginX = 0;
    double m_currOriginY = 0;
    double m_zoom = 1.0;
    std::unique_ptr<CFTCDView> m_ftView;
    QColor m_selectColor;
    QPointer<QObject> m_mainWindowController;
    std::map<const CFTCDDocument*, unsigned> m_pasteDelta;
    bool m_bText = false;
    bool m_bField = false;
    bool m_bSep = false;
    bool m_bTextExt = false;
    int _fitSizeMode = -1;
    QRectF prevSBUpdateRect;
    QRectF prevCompDrawRect;
    QImage _cacheDesignView;
    CFTComponent* _pObjectEnteredIn = nullptr;
    QPointer<QWidget> m_superview;
    std::vector<sw::TextEditor*> m_editors; // shown, in the order added; borrowed
    sw::TextEditor* m_firstResponder = nullptr;
    CanvasTextResponder* m_textResponder = nullptr;                  // a child
    std::vector<std::unique_ptr<CFTComponent>> m_pendingSmartFields; // new fields while their sheet runs

    // The surface's shadow, rendered once per outline, zoom and pixel ratio.
    struct ShadowCache
    {
        QPainterPath surface;
        double scale = 0;
        QImage image;
        QPointF offset; // of the image's top-left from the element's origin, in widget pixels
    };
    ShadowCache m_shadow;
};
