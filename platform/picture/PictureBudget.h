#pragma once
// The work a document's pictures from outside may take in the picture helpers,
// and their reading, which the user may stop in the document's window.
//
// A picture that makes progress through its bytes is worth work in proportion
// to them: each brings its share to a budget of the document's own, beside
// what every document is given. Every request of its pictures counts (what the
// helper spent, or all it was allowed where it went beyond or failed); once
// the budget is spent, the document's pictures ask the helpers nothing more in
// this process (their last good drawing stands; pictures not yet read are not
// read): a document of many small pictures that each take long gets no more
// than its budget of work. What was left undone is not held against the
// pictures: the same bytes in another document, or at the next opening, are
// read anew. A picture takes the budget of the document it is first asked for
// (Scope). Thread-safe.

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sw {

class PictureBudget
{
public:
    // The seconds of work every document is given, and what each megabyte of its pictures adds.
    static constexpr double kSeconds = 20.0;
    static constexpr double kSecondsPerMegabyte = 10.0;

    // Tests give a budget of their own seconds.
    explicit PictureBudget(double seconds = kSeconds) : m_seconds(seconds) {}
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // A picture of so many bytes joins the document.
    void add(qint64 bytes);
    // Work done.
    void spend(double seconds);
    bool spent() const;

    // A picture of the document, as its reading sees it.
    class Member
    {
    public:
        virtual ~Member() = default;
        // The user stopped the document's reading: what is under way ends, and
        // its screen asks nothing more until an output or a command needs it.
        virtual void stopReading() = 0;
        // Whether it is being read: its first look asked for, and not stopped. New drawings of a
        // picture read are not its reading.
        virtual bool beingRead() const = 0;
        // Whether it was not read, and is not being read: its reading stopped, or refused for its
        // document's sake (the budget spent, no helper).
        virtual bool notRead() const = 0;
    };
    void join(std::weak_ptr<Member> member);
    // The user's Stop in the document's window: its pictures' reading, not another document's.
    void stopReading();
    // How many of its pictures are still being read: a count that falls as they are read, and
    // grows only with pictures not read yet.
    int unread() const;
    // How many of its pictures were not read (shown as light frames).
    int notRead() const;

    // The budget of the pictures read on this thread while one lives (a
    // document's opening, drawing, printing); none outside one.
    class Scope
    {
    public:
        explicit Scope(std::shared_ptr<PictureBudget> budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<PictureBudget> m_outer;
    };
    static std::shared_ptr<PictureBudget> current();

private:
    std::vector<std::shared_ptr<Member>> living() const;

    const double m_seconds;
    std::atomic<qint64> m_bytes{0};
    std::atomic<double> m_wasted{0};
    mutable std::mutex m_mutex;
    mutable std::vector<std::weak_ptr<Member>> m_members;
};

} // namespace sw
