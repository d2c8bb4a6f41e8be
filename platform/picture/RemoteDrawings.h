#pragma once
// The drawings of a picture from outside at the pixel sizes they are asked
// for, made by its reader beside the window once its look is known. A screen
// asks for the size it shows (the latest size asked is made next, one at a
// time); an output for each size it draws (held until the output has drawn
// it); a thread of its own makes the size it needs and waits for it. Beside the
// screen's last drawing, drawings made are kept in memory within the bound of
// what all pictures keep (PictureMemory.h). What outputs hold is
// kept in memory within a bound of its own; past it a drawing waits in a
// file of its own until the output draws it, so that an output of any number
// of pictures holds at once no more than the bounds and the drawing it is
// painting.
// Every drawing made is kept with the answers too (PictureCache.h), so that
// the next process, or an output of the same size, asks the helper nothing.
//
// A drawing beyond its own bound of work is not made: its look remembers the
// size (RemoteLook::overrunAt), and its last good drawing stands in for it on
// screen. An output takes the largest drawing its bound allows in its place:
// smaller ones of the same shape are asked for, each of at most a quarter of
// the pixels of the one before, until one is made or its first look is as
// large, and the output holds it where it asked (its painter scales it up). A
// spent budget, the clock of a busy machine or the user's Stop leave a drawing
// unmade, not marked, and end the steps. Where an earlier process marked a
// size, the screen does not ask for it; an output tries again.
// Thread-safe.

#include "platform/picture/RemoteLook.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sw {

class HeldDrawing;

class RemoteDrawings : public std::enable_shared_from_this<RemoteDrawings>
{
public:
    // Bytes of drawings held in memory for outputs, among all pictures (beside what
    // PictureMemory.h keeps); what an output holds beyond it waits in a file.
    static constexpr qint64 kHeldBytes = 32LL * 1024 * 1024;

    RemoteDrawings(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look);
    ~RemoteDrawings();
    RemoteDrawings(const RemoteDrawings&) = delete;
    RemoteDrawings& operator=(const RemoteDrawings&) = delete;

    // The drawing at these pixels when it has been made; null otherwise. Never
    // waits for the helper; the window's thread reads no kept drawing from the
    // disk (a screen asks for it, and its work finds it there).
    QImage atHand(const QSize& pixels) const;
    // Whether it is made and in memory, or held for an output: what an output needs of it
    // then is at hand (a drawing that waits in a file is not read to tell).
    bool isMade(const QSize& pixels) const;
    // What stands in for the drawing at these pixels while it is not at hand:
    // its last good drawing or its first look, scaled to them, or (`ownSize`,
    // for a screen whose painter scales it as it draws it) at the size it has;
    // a light frame while it is read or when it was not read (PictureLook::notRead), crossed
    // when it is refused of its own.
    QImage standIn(const QSize& pixels, bool ownSize = false) const;
    // What an output holds in place of the drawing at these pixels, beyond its bound: the
    // largest the bound allowed, of fewer pixels; null when there is none.
    QImage heldInstead(const QSize& pixels) const;
    // Why an output that takes the drawing at these pixels draws it at lower resolution
    // (beyond its bound, it holds a smaller drawing or its stand-in); empty when it does not.
    QString lowered(const QSize& pixels) const;
    // Whether a drawing of so many pixels went beyond its bound in this process (not asked for).
    bool beyondBound(const QSize& pixels) const;
    // The same, or as an earlier process kept it: a screen does not ask for it.
    bool beyondBoundOnScreen(const QSize& pixels) const;

    void askForScreen(const QSize& pixels, const PictureWork::StopPtr& stop);
    // `wanted`, when given, is asked first on the work's thread: false, and nothing is made.
    void askForOutput(const QSize& pixels, const PictureWork::StopPtr& stop,
                      std::function<bool()> wanted = {});
    // An output takes the drawing at these pixels: once made it is held until
    // the output lets it go, whatever else is drawn meanwhile.
    void hold(const QSize& pixels);
    void letGo(const QSize& pixels);
    // Screen or output drawings asked for and not made yet.
    bool pending() const;
    // Made (here on a picture thread, else beside it and waited for by name), or beyond its
    // bound the largest drawing the bound allows, of fewer pixels; null when it cannot be,
    // or the wait was stopped.
    QImage await(const QSize& pixels, const QString& what, bool* stopped = nullptr);

private:
    QImage made(const QSize& pixels) const;
    QSize heldInsteadSize(const QSize& pixels) const;
    QImage lastGood() const;
    enum class For { Screen, Output };
    QImage draw(const QSize& pixels, const PictureWork::StopPtr& stop, For asker);
    // Asked of the helper, and kept with the answers; null when it is not made (*overran: it
    // went beyond its own bound). One being asked by another thread is waited for instead, and
    // taken once made.
    QImage request(const QSize& pixels, const PictureWork::StopPtr& stop, bool* overran);
    QImage ask(const QSize& pixels, const PictureWork::StopPtr& stop, bool* overran);
    // An output's drawing beyond its bound: the largest smaller one the bound allows, held for
    // the output in its place; null when none larger than what stands in can be made.
    QImage drawLower(const QSize& pixels, const PictureLook& look, const PictureWork::StopPtr& stop);
    void drawWanted(const PictureWork::StopPtr& stop);
    // Held by what asked for it (an output's hold, the screen), and kept among all pictures' drawings.
    void pin(const QImage& image, For asker);
    void keep(const QImage& image, For asker);

    std::shared_ptr<RemoteSource> m_source;
    std::shared_ptr<RemoteLook> m_look;
    const quint64 m_id; // its drawings' among all pictures'

    mutable std::mutex m_mutex;
    // Small, or found among all pictures' drawings by its size.
    QImage m_lastGood;
    QSize m_lastGoodSize;
    QImage m_screen;        // the screen's last drawing
    QSize m_wanted;         // the screen's, not yet made
    bool m_drawing = false; // work makes the screen's drawings
    struct ForOutput
    {
        QSize pixels;
        PictureWork::StopPtr stop;
    };
    std::vector<ForOutput> m_forOutput; // being made for an output
    std::vector<QSize> m_making;        // asked of the helper now: not asked twice at once
    struct Held
    {
        QSize pixels;
        int outputs = 0;
        std::shared_ptr<const HeldDrawing> made;
        std::shared_ptr<const HeldDrawing> instead; // beyond its bound: of fewer pixels
    };
    std::vector<Held> m_held; // what outputs take
};

} // namespace sw
