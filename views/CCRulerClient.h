#pragma once
// What a ruler asks of the view it measures (the canvas): where the view's
// location 0 lies along the ruler, how many ruler pixels a point takes, and
// whether markers may move or go. Locations are in the client's points.

#include <Qt>

class QPointF;

class CCRulerMarker;
class CCRulerView;

class CCRulerClient
{
public:
    virtual ~CCRulerClient() = default;

    // Ruler pixels per client point (the zoom).
    virtual double rulerScale(const CCRulerView& ruler) const = 0;
    // The ruler pixel, along its axis, at which the client's location 0 lies
    // (the client's origin and scroll position).
    virtual double rulerZeroPosition(const CCRulerView& ruler) const = 0;

    virtual bool rulerShouldMoveMarker(CCRulerView&, CCRulerMarker&) { return true; }
    // The location the marker is dragged to; the answer is where it goes.
    virtual double rulerWillMoveMarker(CCRulerView&, CCRulerMarker&, double location) { return location; }
    virtual void rulerDidMoveMarker(CCRulerView&, CCRulerMarker&) {}
    // A press on the ruler away from its markers (the point in ruler pixels): the client may
    // add a marker there by handing it to the ruler's trackMarker().
    virtual void rulerHandleMouseDown(CCRulerView&, const QPointF&) {}
    // A marker the user added with trackMarker() is on the ruler now.
    virtual void rulerDidAddMarker(CCRulerView&, CCRulerMarker&) {}
    virtual bool rulerShouldRemoveMarker(CCRulerView&, CCRulerMarker&) { return true; }
    // The marker is off the ruler and is deleted when this returns.
    virtual void rulerDidRemoveMarker(CCRulerView&, CCRulerMarker&) {}
};
