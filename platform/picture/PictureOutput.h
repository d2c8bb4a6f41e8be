#pragma once
// An output (an export, a print, a preview kept with a document, an image
// painted in one go) waits for its pictures from outside by name: before it
// is drawn they are made beside the window, together, what its drawing takes
// of them found by looking it over (PictureNeeds.h) as often as a look-over
// finds something lacking, each round waited for with the output's sheet and
// Stop. The output is then drawn once, from what was made.
//
// Stop in that sheet ends the output: it is not made, and its maker says so.
// A picture the output would be drawn without (refused, or its document's
// pictures took all the work allowed them), or drawn at lower resolution than
// the output's (its drawing there goes beyond its bound: the largest the bound
// allows is drawn, RemoteDrawings.h), is named to the user, with why, before
// it is made, and Cancel ends it as well (the confirmation installed at
// start-up; without one it is made, and the log names them). Only what the
// output is drawn with is named: not a picture read from its backup in place
// of a first one refused.
//
// Drawn on the window's thread (draw()), an output whose pictures take more
// than a second to draw shows its progress, with Stop, and the window answers
// between pictures, as in a wait by name. Stop there ends the output too.

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

namespace sw {

class PictureNeeds;

class PictureOutput
{
public:
    enum class Outcome {
        Ready,     // its pictures made: draw it
        Stopped,   // the user stopped making its pictures
        Cancelled, // the user would not have it without the pictures left out
    };
    struct LeftOut
    {
        QString picture; // its file, as the user knows it
        QString why;
        bool lowered = false; // not left out: drawn at lower resolution
    };

    // Makes the output's pictures; `draw` draws the output as it will be drawn
    // on `like`, which is to be done while the answer lives (it holds what was
    // made). `what` names the output in sentences ("the export").
    // Whether pictures left out are named to the user first, or only in the
    // log (a preview kept with a document, which the save does not wait on).
    enum class Leaving { Asked, Logged };
    static PictureOutput prepare(const QPaintDevice& like, const std::function<void(QPainter&)>& draw,
                                 const QString& what, Leaving leaving = Leaving::Asked);
    // An image or another device painted in one go: prepared, then drawn, unless it may not be.
    static PictureOutput drawOnto(QPaintDevice& device, const std::function<void(QPainter&)>& draw,
                                  const QString& what, Leaving leaving = Leaving::Asked);

    // Draws the prepared output (what `paint` does, as it was looked over). False when the user
    // stopped it: the pictures left were not drawn, and it is not to be made (refusal() says so).
    bool draw(const std::function<void()>& paint);
    // Told by each picture from outside the output draws: false once it was stopped (nothing
    // more is drawn). True outside an output's drawing.
    static bool drawingPicture();

    struct Progress
    {
        QString what; // "Drawing the pictures of …"
        int drawn = 0;
        int total = 0;
        bool ended = false;            // the drawing ended: its progress goes
        const void* drawing = nullptr; // which: one may be drawn while another shows its progress
    };
    // Shows the progress of a drawing on the window's thread and lets the window answer; true when
    // the user stopped it. Installed at start-up; none: nothing is shown.
    using ProgressShower = std::function<bool(const Progress& progress)>;
    static void setProgressShower(ProgressShower shower);
    // Tests: how long a drawing goes before it shows its progress; returns the one it replaces.
    static qint64 setQuietMilliseconds(qint64 milliseconds);

    Outcome outcome() const { return m_outcome; }
    bool ready() const { return m_outcome == Outcome::Ready; }
    const std::vector<LeftOut>& leftOut() const { return m_leftOut; }
    // Why it is not made, as a clause a message goes on with ("its pictures
    // were stopped ..."); empty when it is ready.
    QString refusal() const;
    // The refusal of an output the user cancelled: its maker says nothing more.
    static QString cancellation();

    // While one lives, the waits of the outputs made on this thread name what
    // they make as the user knows it (an export's file, the document a print
    // or a kept preview is of) in place of `what`, which their sentences keep.
    class Naming
    {
    public:
        explicit Naming(const QString& made);
        ~Naming();
        Naming(const Naming&) = delete;
        Naming& operator=(const Naming&) = delete;

    private:
        QString m_outer;
    };

    // Asked on the window's thread before an output is made without pictures, or with some at
    // lower resolution: true to make it all the same.
    using Confirmation = std::function<bool(const std::vector<LeftOut>& leftOut, const QString& what)>;
    static void setConfirmation(Confirmation confirmation);

private:
    PictureOutput(Outcome outcome, QString what) : m_outcome(outcome), m_what(std::move(what)) {}
    static QString waitingFor(const QString& what);

    Outcome m_outcome;
    QString m_what;
    QString m_waitingFor;
    int m_pictures = 0; // from outside, that it draws
    std::vector<LeftOut> m_leftOut;
    // What was made for the output, held while this lives: it is drawn meanwhile.
    std::shared_ptr<PictureNeeds> m_made;
};

} // namespace sw
