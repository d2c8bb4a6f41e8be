#pragma once
// A picture from outside, read and drawn by the picture helpers
// (PictureHelper.h) beside the window's thread (PictureWork.h): from the
// moment it arrives its look is decided there (RemoteLook.h), and its vectors
// (RemoteVectors.h) and drawings at new sizes (RemoteDrawings.h) are made
// there as they are asked for, each a part of its own.
//
// On the window's thread nothing here waits but what waits by name (a
// command's waitForLook, an output's PictureOutput, pdf()): a drawing takes
// what is at hand (its drawing, else its last good drawing or first look
// scaled, or a light frame while it is read) and asks for the rest, and the
// views draw again when it comes (arrivals()). An output's look-over
// (PictureNeeds) asks for what its drawing will take and waits for it. Any
// other thread waits for what it asks.
//
// The user's Stop in its document's strip ends its reading under way; its
// screen asks nothing more of it until an output or a command needs it.

#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureWork.h"

#include <functional>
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
    PictureRefusal refusalCause() const override;
    quint64 arrivals() const override;
    bool decided() const override;
    void askLook(const PictureWork::StopPtr& stop) const override;
    // The drawing at these pixels made beside the window and waited for by name
    // (beyond its bound, the largest the bound allows, scaled to them); its
    // stand-in where it cannot be made, null when the wait was stopped.
    QImage drawnFor(const QSize& pixels, const QString& what) const;
    // What a wait for it tells the user: `what` and its file's name.
    QString waitingFor(const QString& what) const;
    // The recording of vectors that look as the pixels do, else pixels at the
    // device's resolution; on the window's thread pixels but on an output.
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    void drawPixels(QPainter& painter, const QRectF& target, const QSize& pixels) const override;
    bool vectorsFaithful() const override;
    bool vectorsDecided() const override;
    bool drawnAsPixels(const QPainter& painter) const override;
    void setLabel(const QString& label) override;
    void need(PictureNeeds& needs) const override;
    void needDrawing(PictureNeeds& needs, const QSize& pixels) const override;

    // The picture as a one-page PDF of its size in points, its look kept in
    // vectors, as its reader makes it; empty when it cannot be made. Waits by name.
    QByteArray pdf() const;

private:
    struct Parts;
    explicit RemoteVectorImage(std::shared_ptr<Parts> parts);
    // At hand, or its stand-in at the resolution it has (the painter scales it once, as it draws it).
    QImage atHandOrStandIn(const QSize& pixels, bool ownSize) const;
    // The output takes its drawing at these pixels: held, and made unless `wanted` (asked on the
    // work's thread first) says it is not.
    void askDrawing(PictureNeeds& needs, const QSize& pixels, std::function<bool()> wanted) const;

    std::shared_ptr<Parts> m_parts;
};

} // namespace sw
