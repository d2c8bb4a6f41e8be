#pragma once
// The typed, undoable edits of the current design element of one document:
// one editor per canvas, which forwards its selectors here; panels, scripting,
// drops and tests call it directly. Each primitive changes one component,
// registers its inverse on the document's undo manager with the editor as
// target (removed when the editor goes) and tells the observer what to show
// again; the command that calls it names the step. A text's inverse brings the
// whole text back as it was, run by run. The commands over the selection
// (ElementEditorCommands.cpp) and the properties window's edits
// (ElementEditorPanels.cpp) name their own steps, so a menu, a panel, a script and
// a test get the same one; neither the canvas nor a panel names any. Main thread only.

#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"
#include "document/edit/ElementProperties.h"
#include "kernel/document/CFTCDDocument.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCDDesignElementFormat;
class CCDDocument;
class CCDPaperFormat;
class CDDPicture;
class CDDString;
class CFTACoreView;
class CFTCDView;
class CFTComponent;
class CFTPicture;
class CFTTable;
class CFTTableCell;
class DataTextSource;
class EditObserver;
class ImportDataSource;
namespace sw {
class AttributedString;
class FontManager;
class Image;
class TextAttributes;
class UndoManager;
} // namespace sw

class ElementEditor
{
public:
    explicit ElementEditor(EditObserver& observer);
    ~ElementEditor();
    ElementEditor(const ElementEditor&) = delete;
    ElementEditor& operator=(const ElementEditor&) = delete;

    // ---- binding: the document whose undo manager takes the steps, and the
    // kernel view of its current element (borrowed; null while there is none).
    void setDocument(CCDDocument* document);
    CCDDocument* document() const;
    void setView(CFTCDView* view);
    CFTCDView* view() const { return m_view; }
    sw::UndoManager* undoManager() const;

    // ---- the property table (ElementProperties.h): reads what the row's write
    // changes, registers its return, writes and refreshes; undo gives back the
    // state read, redo the state undo found. The caller names the step.
    void set(Property id, CFTComponent& c, const QVariant& value);

    // ---- plain properties, each a row of the table
    void setFlipX(CFTComponent& c, bool on);
    void setFlipY(CFTComponent& c, bool on);
    void setFilled(CFTComponent& c, bool on);
    void setMasked(CFTComponent& c, bool on);
    void setAngle(CFTComponent& c, double angle);
    void setSideCount(CFTComponent& c, double count);
    void setCurveRadius(CFTComponent& c, double radius);

    // ---- fill and stroke: a component that can be filled (stroked) but is not
    // gets its fill (stroke) switched on first.
    void setFillingType(CFTComponent& c, fillType type);
    void setForeColor(CFTComponent& c, const QColor& colour);
    void setTextColor(CFTComponent& c, const QColor& colour);
    void setBackColor(CFTComponent& c, const QColor& colour);

    // ---- text
    // The converter turns each run's font (the font panel's change).
    void setFont(CFTComponent& c, const sw::FontManager* converter);
    void setFontAttr(CFTComponent& c, const sw::TextAttributes& attributes);
    void setFontSize(CFTComponent& c, float size);
    void changeFontSize(CFTComponent& c, float delta);
    void setAlignment(CFTComponent& c, textAlignment alignment);
    void setAttrString(CFTComponent& c, const CDDString& text);
    // A simple text given runs keeps each run's look (capitals).
    void setStringForTextBox(CFTComponent& c, const CDDString& text);
    // The circle-text editor's text.
    void setAtributedStringForCircleText(CFTComponent& c, const CDDString& text);
    void setDataFormat(CFTComponent& c, const QString& format);
    void raiseBaselineForObject(CFTComponent& c);
    void lowerBaselineForObject(CFTComponent& c);
    void loosenKerningForObject(CFTComponent& c);
    void tightenKerningForObject(CFTComponent& c);
    void hyphenationForObject(CFTComponent& c);
    void outlineForObject(CFTComponent& c);
    void underlineForObject(CFTComponent& c);
    // Registers the text's present state (runs and default look) as the inverse,
    // or fallback for a component without its own text.
    void registerTextInverse(CFTComponent& c, std::function<void()> fallback = {});

