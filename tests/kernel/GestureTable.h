#pragma once
// Gesture tables for the editing view: a document controller holding one disc
// design element with named components, a view on it, and a gesture played as
// a list of mouse events, each checked against what the canvas would see (the
// result bits, the operation, the tool, the selection, the geometry of named
// components, the snap lines). The redraw list is emptied after every event,
// as the canvas does.
//
//   play(scene, {down(120, 20).gives(0x4).op(2).sel({"B"}),
//                move(72, 20).gives(0x41).at("B", 50, 0, 40, 40).vline(50, 0, 50),
//                up(72, 20).gives(0x41).noLines()});
//
// Components are named by the scene; "new" is the topmost component the gesture
// added. Only the expectations a step states are checked.
#include "base/KernelTypes.h"

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace gesture {

constexpr int kShift = 0x20000;
constexpr int kCommand = 0x100000;

// One component of the scene: kind is "shape", "pictureshape" (a shape filled
// with a picture), "picture", "text", "words" (a text reading "Hi", its glyphs
// at its top-left), "linked" (a linked text with one frame),
// "smart" (a smart field), "table" (2 x 2 cells) or "panel" (an address panel:
// its text in the upper half, its two address parts below).
struct Part
{
    QString name;
    QString kind;
    QRectF rect;
};

struct Scene
{
    documentType type = kDocumentDiscLabel;
    QSizeF size{300, 300};
    bool hole = true; // a card has none
    QList<Part> parts;
    QStringList selected; // before the gesture; a selected linked text has its frames selected
    int tool = 0;
    double zoom = 1;
    int side = 0; // the side the view edits; the parts lie on side 0
};

struct SnapLine
{
    float position = 0, from = 0, to = 0;
};

struct Step
{
    enum Kind { Down, Move, Up, DoubleClick, RightDown, SetTool };
    Kind kind = Down;
    double x = 0, y = 0;
    int modifiers = 0;

    std::optional<int> result, operation, tool, dot, components;
    std::optional<QStringList> selection;
    QList<std::pair<QString, QRectF>> geometry;
    double tolerance = 0.01;
    QList<std::pair<QString, int>> types, frames, selectedFrames;
    QList<std::pair<QString, double>> angles;
    QList<std::pair<QString, QString>> texts;
    std::optional<QList<double>> guides;
    std::optional<SnapLine> vertical, horizontal; // position NaN: not shown now

    Step& gives(int bits) { return result = bits, *this; }
    Step& op(int operation_) { return operation = operation_, *this; }
    Step& toolIs(int tool_) { return tool = tool_, *this; }
    Step& dotIs(int dot_) { return dot = dot_, *this; }
    Step& count(int n) { return components = n, *this; }
    Step& sel(const QStringList& names) { return selection = names, *this; }
    Step& at(const QString& name, double x, double y, double w, double h)
    {
        return geometry.append({name, QRectF(x, y, w, h)}), *this;
    }
    Step& within(double points) { return tolerance = points, *this; }
    Step& type(const QString& name, int type_) { return types.append({name, type_}), *this; }
    Step& frameCount(const QString& name, int n) { return frames.append({name, n}), *this; }
    Step& selectedFrameCount(const QString& name, int n) { return selectedFrames.append({name, n}), *this; }
    Step& angle(const QString& name, double radians) { return angles.append({name, radians}), *this; }
    Step& shows(const QString& name, const QString& s) { return texts.append({name, s}), *this; }
    Step& guidesAt(const QList<double>& positions) { return guides = positions, *this; }
    Step& vline(float x, float top, float bottom) { return vertical = SnapLine{x, top, bottom}, *this; }
    Step& hline(float y, float left, float right) { return horizontal = SnapLine{y, left, right}, *this; }
    Step& noLines();
};

Step down(double x, double y, int modifiers = 0);
Step move(double x, double y, int modifiers = 0);
Step up(double x, double y, int modifiers = 0);
Step doubleClick(double x, double y, int modifiers = 0);
Step rightDown(double x, double y, int modifiers = 0);
// The canvas arms a tool between gestures.
Step useTool(int tool);

// Plays the gesture on a fresh scene; empty when every step met its
// expectations, else what the first failing step saw.
QString play(const Scene& scene, const QList<Step>& steps);

} // namespace gesture

Q_DECLARE_METATYPE(gesture::Scene)
Q_DECLARE_METATYPE(QList<gesture::Step>)
