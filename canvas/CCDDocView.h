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
// CCDDocViewCommands.cpp; in-place text editing: CCDDocViewTextEditing.cpp;
// mouse: CCDDocViewMouse.cpp; keys: CCDDocViewKeys.cpp; drops and the drag
// out: CCDDocViewDrop.cpp.
// The canvas answers actions (Q_INVOKABLE methods under the selectors' names)
// as a responder of sw::ActionRouter. Main thread only.

#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"
#include "canvas/CCDPageCommandTarget.h"
#include "document/edit/EditObserver.h"
#include "document/edit/ElementEditor.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextStorageDelegate.h"
#include "views/CCRulerClient.h"
#include "views/CSmartFieldEditorDelegate.h"
#include "views/EditingCanvas.h"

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
#include <utility>
#include <vector>

class CanvasRulerHost;
class CanvasTextResponder;
class CCDDocument;
class CDDColor;
class CDDString;
class CFTACoreDoc;
class CFTCDDocument;
class CFTCDDocumentController;
class CFTACoreView;
class CFTCDView;
class CFTComponent;
class CFTTable;
class QAction;
class QMenu;
class QMimeData;
class QScrollArea;
namespace sw {
class FontManager;
class Image;
class TextAttributes;
} // namespace sw

class CCDDocView : public QWidget,
                   public EditingCanvas,
                   public CCDPageCommandTarget,
                   public EditObserver,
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
    CFTCDView* ftView() const override { return m_ftView.get(); }
    QWidget* canvasWidget() override { return this; }
    int fitSizeMode() const { return _fitSizeMode; }
    QObject* mainWindowController() const { return m_mainWindowController; }
    void setMainWindowController(QObject* controller) { m_mainWindowController = controller; }
    // Dots per inch of the canvas's unit: always 72, dense screens scale by their pixel ratio.
    static double resolution() { return 72.0; }
    // Makes the canvas the vertical ruler's client again (after a linked text frame's edit).
    void setupRulerView();
    // The default-style component of the current design element; null without a kernel view.
    CFTComponent* getDefComponent() const override;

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

    // ---- refresh entry points; EditObserver (the editor's edits)
    void invalidateObject(const CFTComponent* component) override;
    // Invokable: the catalogue side panel, on a floor of its own, calls it by name.
    Q_INVOKABLE void selectionChanged() override;
    void editNeedsDisplay() override;
    // The foreground kept as a picture while the background is edited follows a move between layers.
    void layersChanged(int side) override;
    // The editor of the bound document's current element; the canvas forwards its edits to it.
    ElementEditor& editor() const { return *m_editor; }
    ElementEditor* elementEditor() const override { return m_editor.get(); }
    // A picture of that address has arrived.
    void updateImage(const QString& url);

    // ---- layer and tool state
    bool editBackgroundMode() const;
    void setEditBackgroundMode(bool on);
    Q_INVOKABLE void selectMode(QObject* sender);
    // Which kinds of default component the colour panel also changes (CCDDocViewSelection.cpp).
    void setToolFlags(bool text, bool field, bool separator, bool textExt);
    void invalidateBackground() {}

    // ---- drawing (CCDDocViewDrawing.cpp)
    // The foreground while the background is edited (null otherwise).
    const QImage& cachedDesignView() const { return _cacheDesignView; }
    void cacheDesignView(int side);

    // ---- menu validation and small commands (CCDDocViewCommands.cpp)
    Q_INVOKABLE bool validateMenuItem(QAction* item);
    Q_INVOKABLE void increaseFontSize(QObject* sender);
    Q_INVOKABLE void decreaseFontSize(QObject* sender);
    void setFontSizeOfSelection(float size) override;
    Q_INVOKABLE void showGuidelineAreas(QObject* sender);
    Q_INVOKABLE void removeBackground(QObject* sender);
    Q_INVOKABLE void pasteAsPlainText(QObject* sender);
    Q_INVOKABLE void changeDocumentBackgroundColor(QObject*) {}

    // ---- commands answered for a sw::PropertyCommand sender, which carries the value
    // and the component (CCDDocViewPropertyCommands.cpp).
    // In-place editing of the command's component (the Text page's field table).
    Q_INVOKABLE void startEditingTextOfObject(QObject* sender);
    // The canvas's undoable primitives, its interface to whoever drives it by
    // selector (a script, a test): the properties window calls the editor itself,
    // and nothing else in the application sends them. Each is the editor's
    // primitive with the command's value and component and names no step.
    Q_INVOKABLE void setObject_Bound(QObject* sender);
    Q_INVOKABLE void setMask_forObject(QObject* sender);
    Q_INVOKABLE void setFillImage_forObject(QObject* sender);
    // The value turns the whole selection (the command carries no component).
    Q_INVOKABLE void setAngle_forObjects(QObject* sender);
    Q_INVOKABLE void rotateObject_byAngle(QObject* sender);
    Q_INVOKABLE void changeObjectRadius_byDelta(QObject* sender);
    // The shown design element's settings (no component).
    Q_INVOKABLE void setSmallHoleSize(QObject* sender);
    Q_INVOKABLE void changeOuterDiameterMargine(QObject* sender);
    Q_INVOKABLE void changeInnerDiameterMargine(QObject* sender);
    Q_INVOKABLE void setTextWrap(QObject* sender);
    // Rows of the editor's property table.
    Q_INVOKABLE void setDataPlacing_forObject(QObject* sender);
    Q_INVOKABLE void setShowNamed_forObject(QObject* sender);
    Q_INVOKABLE void setHaveBackColor_forObject(QObject* sender);
    Q_INVOKABLE void setCounterStartNumber_forObject(QObject* sender);
    Q_INVOKABLE void setCounterIncrement_forObject(QObject* sender);
    Q_INVOKABLE void setCounterNumberOfDigits_forObject(QObject* sender);
    Q_INVOKABLE void setCounterLeadingZeros_forObject(QObject* sender);
    Q_INVOKABLE void setFileCountFields_forObject(QObject* sender);
    Q_INVOKABLE void setFileNumberField_forObject(QObject* sender);
    Q_INVOKABLE void setFileFieldFileName_forObject(QObject* sender);
    Q_INVOKABLE void setDelimeter_forObject(QObject* sender);
    // The command's value is the mode (0 after the last frame, 1 before the first).
    Q_INVOKABLE void createTextBlockForGroup_withMode(QObject* sender);

    // ---- pictures (CCDDocViewPictures.cpp). A picture's name is its reference
    // (sw::PictureReference); the file it names is kept as a temporary copy.
    // A new picture centred on the point, selected on top of the current layer,
    // "INSERT_OBJECT"; null for a null image or one without area.
    CFTComponent* insertImage(std::shared_ptr<sw::Image> image, const QPointF& point);
    // A drag's data for a new filled shape of the shape file's kind, in the default
    // style, at size (the kind's default size when empty): the archive and its PDF;
    // *image gets the shape drawn at the canvas's scale.
    QMimeData* mimeDataForBasicShape(const QString& file, const QSizeF& size, QImage* image = nullptr);
    // Default sizes for the current design element.
    QSizeF prepareImageSize(const QSizeF& size) const;
    QSizeF prepareShapeSize(int type) const;
    // The selection's pictures (and shapes that take one) get the image, else it
    // is inserted at the element's centre: "CHANGE_IMAGE" or "INSERT_OBJECT".
    void replaceGeneratorImage(std::shared_ptr<sw::Image> image);
    Q_INVOKABLE void tileImage(QObject* sender);
    // Random patterns: one per replaced component at its size, or one of the
    // element's size inserted at its own size.
    Q_INVOKABLE void insertRandomBackground(QObject* sender);
    // A picture file chosen in an open panel, at the element's centre; a file
    // that does not decode is reported and changes nothing.
    Q_INVOKABLE void insertImage(QObject* sender);
    // A picture catalogue's selected cell (its full-size picture); from a menu a
    // picture file chosen in an open panel. Replaced or inserted as replaceGeneratorImage.
    Q_INVOKABLE void replaceImage(QObject* sender);
    Q_INVOKABLE void replaceImageiPhoto(QObject* sender);
    // The image-filter plug-in's generator the item represents, one layer per
    // replaced component at its size, or one of the element's size inserted.
    Q_INVOKABLE void insertGLIFRandomBackground(QObject* sender);
    // The current side's background picture, the lowest of its background
    // layer: set replaces the one set before, remove takes it out; both undoable.
    void setBackground(std::shared_ptr<sw::Image> image);
    Q_INVOKABLE void removeBackground();
    // An image view's picture, or a picture file chosen in an open panel.
    Q_INVOKABLE void changeBackground(QObject* sender);
    Q_INVOKABLE void insertBackground(QObject* sender);
    // Writes the first selected picture into the folder as name.pdf (a PDF
    // picture) or name.tif: atomically, a plain name only, never over a file.
    bool addSelectionToLibrary(const QString& folder, const QString& name);
    // The crop editor over the first selected picture (or a shape's picture fill).
    Q_INVOKABLE void openImageEditorDialog(QObject* sender);

    // ---- alignment and distribution (CCDDocViewAlignment.cpp): the editor's, so
    // a command undoes in one step. EditObserver: a circle text's alignment is posted.
    void circleTextAligned(int code) override;
    Q_INVOKABLE void alignComponentsLeft(QObject* sender);
    Q_INVOKABLE void alignComponentsRight(QObject* sender);
    Q_INVOKABLE void alignComponentsTop(QObject* sender);
    Q_INVOKABLE void alignComponentsBottom(QObject* sender);
    Q_INVOKABLE void alignComponentsCenterVertically(QObject* sender);
    Q_INVOKABLE void alignComponentsCenterHorizontally(QObject* sender);
    // The sender's tag: 101 along y, any other along x.
    Q_INVOKABLE void alignComponentsToDocumentCenter(QObject* sender);
    Q_INVOKABLE void distributeComponentsSpacingHorizontally(QObject* sender);
    Q_INVOKABLE void distributeComponentsSpacingVertically(QObject* sender);
    Q_INVOKABLE void distributeComponentsCenterHorizontally(QObject* sender);
    Q_INVOKABLE void distributeComponentsCenterVertically(QObject* sender);
    Q_INVOKABLE void distributeCircleAlignMiddleButton(QObject* sender);
    Q_INVOKABLE void distributeCircleSpacingButton(QObject* sender);
    Q_INVOKABLE void alignLeft(QObject* sender);
    Q_INVOKABLE void alignCenter(QObject* sender);
    Q_INVOKABLE void alignRight(QObject* sender);
    Q_INVOKABLE void alignJustify(QObject* sender);

    // ---- selection commands (CCDDocViewSelection.cpp): each the editor's command
    // with what the sender carries (tag, state); the editor names the step.
    Q_INVOKABLE void underline(QObject* sender);
    Q_INVOKABLE void outline(QObject* sender);
    Q_INVOKABLE void hyphenation(QObject* sender);
    Q_INVOKABLE void tightenKerning(QObject* sender);
    Q_INVOKABLE void loosenKerning(QObject* sender);
    Q_INVOKABLE void lowerBaseline(QObject* sender);
    Q_INVOKABLE void raiseBaseline(QObject* sender);
    // Z-order keeps the selection's relative order: neighbours move as a block.
    Q_INVOKABLE void stepFront(QObject* sender);
    Q_INVOKABLE void stepBack(QObject* sender);
    Q_INVOKABLE void orderFront(QObject* sender);
    Q_INVOKABLE void orderBack(QObject* sender);
    // The sender is a checkable button or action.
    Q_INVOKABLE void setObjectShadow(QObject* sender);
    Q_INVOKABLE void setDefaultShadowFromMenu(QObject* sender);
    // The sender's tag (an action's, or a combo box's current item data) names the list.
    Q_INVOKABLE void setList(QObject* sender);
    Q_INVOKABLE void flipReplaceableFlagOfSelected(QObject* sender);
    // The sender's state: the whole selection as a group in group mode, else each component; "SET_FLIP".
    Q_INVOKABLE void flipX(QObject* sender);
    Q_INVOKABLE void flipY(QObject* sender);
    // The shapes that can take one get the named shape, else a new shape of it is
    // inserted at the element's centre: "CHANGE_IMAGE" or "INSERT_OBJECT".
    void replaceBasicShapeWithName(const QString& name);
    // The item's represented "shapeName", else its title.
    Q_INVOKABLE void replaceBasicShapeWithMenu(QObject* sender);
    // A shapes catalogue's selected shape, or an item's represented "shapeName";
    // a sender naming no shape changes nothing.
    Q_INVOKABLE void replaceBasicShape(QObject* sender);
    // In screen pixels: the selection moves that far whatever the zoom.
    void moveByDx(double dx, double dy);
    // Removes the selection, "DELETE_OBJECT".
    Q_INVOKABLE void delete_(QObject* sender);
    // The creation tools.
    Q_INVOKABLE void textExtMode(QObject* sender);
    Q_INVOKABLE void textExtNextMode(QObject* sender);
    Q_INVOKABLE void textExtPrevMode(QObject* sender);
    Q_INVOKABLE void circleTextMode(QObject* sender);
    Q_INVOKABLE void smartFieldMode(QObject* sender);
    Q_INVOKABLE void fieldMode(QObject* sender);
    Q_INVOKABLE void circleMode(QObject* sender);
    Q_INVOKABLE void separatorMode(QObject* sender);
    Q_INVOKABLE void rotationMode(QObject* sender);
    bool textTool() const { return m_bText; }
    bool fieldTool() const { return m_bField; }
    bool separatorTool() const { return m_bSep; }
    bool textExtTool() const { return m_bTextExt; }

    // ---- in-place text editing (CCDDocViewTextEditing.cpp)
    // The kernel asked for an edit of its current object at the point (element points).
    void startEditTextWithEvent(const QPointF& point);
    // Ends any edit (before printing).
    void endEditText() override;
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
    void textEditorRefused(const sw::TextEditor* editor, const QString& message) override;
    sw::TextEditorDelegate* textEditorDelegate() override { return this; }
    sw::TextStorageDelegate* textStorageDelegate() override { return this; }
    // sw::TextEditorDelegate
    void textDidChange(sw::TextEditor& editor) override;
    void textDidEndEditing(sw::TextEditor& editor, int movement) override;
    void textViewDidChangeSelection(sw::TextEditor& editor) override;
    void textViewDidChangeTypingAttributes(sw::TextEditor& editor) override;
    // sw::TextStorageDelegate
    void textStorageDidProcessEditing(sw::TextStorage& storage) override;

    // ---- mouse, keys and drops (CCDDocViewMouse.cpp, CCDDocViewKeys.cpp, CCDDocViewDrop.cpp)
    // The editor registers the undo of an operation the kernel reports finished
    // (result bits); the canvas fits itself to what was created or moved.
    void endOperation(int flags);
    // CCDropProperties: the scale drag sources draw their images at.
    double getPointAfterConvertation(double length) const override { return convertToPoint(length); }
    void updateComponents() { update(); }
    Q_INVOKABLE void onClick(QObject* sender);
    // The menu of a right click (the document window's); borrowed.
    void setMenu(QMenu* menu);
    QMenu* menu() const;
    Q_INVOKABLE void deleteForward(QObject* sender);
    Q_INVOKABLE void deleteBackward(QObject* sender);
    Q_INVOKABLE void moveLeft(QObject* sender);
    Q_INVOKABLE void moveRight(QObject* sender);
    Q_INVOKABLE void moveUp(QObject* sender);
    Q_INVOKABLE void moveDown(QObject* sender);
    Q_INVOKABLE void moveLeftAndModifySelection(QObject* sender);
    Q_INVOKABLE void moveRightAndModifySelection(QObject* sender);
    Q_INVOKABLE void moveUpAndModifySelection(QObject* sender);
    Q_INVOKABLE void moveDownAndModifySelection(QObject* sender);
    // The drop feedback: 0 none, 1 copy, 4 generic, 16 move; marks a component that would take the drop.
    int dragOperationForDraggingInfo(const QMimeData* data, const QPointF& point);
    // Performs a drop at the point (element points); grab is the pointer's offset from the drag
    // image's lower left corner (x right, y up).
    void concludeDragOperation(const QMimeData* data, const QPointF& point, const QPointF& grab);
    // Adds a collage document's components on top, fitted to the element; from the
    // catalogue (not a drop) they replace the selection.
    bool replaceCollage(const QString& path, bool concludeDND);
    // The collage catalogue's action: its "selectedPath" collage replaces the selection.
    Q_INVOKABLE void replaceCollageByAction(QObject* sender);
    // Shows the collage tip over the window, modally, when it is still to be shown.
    static void setCollageTip(std::function<void(QWidget* window)> tip);
    QSizeF getComponentSizeByComponentType(int type) const override { return prepareShapeSize(type); }
    // The MIME data of a drag of these components: the archive now, PDF and TIFF when asked.
    QMimeData* mimeDataForComponents(const std::vector<CFTComponent*>& components, const QPointF& start);
    // The kernel's modifier bits of Qt's modifiers.
    static int modifierFlags(Qt::KeyboardModifiers modifiers);

    // ---- colour and font commands (CCDDocViewColourFont.cpp)
    // Colour wells: act only while the canvas is its window's first responder. While a text
    // is edited in place the text colour well colours the editor's selection instead.
    Q_INVOKABLE void textColor(QObject* sender);
    Q_INVOKABLE void foreColor(QObject* sender);
    Q_INVOKABLE void backColor(QObject* sender);
    // The shadow colour of the selection (no default has one), "CHANGE_SHADOWCOLOR".
    Q_INVOKABLE void shadowColor(QObject* sender);
    // The colour panel: each selected component by its kind, then the defaults the tool flags name.
    Q_INVOKABLE void changeColor(QObject* sender);
    // The colour panel's colour for the text edited in place (its first-responder editor's
    // selection or highlighted field), unless the colour belongs to an active colour well.
    void changeEditedTextColor(QObject* sender);
    // The shared font manager's change, to the selection and the default text.
    Q_INVOKABLE void changeFont(QObject* sender) override;
    Q_INVOKABLE void changeAttributes(QObject* sender);
    Q_INVOKABLE void capitalizeSelection(QObject* sender);
    // Whether an inspector colour well is active (the panel's colour then belongs
    // to it); installed by the inspector.
    static void setColorActiveQuery(std::function<bool()> query);

    // ---- clipboard, duplication and deletion (CCDDocViewClipboard.cpp)
    Q_INVOKABLE void copy(QObject* sender);
    Q_INVOKABLE void cut(QObject* sender);
    Q_INVOKABLE void paste(QObject* sender);
    Q_INVOKABLE void duplicate(QObject* sender);
    // Every visible component of the current side and layer.
    Q_INVOKABLE void selectAll(QObject* sender);
    // The selection to the other layer, in its order, on top: "SEND_TO_BACKGROUND".
    Q_INVOKABLE void sendToBackground(QObject* sender);
    // A linked text or circle text over the element's middle half, selected: "CREATE_OBJECT".
    Q_INVOKABLE void createTextExt(QObject* sender);
    Q_INVOKABLE void createCircleText(QObject* sender);

    // ---- design-element management (CCDDocViewDesignElements.cpp): the editor's;
    // each posts "Page Count Changed" or "Active Page Changed" with the document as
    // object. EditObserver: the canvas keeps its zoom fit.
    void designElementChanged() override;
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
    CCDDocument* pageDocument() const override;
    QWidget* pageWindow() const override;

    // ---- rulers and design-element settings (CCDDocViewRulers.cpp)
    // CCRulerClient: locations are design-element points.
    double rulerScale(const CCRulerView& ruler) const override;
    double rulerZeroPosition(const CCRulerView& ruler) const override;
    // While a text is edited with the rulers shown, their markers are its paragraph's
    // tab stops and indents: a move or removal restyles the paragraph.
    void rulerDidMoveMarker(CCRulerView& ruler, CCRulerMarker& marker) override;
    void rulerDidRemoveMarker(CCRulerView& ruler, CCRulerMarker& marker) override;
    // A press on the edited text's ruler away from its markers adds a left tab stop.
    void rulerHandleMouseDown(CCRulerView& ruler, const QPointF& point) override;
    void rulerDidAddMarker(CCRulerView& ruler, CCRulerMarker& marker) override;
    QScrollArea* scrollView() const;
    // Toggles the scroll view's rulers and stores the state under "FTRulersVisible".
    Q_INVOKABLE void showRuler(QObject* sender);
    // A ruler's context-menu item: a tab of the item's tag where the clicked marker stands.
    Q_INVOKABLE void changeRulerFromMenu(QObject* sender);
    // The layer switch: its "editBackground" property.
    Q_INVOKABLE void editBack(QObject* sender);
    // Adds a design element for a custom label chosen in the paper chooser.
    Q_INVOKABLE void customPaperDialog(QObject* sender);
    Q_INVOKABLE void alignComponentsCenter(QObject*) {}

    // ---- data holders (CCDDocViewDataHolders.cpp)
    // Refills every data holder from an ImportDataSource sender; one "CHANGE_TEXT" step.
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender);
    // A DataTextSource sender's text into the selection, or a new text without one.
    Q_INVOKABLE void replaceText(QObject* sender);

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
    // The calibration dialog for the paper chosen in the paper chooser and the current element.
    Q_INVOKABLE void calibratePrinter(QObject* sender);
    // A linked text's tab stops: the defaults, or fitted to its columns; undo
    // restores the text and its column-arrangement flag.
    void defaultTabstopsForObject(CFTComponent* c);
    void adjustTabstopsForObject(CFTComponent* c);
    // The inspector's form: the component of a sw::PropertyCommand sender.
    Q_INVOKABLE void defaultTabstopsForObject(QObject* sender);
    Q_INVOKABLE void adjustTabstopsForObject(QObject* sender);