    // ---- the shown element's default styles: the box that new shapes, lines, pictures
    // and smart fields copy, and the text that new texts copy. A command changes them
    // together with its selection, and never as part of a step: undo gives back every
    // component and the rest of the element, the default styles keep the last choice.
    enum class DefaultStyle { kBox, kText };
    void restyleDefault(DefaultStyle style, const std::function<void(CFTComponent&)>& change);

    // ---- geometry
    void moveComponentDxDy(CFTComponent& c, double dx, double dy);
    void setObjectBound(CFTComponent& c, const QRectF& bound);
    // A linked text's frame: its bounds and its text container's size.
    void setObjectForGroupBound(CFTComponent* frame, CFTComponent* group, const QRectF& bound);
    void replaceBasicShape(CFTComponent& c, compType type);
    // Moves every selected component by the distance in points, "MOVE_OBJECT".
    void moveSelectedByPoint(const QPointF& delta);
    // The picture's crop rectangle; clear drops it. Undo restores crop and bounds.
    void setSourceRect(CFTComponent& c, const QRectF& rect, bool clear);

    // ---- z-order on the layer's list; undo puts the component back at its old place
    void sendToBack(CFTComponent* c, int side, bool back, unsigned index);
    void sendToFront(CFTComponent* c, int side, bool back, unsigned index);
    void stepToBack(CFTComponent* c, int side, bool back, unsigned index);
    void stepToFront(CFTComponent* c, int side, bool back, unsigned index);

    // ---- insertion on top of the layer and removal; undo of a removal restores the depth
    void insertObject(CFTComponent* c, int side, bool back, unsigned index, bool select);
    // At a place on the layer's list (0 the lowest); -1 on top.
    void insertObjectAt(CFTComponent* c, int side, bool back, unsigned index, int position, bool select);
    void deleteObject(CFTComponent* c, int side, bool back, bool deselect, unsigned index,
                      bool withSubComponents = true);
    // On the current side and layer of the shown element, selected.
    void insertTextualObject(CFTComponent* c);
    // Puts a removed frame back into its linked text; redo removes that frame again.
    void insertObjectForGroup(CFTComponent* frame, CFTComponent* group);
    // Removes the frame a mouse gesture added to a linked text: 0 its last, 1 its first.
    void undoCreateTextBlockForGroup(CFTComponent* group, int mode);
    // Re-creates the frame last removed from a linked text (0 after its last, 1 before
    // its first); false, registering nothing, for anything else or without one. Nothing
    // in the application calls it (undo puts a removed frame itself back): the canvas
    // offers it by selector.
    bool createTextBlockForGroup(CFTComponent* group, int mode);

    // ---- pictures (ElementEditorPictures.cpp). A picture's name is its reference
    // (sw::PictureReference); the file it names is kept as a temporary copy.
    void setMask(CFTComponent& c, std::shared_ptr<sw::Image> mask);
    void setFillImage(CFTComponent& c, std::shared_ptr<sw::Image> image);
    // A picture, or a shape filled with one: its crop is cleared, its frame takes
    // the new proportions keeping area and centre.
    void replaceImage(CFTComponent& c, std::shared_ptr<sw::Image> image);
    // A picture only, its frame kept.
    void replaceImageSavingBound(CFTComponent& c, std::shared_ptr<sw::Image> image);
    // The picture table's cell under the point takes the picture; false when no cell is there.
    bool setTableCellImage(CFTTable& table, std::shared_ptr<sw::Image> image, const QPointF& point);
    // The data reference for a picture named name: its source kept as a temporary
    // copy; empty when the name gives no file.
    static QString pictureReference(const QString& name, bool maskFolderFirst);
    // Logs a named picture's name while "FTShowImageName" is on.
    static void logShownName(const std::shared_ptr<sw::Image>& image);

