#pragma once
// The format editor's token field: literal text and field tokens, each token
// the blue label of a text tag edited as one unit. A token's characters carry
// its tag and a token number as format properties, so two equal tokens side by
// side stay two. Takes the rows of a pane's field table dropped on it
// ("Text Tag Attributes List"), appending their tokens in the order dragged.

#include "platform/text/AttributedString.h"

#include <QTextEdit>

class CCDDropAcceptTextField : public QTextEdit
{
    Q_OBJECT
public:
    // The format properties of a token's characters.
    enum Property { TagProperty = QTextFormat::UserProperty + 1, TokenProperty };

    explicit CCDDropAcceptTextField(QWidget* parent = nullptr);

    // The field's text, each token carrying "FTTextTag".
    sw::AttributedString attributedText() const;
    void setAttributedText(const sw::AttributedString& text);

    // Appends the tag's token at the end of the text.
    void appendTextTag(int tag);

    // Token-aware editing at the current selection.
    void deleteBackward();
    void deleteForward();

signals:
    // A token came or went.
    void dropFieldChanged(CCDDropAcceptTextField* field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void insertPlainText(const QString& text);
    // Inserts at the caret, tokens as tokens.
    void insertAttributed(const sw::AttributedString& text);
    void deleteRange(int from, int to);
    // Keeps the selection from cutting a token.
    void adjustSelection();

    int m_nextToken = 1;
    bool m_adjusting = false;
};
