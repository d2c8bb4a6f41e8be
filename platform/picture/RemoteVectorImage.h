#pragma once
// A picture from outside, read and drawn by the picture helpers
// (PictureHelper.h) beside the window's thread (PictureWork.h): from the
// moment it arrives it is decided there, its first look read with it, within
// the bounds of PictureHelper::Budget, and drawings at new sizes, its vectors
// and its PDF are made there as they are asked for. A thread that asks for an
// answer waits for it, except while drawing on screen (Image::ScreenDrawing):
// then what is not at hand is asked for and a stand-in drawn meanwhile (its
// last good drawing scaled, its first look, or a light frame while it is read),
// and the views draw again when it comes (arrivals()).
//
// A picture whose first look is beyond its bound, or whose reading ends the
// helper, is refused with the reason; a later drawing beyond its bound shows
// its last good drawing, and drawings of as many pixels or more are not asked
// for again. What the helper answered is kept by the picture's bytes
// (PictureCache.h), refusals and drawings beyond bounds included, so that the
// next process asks nothing it answered; a recording that does not read as one
// (Recording.h) is never played, and one kept that way is asked for again.
// What every kind needs before its reader sees it (an SVG's markup made
// self-contained, a PDF's images checked) happens in the helper.

#include "platform/picture/Image.h"

#include <memory>

namespace sw {

class RemoteVectorImage : public VectorImage
{
public:
    // The picture of bytes of a kind the helper reads; null with a reason only
    // for bytes too many to be a picture. Its deciding begins now.
    static std::unique_ptr<VectorImage> decode(ImageKind kind, const QByteArray& data, QString* error);
    ~RemoteVectorImage() override;
    // Whether any such picture lives: an output without one has nothing to make first.
    static bool anyLiving();

    QSizeF size() const override;
    QString refusal() const override;
    quint64 arrivals() const override;
    // The recording of vectors that look as the pixels do, else pixels at the device's resolution.
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    bool vectorsFaithful() const override;
    bool drawnAsPixels(const QPainter& painter) const override;
    void setLabel(const QString& label) override;

    // The picture as a one-page PDF of its size in points, its look kept in
    // vectors, as its reader makes it; empty when it cannot be made. Waits.
    QByteArray pdf() const;

private:
    struct State;
    explicit RemoteVectorImage(std::shared_ptr<State> state);
    void drawPixels(QPainter& painter, const QRectF& target) const;

    std::shared_ptr<State> m_state;
};

} // namespace sw
