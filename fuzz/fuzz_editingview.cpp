// The editing view's mouse protocol driven as the canvas drives it: the input
// builds a small scene on a disc or a card (shapes, lines, a picture, texts, a
// linked text of several frames, a circle text, a table, guidelines; some
// selected, hidden, turned or in the background list) and then plays events
// decoded from the rest of the bytes: presses, drag steps, releases, double and
// right clicks with the shift and command bits, tool, zoom, side and
// edit-background changes, and the canvas's own steps between gestures
// (emptying the redraw list, ending text editing, deleting and its undo,
// select all, drawing, cursor rectangles). After every event the view's lists must still
// make sense: the selection holds each component once and only components of
// the list being edited (or frames of a linked text in it), and the redraw list
// names live components, each once; every geometry stays finite.
//
// Input: scene header, then events; bytes past the end read as 0.
//   element   bit 0 card (else disc), bit 1 tray insert, bit 2 second side,
//             bit 3 guidelines hidden, bit 4 object borders hidden
//   count     components (low 4 bits, at most 12), each 6 bytes:
//             kind x y w h flags (flags: 1 selected, 2 hidden, 4 background list,
//             8 second side, 16 turned, 0xe0 wrap mode / variant)
//   count     guidelines (low 3 bits), each 2 bytes: flags (1 horizontal,
//             2 locked, 4 second side) position
//   events    opcode and operands (see playEvent); a point is a grid point,
//             a point near a guideline (0x40), or sixths of a component's box
//             (0x80; with 0x40 of a linked text's frame), turned with it
#include "LibraryCaches.h"
#include "base/ComponentTypes.h"
#include "base/GeometryUtils.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDText.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTBoxField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/document/CFTLayoutGuideline.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/view/CFTCDView.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct HiddenFlag
{
    bool hidden = false;
};

// A component of any kind that can also be hidden and given a wrap mode, as
// documents make them.
template <class Base> class Scenic : public Base, public HiddenFlag
{
public:
    using Base::Base;
    bool IsHidden() const override { return hidden; }
    void setWrap(int wrap) { this->mTextWrapType = wrap; }
};

class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    std::uint8_t next() { return mPos < mSize ? mData[mPos++] : 0; }
    bool done() const { return mPos >= mSize; }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// FUZZ_TRACE=1 prints the events as they are played, to read a reproducer.
bool tracing()
{
    static const bool on = qEnvironmentVariableIsSet("FUZZ_TRACE");
    return on;
}

void trace(const char* what, double x = 0, double y = 0, int modifiers = 0)
{
    if (tracing())
        std::fprintf(stderr, "%s %g %g%s%s\n", what, x, y, (modifiers & ViewModifier::kShift) ? " shift" : "",
                     (modifiers & ViewModifier::kCommand) ? " command" : "");
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "editing view invariant broken: %s\n", what);
    std::abort();
}