signals:
    // The zoom or the origin changed (rulers follow the transform).
    void viewTransformChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ---- helpers of CCDDocView.cpp
    QSizeF superviewSize() const;
    QScrollArea* scrollArea() const;
    CanvasRulerHost* rulerHost() const;
    // Ends what leans on the kernel view (an edit, a marked drop target, background
    // editing) and deletes it; without touching components when they are gone.
    void releaseKernelView(bool componentsAlive);
    // A new kernel view for the document's new list (a revert), zoom and place kept.
    void followReplacedList();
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
    void applyFontSize(float value, bool absolute);

    // ---- helpers of CCDDocViewPictures.cpp
    // A picture file chosen in an open panel; one that does not decode is reported, giving null.
    // A picture file chosen in the panel and read; a refusal is told with notTaken (its file's name as %1).
    std::shared_ptr<sw::Image> chooseImageFile(const QString& panel, const char* notTaken);
    // The main window shows its internet pane for a picture from the network, else hides it.
    void showInternetPane(const std::shared_ptr<sw::Image>& image);

    // ---- helpers of CCDDocViewSelection.cpp
    std::vector<CFTComponent*> selectionCopy() const;
    void setTool(int mode, bool text, bool field, bool separator, bool textExt);

    // ---- helpers of CCDDocViewColourFont.cpp
    void applyWellColour(QObject* sender, ElementEditor::Well well);
    // The colour panel shows the colour of the letters at the editor's caret.
    void showColourAtCaret(const sw::TextEditor& editor);

    // ---- helpers of CCDDocViewDesignElements.cpp
    void switchToForeground();

    // ---- helpers of CCDDocViewClipboard.cpp
    // Files, addresses, texts or a picture from the clipboard at the visible middle.
    void pasteOtherData(const QMimeData* data, bool documentTried);
    void createTextAtMiddleHalf(bool circle);

    // ---- helpers of CCDDocViewDataHolders.cpp
    // Tagged import text dropped onto a linked or circle text: its records and format.
    void dropTextOnHolder(const QMimeData* data, CFTComponent* holder);

    // ---- helpers of CCDDocViewSmartFields.cpp
    QVariantMap smartFieldDescription(bool createNew) const;
    void setDisplayFlags(bool margins, bool borders);
    void arrangeTabstops(CFTComponent* c, bool columns);

    // ---- helpers of CCDDocViewRulers.cpp
    // The edited paragraph's tab stops and indents onto the text ruler (none without an editor).
    void showRulerParagraph();
    // Where the edited text's location 0 lies on the ruler, in design-element points.
    double rulerTextOrigin() const;

    // ---- helpers of CCDDocViewTextEditing.cpp
    // The kernel view edits text: operation 11 with a current object.
    CFTComponent* editedComponent() const;
    void drawTextEditors(QPainter& painter);

    // ---- helpers of CCDDocViewMouse.cpp and CCDDocViewKeys.cpp
    // A widget position in element points, moved by the press's half pixel.
    QPointF kernelPoint(const QPointF& widget) const;
    void pressAt(QMouseEvent* event, int clickCount);
    // One kernel answer of a press's drag or release step.
    void afterStep(int result, bool endsPress);
    // Ends the press (release or lost grab) at the point with the modifiers.
    void releaseAt(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void closePress();
    // A release on a linked text's link handle: edit the frame beyond it, or add one.
    void followLinkHandle(const QPointF& q, bool next);
    void invalidateRedrawList();
    sw::TextEditor* editorAt(const QPointF& widget) const;
    QPointF editorPoint(const sw::TextEditor* editor, const QPointF& widget) const;
    void updateCursorRects();
    bool handleCanvasKey(QKeyEvent* event);
    void leaveEditKeepingText(sw::TextEditor& editor);
    void markDropDestination(CFTComponent* component);
    // The in-place editor under the point (widget pixels) that takes what the drag offers; null: none.
    sw::TextEditor* editorTakingDrop(const QMimeData* data, const QPointF& widget) const;
    // A catalogue's named picture, else the offered image data (cached under its data reference).
    std::shared_ptr<sw::Image> pictureFromPasteboard(const QMimeData* data) const;
    // What the clipboard or a drag carries, parsed here and put in by the editor.
    // The archive's components moved by offset; false when it placed nothing whole.
    bool insertComponents(const QByteArray& archive, const QPointF& offset, ElementEditor::Via via);
    // The RTF offered, else the plain text, as a linked text at the point.
    void insertTextFromPasteboard(const QMimeData* data, const QPointF& point, ElementEditor::Via via);
    void placePictureFromPasteboard(const QMimeData* data, const QPointF& point, ElementEditor::Via via);
    // Files read as pictures, each at the point; the refused ones reported in one message.
    void insertPictureFiles(const QStringList& paths, const QPointF& point, ElementEditor::Via via);
    // Tells the user which files were not placed, by their names, and why (nothing for none).
    void reportRefusedFiles(const std::vector<ElementEditor::PictureFile>& refused);
    // Option held while the selection moves: the selection leaves as data, the press ends.
    void dragSelectionOut(QMouseEvent* event);

    // A left-button press between its down and its end.
    struct Press
    {
        bool active = false;
        bool undoGroup = false;
        bool created = false;             // a linked text frame was added
        double d = 0;                     // half a screen pixel towards the origin, in points
        QPointF p0;                       // the press point unshifted
        QPointF p;                        // the press point shifted
        QPointF last;                     // the last shifted point the kernel saw
        sw::TextEditor* editor = nullptr; // a press inside an open editor goes to it
    };
    Press m_press;
    const CFTComponent* m_madeText = nullptr; // a text made by a click, in its first edit
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_contextMenu;
    std::vector<std::pair<QRectF, int>> m_cursorRects; // widget pixels, cursor kind
    bool m_cursorRectsValid = false;

    QPointer<CCDDocument> m_Document;
    double m_DocOriginX = 0;
    double m_DocOriginY = 0;
    double m_currOriginX = 0;
    double m_currOriginY = 0;
    double m_zoom = 1.0;
    std::unique_ptr<CFTCDView> m_ftView;
    std::unique_ptr<ElementEditor> m_editor;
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
    std::vector<sw::TextEditor*> m_editors;  // shown, in the order added; borrowed
    sw::TextEditor* m_rulerEditor = nullptr; // the edited text the rulers show; borrowed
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
