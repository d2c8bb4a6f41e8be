#pragma once
// The disc design element: every printable face of the system (disc labels,
// covers, inserts, spines, cards). Adds to the design element the card geometry
// of its format, the fold lines and their segments, the card's own outlines
// that text wraps around (the hole and the curved card edges), its snapping
// edges and the archive of one element. Lengths are points.

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTACoreDoc.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDDWrappingPath;

// One fold-line segment.
struct _foldLineCoordinates
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    friend bool operator==(const _foldLineCoordinates&, const _foldLineCoordinates&) = default;
};

class CFTCDDocument : public CFTACoreDoc
{
public:
    // Points per millimetre: the single-precision value of 72 / 25.4.
    static constexpr double k = 2.8346457481384277;

    // What the element holds of its format: the format's shape and names, and
    // the paper format it was laid out on.
    struct Format : DesignElementShape
    {
        CDDString formatID;
        CDDString formatDescription;
        CDDString paperFormatName;
    };

    // A re-format as one value: the element's format with the type and size
    // every design element keeps. An edit snapshots it before a re-format and
    // gives it back on undo.
    struct Geometry : Format
    {
        documentType type = kDocumentDiscLabel;
        double width = 0;
        double height = 0;

        // The format's values, with the paper format's id (null is stored as empty).
        static Geometry ofFormat(const CCDDesignElementFormat& format, const QString& paperID);
    };

    CFTCDDocument();
    ~CFTCDDocument() override;
    // The defaults of a new disc label, 118 points square.
    void init();

    // ---- snapping: the four edges and the vertical and horizontal fold segments.
    // A document may hold any number of fold lines: the "To" arrays receive at
    // most kMaxSnapValues values, and callers give room for that many.
    static constexpr int kMaxSnapValues = 32;
    int getXSnapArrayFrom(float*) const override { return 0; }
    int getYSnapArrayFrom(float*) const override { return 0; }
    int getXSnapArrayTo(float* values) const override;
    int getYSnapArrayTo(float* values) const override;
    float getMinSnapYTo() const override { return 0.0f; }
    float getMaxSnapYTo() const override { return float(getDocumentSizeY()); }
    float getMinSnapXTo() const override { return 0.0f; }
    float getMaxSnapXTo() const override { return float(getDocumentSizeX()); }
    float getMinSnapYFrom() const override { return 0.0f; }
    float getMaxSnapYFrom() const override { return float(getDocumentSizeY()); }
    float getMinSnapXFrom() const override { return 0.0f; }
    float getMaxSnapXFrom() const override { return float(getDocumentSizeX()); }

    // ---- size, whatever the side
    using CFTACoreDoc::getDocumentSizeX;
    using CFTACoreDoc::getDocumentSizeY;
    virtual double getDocumentSizeX() const { return mdSizeX; }
    virtual double getDocumentSizeY() const { return mdSizeY; }
    bool HasInnerHole() const override
    {
        return m_format.innerDiameterSmall != 0 || m_format.innerDiameterLarge != 0;
    }
    bool isEmpty() const;

    // ---- outlines text wraps around; owned by the element
    std::vector<CDDWrappingPath*> GetPathsForTextWrap(CDDDrawer* drawer, const QRectF& rect, bool flag,
                                                      textWrap wrap) const override;
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy, double cx,
                                                          double cy, double angle, const void* requester,
                                                          textWrap wrap) const override;
    virtual std::vector<CDDWrappingPath*> GetPathsForGuideLines(CDDDrawer* drawer, const QRectF& rect,
                                                                bool flag) const;
    // Forgets the cached outlines so that they follow the current geometry.
    void rearrangeInnerHolePath();

    // ---- fold lines
    void CalculateFoldLinesCoordinates();
    const std::vector<_foldLineCoordinates>& GetFoldLinesCoordinates() const { return foldLineCoordinates; }
    void SetFoldLines(const std::vector<_foldLine>& lines);
    const std::vector<_foldLine>& GetFoldLines() const { return m_format.foldLines; }

    // ---- components
    CFTComponent* textExtHavingTextBlock(const CFTComponent* frame, bool back, int& side) override;
    static void GetBoundForSelectedComponents(double* left, double* top, double* right, double* bottom,
                                              const std::vector<CFTComponent*>& list);
    static void DrawCounterComponents(const std::vector<CFTComponent*>& list, CDDDrawer* drawer);
    void DrawComponentsWithDocumentZOrder(const std::vector<CFTComponent*>& list, CDDDrawer* drawer);
    // Rescales side 0's foreground to a new element size; a size that is not
    // positive and finite (current or new) changes nothing.
    void updateComponentsToNewDocSize(double width, double height);
    void setNSViewRect(const QRectF& rect) { viewRect = rect; }
    std::optional<QRectF> getNSViewRect() const { return viewRect; }

    // ---- archive of one element: side 0, its guidelines, the geometry and
    // the templates. Reading answers false only for an archive without a record.
    bool Serialize(const CDDArchive& archive);

    // ---- geometry of the format, as one value
    Geometry geometry() const;
    // Sets the type, size and format, then forgets the outlines cached for the old shape.
    void setGeometry(const Geometry& geometry);
    const Format& format() const { return m_format; }
    // Lays the fold lines out again and forgets the cached outlines.
    void setFormat(const Format& format);
    bool horizontal = true;
    double innerMargin = 10;
    double outerMargin = 10;
    bool smallDiameter = true;
    bool wrap = true;

private:
    // The archived lengths of the format, in archive order.
    std::vector<std::pair<const char*, double*>> archivedLengths();
    void appendSegment(double x1, double y1, double x2, double y2);
    void writeFoldLines(const CDDArchive& archive) const;
    void readFoldLines(const CDDArchive& archive);
    void writeSide(const CDDArchive& archive) const;
    void readSide(const CDDArchive& archive);

    Format m_format;
    std::vector<_foldLineCoordinates> foldLineCoordinates;
    mutable std::unique_ptr<CDDWrappingPath> holePath;
    mutable std::unique_ptr<CDDWrappingPath> rightEdgePath;
    mutable std::unique_ptr<CDDWrappingPath> leftEdgePath;
    std::optional<QRectF> viewRect;
};
