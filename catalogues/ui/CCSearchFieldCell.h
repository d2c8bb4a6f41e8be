#pragma once
// The search field's state and drawing: a 21-point capsule drawn from images
// (plain, or coloured as far as the progress reaches, with a stop button at the
// right end while a search runs), the mode menu ("Collection" or "Internet")
// that decides which action confirming the text sends, and the grey
// placeholder naming the mode.

#include <QMenu>
#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace sw {

class Image;

class CCSearchFieldCell : public QObject
{
    Q_OBJECT

public:
    static constexpr double kHeight = 21;
    static constexpr double kEndWidth = 24;
    static constexpr double kTileWidth = 32;

    explicit CCSearchFieldCell(QObject* parent = nullptr);
    ~CCSearchFieldCell() override;

    QMenu* menu() const { return m_menu.get(); }
    // "searchText:" in the Collection mode, "searchInternet:" in the Internet mode.
    QString action() const { return m_action; }
    void switchToCollection(QAction* item);
    void switchToInternet(QAction* item);
    QAction* collectionItem() const { return m_collection; }
    QAction* internetItem() const { return m_internet; }

    void setSimpleMode();
    bool hasSimpleMode() const { return m_simpleMode; }

    void setLength(int length) { m_length = length; }
    int length() const { return m_length; }
    void setDrawProgress(bool on) { m_drawProgress = on; }
    bool drawProgress() const { return m_drawProgress; }
    bool clearButtonPressed() const { return m_clearButtonPressed; }
    void setClearButtonPressed(bool on) { m_clearButtonPressed = on; }
    bool drawsFocusRing() const { return m_drawsFocusRing; }
    void setDrawsFocusRing(bool on) { m_drawsFocusRing = on; }

    double minValue() const { return m_min; }
    void setMinValue(double value) { m_min = value; }
    double maxValue() const { return m_max; }
    void setMaxValue(double value) { m_max = value; }
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value) { m_value = value; }
    QString emptyString() const { return m_emptyString; }
    void setEmptyString(const QString& text) { m_emptyString = text; }

    // The text's area: 24 in, 3 down; room for the stop button only while a search runs.
    QRectF textRectForFrame(const QRectF& frame) const;
    // Base, progress and the focus ring; the placeholder when asked.
    void draw(QPainter& painter, const QRectF& frame, bool focusRing, bool placeholder) const;

private:
    void switchTo(QAction* item, const QString& action);
    bool searching() const { return m_value > 0; }

    std::shared_ptr<Image> m_whiteLeft, m_whiteMiddle, m_whiteRight;
    std::shared_ptr<Image> m_colorLeft, m_colorMiddle, m_colorRight;
    std::shared_ptr<Image> m_whiteStop, m_colorStop, m_whiteStopPressed, m_colorStopPressed;
    std::shared_ptr<Image> m_delete;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_collection = nullptr;
    QAction* m_internet = nullptr;
    QString m_action;
    QString m_emptyString;
    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    int m_length = 0;
    bool m_drawsFocusRing = true;
    bool m_clearButtonPressed = false;
    bool m_drawProgress = true;
    bool m_simpleMode = false;
};

} // namespace sw