    // ---- data holders (ElementEditorPictures.cpp): texts with a record format and
    // delimiter, pictures marked replaceable.
    // A text's characters, format and delimiter (and its column arrangement); a
    // linked or circle text that held no records becomes a holder.
    void replaceTextForObject(CFTComponent& c, const sw::AttributedString& text, const QString& format,
                              const QString& delimiter);
    // As replaceTextForObject, the text first taking the holder's look (a linked
    // text's tab stops fitted to its columns when it arranges them so).
    void fillTextHolder(CFTComponent& c, sw::AttributedString text, const QString& format,
                        const QString& delimiter);
    // Refills every holder of the document from the source's records and, in turn
    // per element, its pictures: one "CHANGE_TEXT" step.
    void rearrangeDataHolders(const ImportDataSource* source);

    // ---- several components at once (ElementEditorSelection.cpp)
    // The selected simple texts in capitals, each run keeping its look: "SET_TEXT_UPPERCASE".
    void capitalizeSelection();
    // Mirrors each component about the selection's centre; undo restores each one's flag and place.
    void setFlipXForObjects(const std::vector<CFTComponent*>& list, bool flag);
    void setFlipYForObjects(const std::vector<CFTComponent*>& list, bool flag);
    // Turns the group so that the first component stands at angle, "SET_ANGLE".
    void setAngleForObjects(const std::vector<CFTComponent*>& list, double angle);
    // The selection to the other layer, in its order, on top: "SEND_TO_BACKGROUND".
    void sendToBackground();

    // ---- commands over the selection (ElementEditorCommands.cpp): each walks a copy
    // of the selection, one primitive per component, and names its step.
    enum class TextStyle {
        kUnderline,
        kOutline,
        kHyphenation,
        kTightenKerning,
        kLoosenKerning,
        kLowerBaseline,
        kRaiseBaseline
    };
    // Nothing is named for an empty selection.
    void styleSelection(TextStyle style);
    // Z-order keeps the selection's relative order: neighbours move as a block.
    enum class Order { kStepFront, kStepBack, kOrderFront, kOrderBack };
    void reorderSelection(Order order);
    void setShadowOfSelection(bool on);
    void setDefaultShadowOfSelection();
    void setListOfSelection(listType type);
    // Each selected component takes the opposite of the first one's flag.
    void flipReplaceableFlagOfSelection();
    void flipTileOfSelection();
    // In group mode the selection mirrors as a group, else each component: "SET_FLIP".
    void flipSelection(bool on, bool vertical);
    // "DELETE_OBJECT"; cut names the same removal "CUT_OBJECT".
    void deleteSelection();
    void cutSelection();
    // Copies of the selection (taken over), moved by offset, on top and selected: "DUPLICATE_OBJECT".
    void insertDuplicates(const std::vector<CFTComponent*>& copies, double offset);
    // The selection read back from its own archive and inserted so, 10 points down and right.
    void duplicateSelection();
    // A linked text or circle text over the element's middle half, selected: "CREATE_OBJECT".
    void createTextAtMiddleHalf(bool circle);
    // The shapes that can take one get the type, else a new shape of it is inserted
    // at the element's centre: "CHANGE_IMAGE" or "INSERT_OBJECT".
    void replaceBasicShapeOfSelection(compType type);
    // A new filled shape in the default style, centred on the point, selected; the
    // caller names the step. Null without an element.
    CFTComponent* insertBasicShape(compType type, const QPointF& point);
    // A new component (taken over) at the size, centred on the point, on top of the
    // current layer and selected; the caller names the step.
    void placeNewComponent(CFTComponent* c, const QSizeF& size, const QPointF& point);
    // Default sizes of new components on the current design element.
    QSizeF shapeSize(int type) const;
    QSizeF imageSize(const QSizeF& size) const;
    // The colour wells: the defaults the well names, then each selected component.
    enum class Well { kText, kFore, kBack, kShadow };
    void colourSelection(Well well, const QColor& colour);
    // The colour a component takes from the colour panel by its kind: a text's letters,
    // a line's outline, anything else its fill; the caller names the step.
    void colourByKind(CFTComponent& c, const QColor& colour);
    // The colour panel: each component by its kind (text, line, fill); the flags say
    // which default follows (the last component's kind, else as they came).
    struct ColourTargets
    {
        bool text = false;
        bool field = false;
        bool separator = false;
    };
    void colourSelectionByKind(const QColor& colour, ColourTargets& targets);
    // Fonts of the selection and of the default text, "CHANGE_FONT": converted by the
    // font panel's converter, set to a size, stepped by a delta, or given attributes.
    void setFontOfSelection(const sw::FontManager& converter);
    void setFontSizeOfSelection(float size);
    void changeFontSizeOfSelection(float delta);
    void setFontAttrOfSelection(const sw::TextAttributes& attributes);
    // The first selected field's format, "SET_DATA_FORMAT".
    void setDataFormatOfSelection(const QString& format);
    // A linked text's tab stops: the defaults, or fitted to its columns; undo
    // restores the text, not its column-arrangement flag.
    void arrangeTabstops(CFTComponent& c, bool columns);