const std::shared_ptr<sw::Image>& smallPicture()
{
    static const std::shared_ptr<sw::Image> image = [] {
        QImage pixels(4, 4, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        return sw::Image::fromBitmap(pixels);
    }();
    return image;
}

class Player
{
public:
    explicit Player(Bytes& in) : mIn(in) {}

    void buildScene()
    {
        const std::uint8_t flags = mIn.next();
        mElement = new CFTCDDocument;
        if (flags & 1) {
            mElement->setDocumentType((flags & 2) ? kDocumentTrayInsert : kDocumentBusinessCard);
            mElement->setSize(240, 150);
            CFTCDDocument::Format edited = mElement->format();
            edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
            mElement->setFormat(edited);
        } else {
            mElement->setDocumentType(kDocumentDiscLabel);
            mElement->setSize(340, 340);
        }
        if (flags & 4)
            mElement->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        mElement->SetLayoutGuidelinesVisible(!(flags & 8));
        mController.m_bShowObjectBorders = !(flags & 16);
        mController.AddDocument(mElement);
        mWidth = mElement->getWidth();
        mHeight = mElement->getHeight();

        const int components = std::min(mIn.next() & 15, 12);
        for (int i = 0; i < components; ++i)
            addComponent();
        const int guidelines = mIn.next() & 7;
        for (int i = 0; i < guidelines; ++i) {
            const std::uint8_t g = mIn.next();
            const bool horizontal = g & 1;
            auto* guideline = new CFTLayoutGuideline(horizontal ? kGuidelineHorizontal : kGuidelineVertical,
                                                     coordinate(mIn.next(), horizontal ? mHeight : mWidth));
            if (g & 2)
                guideline->Lock();
            if (!mElement->AddLayoutGuideline(guideline, (g & 4) ? 1 : 0))
                delete guideline;
        }
    }

    // Plays the events; a gesture left open is released at the end.
    void play()
    {
        for (int n = 0; n < kMaxEvents && !mIn.done(); ++n) {
            playEvent();
            check();
        }
        if (mPressed)
            release(mPointerX, mPointerY, 0);
        check();
    }

private:
    static constexpr int kMaxEvents = 200;

    // Bytes 24 to 232 span the element; the rest lie around it.
    static double coordinate(std::uint8_t b, double span) { return (int(b) - 24) * span / 208.0; }

    void addComponent()
    {
        const std::uint8_t kind = mIn.next();
        const double x = coordinate(mIn.next(), mWidth), y = coordinate(mIn.next(), mHeight);
        const double w = mIn.next() * mWidth / 255.0, h = mIn.next() * mHeight / 255.0;
        const std::uint8_t flags = mIn.next();
        const int variant = flags >> 5;
        CFTComponent* box = mElement->getDefaultBox();
        CFTComponent* text = mElement->getDefaultText();
        CFTComponent* component = nullptr;
        const int wrap = variant % 6;
        switch (kind % 9) {
        case 0: {
            static constexpr std::array<compType, 8> shapes = {
                kCompRectangle, kCompCircle,       kCompFivePointStar, kCompRoundedRectangle,
                kCompDonut,     kCompTriangleLeft, kCompCloud,         kCompArrow};
            auto* shape = new Scenic<CFTFilledBasicShape>(x, y, w, h, box);
            shape->setType(shapes[size_t(variant)]);
            shape->setWrap(wrap);
            component = shape;
            break;
        }
        case 1: {
            static constexpr std::array<compType, 4> lines = {kCompLeftDiagonalLine, kCompRightDiagonalLine,
                                                              kCompHorizontalLine, kCompVerticalLine};
            auto* line = new Scenic<CFTBoxField>(x, y, w, h, box);
            line->setType(lines[size_t(variant & 3)]);
            component = line;
            break;
        }
        case 2: {
            auto* picture = new Scenic<CFTPicture>(CDDPicture(smallPicture()));
            picture->SetOrigin(x, y);
            picture->SetSize(w, h);
            picture->setWrap(wrap);
            component = picture;
            break;
        }
        case 3: {
            auto* simple = new Scenic<CFTAText>(x, y, w, h, text);
            simple->GetText()->setString(CDDString(QStringLiteral("Side A\nTrack one")), nullptr);
            component = simple;
            break;
        }
        case 4: {
            auto* linked = new Scenic<CFTTextExt>;
            linked->InitWithOneTextBlockHavingOrigin({.x = x, .y = y, .width = w, .height = h / 3});
            linked->pushTextBlock(CFTTextExt::kAfterLast, x, y + h / 2, w, h / 4);
            if (variant & 1)
                linked->pushTextBlock(CFTTextExt::kAfterLast, x + w / 2, y + h, w / 2, h / 4);
            linked->GetTextBlock()->getContents()->setAttributedString(
                sw::AttributedString(QStringLiteral("Liner notes flow from frame to frame. ").repeated(6)));
            linked->deselectAll();
            component = linked;
            break;
        }
        case 5: {
            auto* circle = new Scenic<CFTACircleText>(x, y, w, w, text);
            circle->GetText()->setString(CDDString(QStringLiteral("Around the rim")), nullptr);
            circle->SetRightTextDirection(variant & 1);
            component = circle;
            break;
        }
        case 6:
            component = new Scenic<CFTTable>(x, y, w, h, 1 + (variant & 3), 1 + (variant >> 1), box);
            break;
        case 7: {
            auto* filled = new Scenic<CFTFilledBasicShape>(x, y, w, h, box);
            filled->SetFillingType(fillType(1));
            filled->setWrap(wrap);
            component = filled;
            break;
        }
        default:
            component = new Scenic<CFTSmartField>(x, y, text, textCategory(CFTSmartField::kPageNumber));
            break;
        }
        if (auto* hideable = dynamic_cast<HiddenFlag*>(component))
            hideable->hidden = flags & 2;
        if (flags & 16)
            component->SetAngle(0.3 * (1 + variant));
        const bool back = flags & 4;
        const int side = (flags & 8) && mElement->getSideCount() > 1 ? 1 : 0;
        mElement->AddObject(component, side, back);
        if (tracing())
            std::fprintf(stderr, "component class %d (%g, %g, %g, %g) flags 0x%x\n", component->getClassID(),
                         component->GetOriginX(), component->GetOriginY(), component->GetSizeX(),
                         component->GetSizeY(), flags);
        if ((flags & 1) && side == mView.mSide && back == mView.mEditBackgroundMode) {
            // A linked text with one frame selected shows that frame's handles.
            auto* linked = dynamic_cast<CFTTextExt*>(component);
            if (linked && (variant & 2))
                linked->selectTextBlock(linked->getBlockAtPos(0));
            else
                component->selectAll();
            mView.select(component);
        }
    }

    // A point: on the grid over and around the element, or near a handle of
    // a component of the current list (where most of the protocol happens).
    void readPoint(double& x, double& y)
    {
        readPointOnly(x, y);
        mPointerX = x;
        mPointerY = y;
    }

    void readPointOnly(double& x, double& y)
    {
        const std::uint8_t mode = mIn.next();
        const std::vector<CFTComponent*>& list = mView.GetCurrentComponents();
        if ((mode & 0x80) && !list.empty()) {
            // Sixths of the box reach the handles and a frame's link handles.
            const CFTComponent* c = list[mIn.next() % list.size()];
            if (const auto* text = dynamic_cast<const CFTTextExt*>(c); text && (mode & 0x40))
                if (const CFTComponent* frame =
                        text->getBlockAtPos(mIn.next() % std::max(text->blockCount(), 1)))
                    c = frame;
            const int column = ((mode >> 3) & 7) % 7, row = (mode & 7) % 7;
            const double w = c->GetSizeX(), h = c->GetSizeY();
            x = c->GetOriginX() + w * column / 6 + int8_t(mIn.next()) / 16.0;
            y = c->GetOriginY() + h * row / 6 + int8_t(mIn.next()) / 16.0;
            rotatePoint(&x, &y, c->GetAngle(), c->GetOriginX() + w / 2, c->GetOriginY() + h / 2);
            return;
        }
        if ((mode & 0x40) && !mView.GetLayoutGuidelines().empty()) {
            const auto& guidelines = mView.GetLayoutGuidelines();
            const CFTLayoutGuideline* g = guidelines[mIn.next() % guidelines.size()];
            const double across = int8_t(mIn.next()) / 16.0;
            x = coordinate(mIn.next(), mWidth);
            y = coordinate(mIn.next(), mHeight);
            (g->getType() == kGuidelineVertical ? x : y) = g->getPosition() + across;
            return;
        }
        x = coordinate(mIn.next(), mWidth) + (mode & 7) / 8.0;
        y = coordinate(mIn.next(), mHeight) + ((mode >> 3) & 7) / 8.0;
    }

    int readModifiers()
    {
        const std::uint8_t m = mIn.next();
        return ((m & 1) ? ViewModifier::kShift : 0) | ((m & 2) ? ViewModifier::kCommand : 0);
    }

    void release(double x, double y, int modifiers)
    {
        trace("up", x, y, modifiers);
        mView.MouseUp(x, y, modifiers);
        mPressed = false;
    }

    // Commands and palette changes come between gestures.
    void endGesture()
    {
        if (mPressed)
            release(mPointerX, mPointerY, 0);
    }

    void playEvent()
    {
        const std::uint8_t op = mIn.next();
        double x = 0, y = 0;
        switch (op % 12) {
        case 0:
        case 1: { // press (a second press without a release first releases)
            readPoint(x, y);
            const int modifiers = readModifiers();
            endGesture();
            trace("down", x, y, modifiers);
            mView.MouseLDown(x, y, modifiers);
            mPressed = true;
            break;
        }
        case 2:
        case 3:
        case 4: { // a drag step, or the pointer passing over with the button up
            readPoint(x, y);
            const int modifiers = readModifiers();
            trace(mPressed ? "move" : "hover", x, y, modifiers);
            if (mPressed)
                mView.MouseMove(x, y, modifiers);
            else
                mView.UpdateHighlightedObject(x, y);
            break;
        }
        case 5: {
            readPoint(x, y);
            const int modifiers = readModifiers();
            if (mPressed)
                release(x, y, modifiers);
            break;
        }
        case 6: { // a double click: a click, then the second press in its place
            readPoint(x, y);
            const int modifiers = readModifiers();
            endGesture();
            trace("double click", x, y, modifiers);
            mView.MouseLDown(x, y, modifiers);
            mView.MouseUp(x, y, modifiers);
            mView.MouseLDoubleClick(x, y, modifiers);
            mPressed = true;
            break;
        }
        case 7: {
            readPoint(x, y);
            const int modifiers = readModifiers();
            endGesture();
            trace("right down", x, y, modifiers);
            mView.MouseRDown(x, y, modifiers);
            break;
        }
        case 8:
            endGesture();
            mView.mToolMode = mIn.next() % 16;
            trace("tool", mView.mToolMode);
            break;
        case 9:
            setZoom(mIn.next());
            trace("zoom", mView.mZoom);
            break;
        case 10: {
            endGesture();
            const std::uint8_t which = mIn.next();
            if (which & 1) {
                mView.setEditBackgroundMode(!mView.mEditBackgroundMode);
                trace("edit background", mView.mEditBackgroundMode);
            } else {
                // The canvas shows another side with nothing selected on it.
                mView.mSelection.clear();
                mView.mSide = (which >> 1) % 3;
                trace("side", mView.mSide);
            }
            break;
        }
        default:
            endGesture();
            canvasStep(mIn.next());
            break;
        }
        if (tracing())
            std::fprintf(stderr, "  operation %d, tool %d, %zu selected, link source %p\n", mView.mOperation,
                         mView.mToolMode, mView.mSelection.size(), static_cast<void*>(mView.mLinkSource));
    }

    // Zoom factors the canvas sets: its menu, its fit sizes, and steps by the
    // square root of 2 that have no limit.
    void setZoom(std::uint8_t b)
    {
        static constexpr std::array<double, 10> factors = {1, 2, 0.5, 6, 3, 0.2, 1.237, 1.2, 0.1, 40};
        if (b < 64)
            mView.mZoom = factors[b % factors.size()];
        else
            mView.mZoom *= (b & 1) ? 1.4142135 : 0.70710677;
    }

    void canvasStep(std::uint8_t step)
    {
        trace("canvas step", step % 9);
        switch (step % 9) {
        case 0:
            mView.mInvalObjects.clear();
            break;
        case 1:
            mView.endEditText(nullptr);
            break;
        case 2:
            deleteComponent(mView.mCurrentComponent);
            break;
        case 3:
            if (!mView.mSelection.empty())
                deleteComponent(mView.mSelection[mIn.next() % mView.mSelection.size()]);
            break;
        case 4:
            mView.selectAll();
            break;
        case 5:
        case 6: {
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setClipRect(image.rect());
            painter.scale(64 / mWidth, 64 / mHeight);
            mView.setPainter(&painter);
            mView.Draw(0, 0, mWidth, mHeight);
            mView.DrawSelection();
            mView.setPainter(nullptr);
            break;
        }
        case 7:
            undoDelete();
            break;
        default: {
            const std::vector<CFTComponent*>& list = mView.GetCurrentComponents();
            if (list.empty())
                break;
            CFTComponent* component = list[mIn.next() % list.size()];
            static constexpr std::array<int, 5> types = {kCursorLeftRight, kCursorTopBottom, kCursorDiagonal,
                                                         kCursorAntiDiagonal, 6};
            std::array<SRect, 64> rects{};
            const int n = mView.getCursorRectsByType(cursorType(types[mIn.next() % types.size()]),
                                                     rects.data(), *component);
            if (n < 0 || n > int(rects.size()))
                fail("cursor rectangles out of the array");
            break;
        }
        }
    }

    // The delete command; its undo puts the component back where it was.
    void deleteComponent(CFTComponent* component)
    {
        if (!component || !inCurrentList(component))
            return;
        mView.DeleteComponent(component, mView.mSide, mView.mEditBackgroundMode, mController.m_currentIndex,
                              true);
        mDeleted.push_back({component, mView.mSide, mView.mEditBackgroundMode});
    }

    void undoDelete()
    {
        if (mDeleted.empty())
            return;
        const Deleted last = mDeleted.back();
        mDeleted.pop_back();
        const bool shown = last.side == mView.mSide && last.back == mView.mEditBackgroundMode;
        mView.InsertComponent(last.component, last.side, last.back, mController.m_currentIndex, shown);
    }

    bool inCurrentList(const CFTComponent* component) const
    {
        const std::vector<CFTComponent*>& list = mView.GetCurrentComponents();
        return std::find(list.begin(), list.end(), component) != list.end();
    }

    // Every component and guideline of the element, on every side.
    void checkGeometry() const
    {
        for (int side = 0; side < mElement->getSideCount(); ++side) {
            for (const bool back : {false, true})
                for (const CFTComponent* c : mElement->GetComponents(side, back))
                    if (!std::isfinite(c->GetOriginX()) || !std::isfinite(c->GetOriginY()) ||
                        !std::isfinite(c->GetSizeX()) || !std::isfinite(c->GetSizeY()) ||
                        !std::isfinite(c->GetAngle()))
                        fail("a component's geometry is not finite");
            for (const CFTLayoutGuideline* g : mElement->GetLayoutGuidelines(side))
                if (!std::isfinite(g->getPosition()))
                    fail("a guideline's position is not finite");
        }
    }

    void check()
    {
        checkGeometry();
        const std::vector<CFTComponent*>& redraw = mView.mInvalObjects;
        for (std::size_t i = 0; i < redraw.size(); ++i) {
            if (!redraw[i])
                fail("null in the redraw list");
            (void)redraw[i]->getClassID(); // a freed one shows here
            if (std::find(redraw.begin() + std::ptrdiff_t(i) + 1, redraw.end(), redraw[i]) != redraw.end())
                fail("a component twice in the redraw list");
        }
        const std::vector<CFTComponent*>& selection = mView.mSelection;
        for (std::size_t i = 0; i < selection.size(); ++i) {
            const CFTComponent* c = selection[i];
            if (!c)
                fail("null in the selection");
            if (std::find(selection.begin() + std::ptrdiff_t(i) + 1, selection.end(), c) != selection.end())
                fail("a component selected twice");
            if (inCurrentList(c))
                continue;
            int side = 0;
            const CFTComponent* holder = mElement->textExtHavingTextBlock(c, mView.mEditBackgroundMode, side);
            if (!holder || !inCurrentList(holder))
                fail("a selected component outside the list being edited");
        }
    }

    Bytes& mIn;
    CFTDocumentController mController; // owns the element; outlives the view
    CFTCDDocument* mElement = nullptr;
    CFTCDView mView{&mController};
    double mWidth = 1, mHeight = 1;
    struct Deleted
    {
        CFTComponent* component;
        int side;
        bool back;
    };
    std::vector<Deleted> mDeleted;
    bool mPressed = false;
    double mPointerX = 0, mPointerY = 0; // where the last event was
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    (void)smallPicture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    Player player(in);
    player.buildScene();
    player.play();
    return 0;
}
