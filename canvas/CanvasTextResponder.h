#pragma once
// The canvas's field editor in the responder chain: while an in-place editor
// has the keys, the text actions reach that editor before the canvas.
#include <QObject>

class CCDDocView;
class QAction;

class CanvasTextResponder : public QObject
{
    Q_OBJECT
public:
    explicit CanvasTextResponder(CCDDocView* canvas);

    Q_INVOKABLE bool validateMenuItem(QAction* item);
    Q_INVOKABLE void copy(QObject* sender);
    Q_INVOKABLE void cut(QObject* sender);
    Q_INVOKABLE void paste(QObject* sender);
    Q_INVOKABLE void pasteAsPlainText(QObject* sender);
    Q_INVOKABLE void selectAll(QObject* sender);
    Q_INVOKABLE void delete_(QObject* sender);
    Q_INVOKABLE void loosenKerning(QObject* sender);
    Q_INVOKABLE void tightenKerning(QObject* sender);
    Q_INVOKABLE void turnOffKerning(QObject* sender);
    Q_INVOKABLE void useStandardLigatures(QObject* sender);
    Q_INVOKABLE void useAllLigatures(QObject* sender);
    Q_INVOKABLE void turnOffLigatures(QObject* sender);
    Q_INVOKABLE void underline(QObject* sender);
    Q_INVOKABLE void outline(QObject* sender);
    Q_INVOKABLE void raiseBaseline(QObject* sender);
    Q_INVOKABLE void lowerBaseline(QObject* sender);
    // The edited paragraphs, not the component's own alignment.
    Q_INVOKABLE void alignLeft(QObject* sender);
    Q_INVOKABLE void alignCenter(QObject* sender);
    Q_INVOKABLE void alignRight(QObject* sender);
    Q_INVOKABLE void alignJustify(QObject* sender);
    // The canvas's size steps, whose font change then comes back here.
    Q_INVOKABLE void increaseFontSize(QObject* sender);
    Q_INVOKABLE void decreaseFontSize(QObject* sender);
    // The colour panel's colour, on the editor's selection (or its highlighted field) only.
    Q_INVOKABLE void changeColor(QObject* sender);
    // The font manager's conversions, on the editor's selection only.
    Q_INVOKABLE void changeFont(QObject* sender);
    Q_INVOKABLE void changeAttributes(QObject* sender);

private:
    CCDDocView* m_canvas;
};