    // ---- what the user's data puts in (ElementEditorInsertions.cpp): the canvas parses
    // what the clipboard or a drag carries, these decide what goes in and name the step,
    // "PASTE_OBJECT" for a paste, "INSERT_OBJECT" for a drop or a chosen picture.
    enum class Via { kPaste, kInsert };
    // The components an archive of the document's own kind holds (the caller takes them
    // over); complete false when it did not read whole, beyond when refused as too large.
    struct ReadComponents
    {
        std::vector<CFTComponent*> components;
        bool parsed = false; // the archive read as one
        bool complete = false;
        bool beyond = false;
        QString why;
    };
    ReadComponents readComponents(const QByteArray& data) const;
    // The archive's components, read as far as it reads, moved by offset, on top and
    // selected; typeInto is given each empty simple text among them, there to be typed
    // into. False when it placed nothing whole; the refusal of an archive too large.
    struct ArchivePlaced
    {
        bool placed = false;
        QString refusal;
    };
    ArchivePlaced insertArchive(const QByteArray& data, const QPointF& offset, Via via,
                                const std::function<void(CFTComponent*)>& typeInto);
    // A linked text of one frame at the point, fitted to the text.
    bool insertText(const CDDString& text, const QPointF& point, Via via);
    // A new picture at its default size centred on the point, selected; null, naming
    // nothing, for a picture nobody could see.
    CFTComponent* insertPicture(std::shared_ptr<sw::Image> image, const QPointF& point, Via via);
    // Pictures read from files, each a new picture centred on the point; the files
    // without a picture placed, each with why.
    struct PictureFile
    {
        QString path;
        std::shared_ptr<sw::Image> image; // null when not read
        QString why;
    };
    std::vector<PictureFile> insertPictureFiles(const std::vector<PictureFile>& files, const QPointF& point,
                                                Via via);
    // A picture let go at the point: a selected shape under it is filled with it, a
    // selected picture takes it in its frame, a selected picture table in the cell
    // there; anything else gets a new picture. newPicture: a new one was tried.
    struct PicturePlaced
    {
        bool placed = false;
        bool newPicture = false;
    };
    PicturePlaced placePicture(std::shared_ptr<sw::Image> image, const QPointF& point, Via via);
    // A colour let go on a component: a text's or a separator's outline colour, a box's or a
    // picture's fill colour (each switched on first); other components are left alone. No step
    // is named.
    void dropColour(CFTComponent& c, const QColor& colour);
    // The picture commands: each selected component that can take a picture takes it
    // ("CHANGE_IMAGE"), else a new picture goes to the element's centre ("INSERT_OBJECT").
    PicturePlaced replaceOrInsertPicture(std::shared_ptr<sw::Image> image);
    // As replaceOrInsertPicture with a pattern made to each component's size; a new one
    // is made to the element's size, at its own size. The whole element's pattern is
    // made first, as generators that cycle expect.
    void replaceOrInsertPattern(const std::function<std::shared_ptr<sw::Image>(const QSizeF&)>& pattern);
    // The image editor's result for a picture: the edited picture if any, then its crop
    // (scaled to the edited picture) or none: "EDIT_IMAGE" or "CROP_IMAGE".
    void applyImageEdit(CFTPicture& picture, std::shared_ptr<sw::Image> edited, std::optional<QRectF> crop);
    // The one background picture of the shown side, at the bottom of its background
    // layer: "SET_BACKGROUND", "REMOVE_BACKGROUND".
    CFTComponent* backgroundPicture() const;
    void setBackgroundPicture(std::shared_ptr<sw::Image> image);
    void removeBackgroundPicture();
    // Import text dropped onto a holder: a linked or circle text takes the records the
    // dragged component's archive formats, in its own look, "CHANGE_TEXT".
    void dropTextOnHolder(CFTComponent& holder, const QByteArray& archive,
                          const std::optional<sw::AttributedString>& text);
    // The text drag source's records: into each selected component ("CHANGE_TEXT"), else
    // a linked text of them at the element's left middle ("INSERT_OBJECT").
    void replaceTextOfSelection(const DataTextSource& source);
    // A new date field in the default style at the point, or to be centred once its text
    // is known; the caller keeps it while its sheet runs. Null without an element.
    std::unique_ptr<CFTComponent> newSmartField(std::optional<QPointF> point) const;
    // The sheet's format for a field and its value: a date reads the clock when drawn,
    // a page field the shown side and the side count.
    void fillSmartField(CFTComponent& field, const QString& format) const;
    // The filled field on top, selected, fitted to its text (and centred when it was
    // made without a point).
    void insertSmartField(std::unique_ptr<CFTComponent> field);
    // The first characters typed into a text the user just made name its step as the
    // creation, "CREATE_OBJECT".
    void typedIntoNewText();
    // Shows the element at the index as the page strip's choice, "CHANGE_DESIGN_ELEMENT"
    // once the document has a step to go with.
    void chooseDesignElement(int index);

    // ---- the properties window's edits (ElementEditorPanels.cpp). Each changes a copy
    // of the selection, or the components given, and names the step, a row's edit with
    // the row's key; none is named without a component (nor for a row without a key).
    // A default style that follows an edit takes it with the row's own write, whether
    // or not anything is selected, and outside the step (see restyleDefault).
    enum class DiscMargin { kOuter, kInner };
    enum class Follows { kNothing, kBox };
    void editSelection(Property id, const QVariant& value, Follows follows = Follows::kNothing);
    void editComponents(const std::vector<CFTComponent*>& list, Property id, const QVariant& value);
    // The fill (kFilled) or outline (kStroked) switch; the default style of what the tool
    // draws next follows: kTextTool, the text tool's text (a fill as its back colour) or
    // else the box, which never ends with neither; kSmartFieldTool, that tool's text or
    // else the box.
    enum class SwitchDefault { kTextTool, kSmartFieldTool };
    void switchSelection(Property id, bool on, SwitchDefault follows);
    // A picture's tint switch, "SET_TINT".
    void tintSelection(bool on);
    // The fill colour's opacity, each component keeping its colour, "CHANGE_OPACITY";
    // the default box takes the opacity.
    void setFillOpacityOfSelection(float alpha);
    // The fill picture's scaling, 0 to 2 a filling style and 3 tiled, "CHAGE_SCALE_STYLE".
    void setFillScaleOfSelection(int style);
    // Tiling, with the scale for those tiled now, "SET_TILE".
    void tileSelection(bool on, float scale);
    // "SET_FILLING_IMAGE" and "CHANGE_MASK".
    void setFillImageOfSelection(const std::shared_ptr<sw::Image>& image);
    void setMaskOfSelection(const std::shared_ptr<sw::Image>& mask);
    // Frames typed or stepped in, each asked for by its index just before it is set:
    // "CHANGE_POSITION" or "CHANGE_SIZE".
    enum class Frames { kPosition, kSize };
    void setFrames(const std::vector<CFTComponent*>& list, const std::function<QRectF(size_t)>& frameOf,
                   Frames step);
    // About the element's centre: turned by the angle, "CHANGE_ANGLE", or moved out by
    // the distance, "CHANGE_RADIUS".
    void rotateAboutCentre(const std::vector<CFTComponent*>& list, double angle);
    void moveFromCentre(const std::vector<CFTComponent*>& list, double delta);
    // The disc's margins, "CHANGE_OUTER_DIAMETER_MARGINE" or "CHANGE_INNER_DIAMETER_MARGINE";
    // its hole, "CHANGE_INNER_DIAMETER", with the inner margin brought down to the limit
    // given in the same step; its text wrap, "SET_TEXT_WRAP".
    void setDiscMargin(DiscMargin which, double margin);
    void setHoleSize(bool small, std::optional<double> marginLimit);
    void setDiscTextWrap(bool wrap);

    // ---- alignment and distribution of the selection (ElementEditorAlignment.cpp);
    // each names its step
    void alignComponentsLeft();
    void alignComponentsRight();
    void alignComponentsTop();
    void alignComponentsBottom();
    void alignComponentsCenterVertically();
    void alignComponentsCenterHorizontally();
    void alignComponentsToDocumentCenter(bool alongX);
    void distributeComponentsSpacingHorizontally();
    void distributeComponentsSpacingVertically();
    void distributeComponentsCenterHorizontally();
    void distributeComponentsCenterVertically();
    // Around the element's centre; false when nothing was done (no view, or fewer
    // than two components to space).
    bool distributeCircleAlignMiddle();
    bool distributeCircleSpacing();
    // The selected texts' paragraphs and the default text: 0 left, 1 centre, 2 right, 4 justified.
    void alignParagraphs(int code);
    // About the design element's centre.
    void rotateObjectByAngle(CFTComponent& c, double angle);
    void changeObjectRadiusByDelta(CFTComponent& c, double delta);
    QPointF elementCentre() const;
    // Of the component's centre about the point; a centre on the point gives 0.
    static double getAngleOfObject(CFTComponent& c, const QPointF& centre);
    static double getRadiusOfObject(CFTComponent& c, const QPointF& centre);

    // ---- design elements of the document (ElementEditorDesignElements.cpp); each
    // posts "Page Count Changed" or "Active Page Changed" with the document as object.
    // Puts the element at the index (clamped) and shows it; undo removes it.
    void insertDesignElement(CFTCDDocument* element, unsigned index);
    // Removes it, "DELETE_DESIGN_ELEMENT"; undo puts it back at its index.
    void removeDesignElement(CFTCDDocument* element);
    // A new element of the format at the end, shown, "INSERT_DESIGN_ELEMENT"; the paper
    // format, if any, sets the print info's paper. False when none was added.
    bool addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                    std::shared_ptr<const CCDPaperFormat> paperFormat);
    // Shows the element at the index; undoable once the document has any step.
    void selectDesignElement(int index);
    // Re-formats the shown element, "CHANGE_DESIGN_ELEMENT"; undo gives it back its own geometry.
    void changeDesignElementFormat(const CCDDesignElementFormat* format, const QString& paperFormatID);

    // ---- disc settings of the shown element (ElementEditorDisc.cpp); the command
    // that calls them names the step. A margin change also turns the margins on.
    void setSmallHoleSize(bool small);
    void changeDiameterMargine(DiscMargin which, double margin);
    void setTextWrap(bool wrap);

    // ---- the view's finished mouse operations (ElementEditorOperations.cpp)
    enum class FinishedOperation { kNothing, kFrameAdded, kCreated, kGeometryChanged };
    // Registers the undo of the operation the view answered finished with the result
    // bits and names the step, "CREATE_OBJECT", "CHANGE_BOUND" or "MOVE_OBJECT";
    // geometry changed while sizing a frame the same press added keeps the creation's
    // name. kNothing, registering nothing, without a view or undo manager.
    FinishedOperation registerFinishedOperation(int flags, bool sizingAddedFrame);

private:
    // The step of one of the editor's commands, declared as the command starts and named
    // as it ends: the undo manager keeps a name only for a step under way, so a name given
    // before the command's first registration was lost (Edit > Undo read plain "Undo").
    // A command that registered nothing names nothing: the name would go to another's step;
    // nor does one that undo or redo runs as an inverse (the step keeps its own name).
    class Step
    {
    public:
        Step(const ElementEditor& editor, const char* key);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        // The command found out what it did: a step of another name, or none (null).
        void name(const char* key) { m_key = key; }
        // Names the step under way that something else opened (the typing into a new text).
        static void nameUnderWay(sw::UndoManager* undo, const char* key);

    private:
        sw::UndoManager* m_undo;
        quint64 m_before;
        const char* m_key;
    };
    static const char* inserted(Via via) { return via == Via::kPaste ? "PASTE_OBJECT" : "INSERT_OBJECT"; }
    // A command that takes the size of pictures from outside still being read
    // waits for it by name before its step begins; false when the user stopped
    // the wait: the command does nothing.
    static bool sizesRead(const std::vector<std::shared_ptr<sw::Image>>& images);
    void givePicture(CFTComponent& c, std::shared_ptr<sw::Image> image);
    // The archive's components only when every one read; else none.
    std::vector<CFTComponent*> readWholeComponents(const QByteArray& data) const;

    // Whether the document has any step (also while one is undone or redone, when
    // canUndo says no): only then is showing another element a step of its own.
    bool hasSteps() const;
    void leaveEditingAndSelection();
    void postPageNotification(const QString& name);
    void setElementGeometry(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry);
    void registerGeometryUndo(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry);
    void afterReformat();

    void setPictureSavingBound(CFTPicture& picture, std::shared_ptr<sw::Image> image,
                               const CDDString& dataRef);
    void setCellPicture(CFTTable& table, CFTTableCell& cell, const CDDPicture& picture);
    void fillPictureHolder(CFTComponent& c, CFTPicture& picture, const QVariantList& pictures,
                           size_t& position);
    void setPictureForObject(CFTComponent& c, CFTPicture& picture, std::shared_ptr<sw::Image> image,
                             bool crop, const QString& dataRef);
    // What a holder's picture shows: the picture value, its crop and its frame.
    struct HolderPicture;
    void showHolderPicture(CFTComponent& c, CFTPicture& picture, const HolderPicture& shown);
    void groupFlip(const std::vector<CFTComponent*>& list, bool flag, bool vertical);
    void registerLayersRefresh(int side);

    enum Edge { kLeft, kRight, kTop, kBottom };
    void moveAlong(CFTComponent* c, bool alongX, double distance);
    void alignEdges(Edge edge);
    void alignCentreLine(bool alongX);
    void distributeSpacing(bool alongX, bool centres);
    // Each component through the row, then the step's name (none for an empty list or a null key).
    void editNamed(const std::vector<CFTComponent*>& list, Property id, const QVariant& value,
                   const char* key);
    std::vector<CFTComponent*> selectionCopy() const;
    void forEachSelected(void (ElementEditor::*primitive)(CFTComponent&), const char* key);
    // The default text by change, each selected component by primitive: "CHANGE_FONT".
    void changeFonts(const std::function<void(CFTComponent&)>& change,
                     const std::function<void(CFTComponent&)>& primitive);

    enum Refresh { kI = 1, kS = 2, kD = 4 };
    // The frame as the component holds it, in double precision: what an inverse
    // keeps, so that undo gives back the very frame (GetNSBoundRect rounds to float).
    static QRectF frameOf(const CFTComponent& c);
    // Undo puts the origin and angle back as read (a linked text's: each of its
    // frames'); its redo runs the edit again. Moving or turning back instead would
    // wear the frame by a rounding each time.
    void registerPlaceInverse(CFTComponent& c, std::function<void()> redo);
    void registerInverse(std::function<void()> inverse);
    struct TextState;
    static std::optional<TextState> readText(CFTComponent& c);
    void giveBackText(CFTComponent& c, const TextState& state);
    struct PropertyState;
    static PropertyState saveProperty(const PropertyRow& row, CFTComponent& c, const QVariant& step);
    void registerRestore(const PropertyRow& row, CFTComponent& c, PropertyState state);
    void restoreProperty(Property id, CFTComponent& c, const PropertyState& state);
    void afterWrite(const PropertyRow& row, CFTComponent& c);
    void refresh(const CFTComponent& c, int what);
    void removeFrame(CFTComponent* frame, CFTComponent* group);
    void moveObjectTo(CFTComponent* c, int side, bool back, unsigned index, int position);
    void reorderObject(CFTComponent* c, int side, bool back, unsigned index,
                       void (CFTACoreView::*step)(int, bool, CFTComponent*, unsigned));

    EditObserver& m_observer;
    QPointer<CCDDocument> m_document;
    CFTCDView* m_view = nullptr;
};
