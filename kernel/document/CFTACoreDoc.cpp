/*
 * Keeps the sides of a design element, each with a back list, a front list and guidelines, and
 * edits, draws and archives them. Lists hold raw pointers: an object taken out of a list normally
 * goes into a pool of removed objects and is deleted with the document, so its pointer stays valid
 * until then. Adding an object takes it out of the pool again. Additions also refresh the date and
 * page fields, whose values depend on the clock and the number of sides. Cloning a side reuses the
 * archive code, writing a list and reading it back.
 */
#include "kernel/document/CFTACoreDoc.h"

#include "base/ComponentTypes.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDVariant.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/ArchiveBudget.h"
#include "kernel/document/ArchiveRecords.h"
#include "kernel/document/CFTLayoutGuideline.h"

#include <algorithm>

namespace {

constexpr char kComponents[] = "Components";
constexpr char kLayoutGuidelines[] = "Layout Guidelines";
constexpr int kDateCategory = 129;
constexpr int kFirstPageCategory = 131;
constexpr int kLastPageCategory = 133;

std::function<QDateTime()>& nowSource()
{
    // One clock source for the whole process, created on first use. While it is empty, the system
    // time is used.
    static std::function<QDateTime()> now;
    return now;
}

template <typename T, typename U> bool contains(const std::vector<T>& list, const U* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T, typename U> bool erase(std::vector<T>& list, const U* item)
{
    // Removes the first match and keeps the order of the rest, which matters because list order is
    // z-order.
    const auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

template <typename T, typename U> void appendOnce(std::vector<T>& list, U* item)
{
    // Skipping duplicates keeps a pointer in the pool at most once; the document's destructor
    // relies on that when it deletes the pool's contents.
    if (item && !contains(list, item))
        list.push_back(item);
}

const std::vector<CFTComponent*>& noComponents()
{
    // Gives GetComponents something lasting to refer to when the side does not exist.
    static const std::vector<CFTComponent*> empty;
    return empty;
}

} // namespace

// ---- sides

CFTACoreDoc::ftSide::~ftSide()
{
    // A side still owns what is in its lists. After clean() with an owner the lists are empty, and
    // nothing is deleted here.
    for (CFTComponent* component : backList)
        delete component;
    for (CFTComponent* component : frontList)
        delete component;
    for (CFTLayoutGuideline* guideline : guidelines)
        delete guideline;
}

void CFTACoreDoc::ftSide::clean(CFTACoreDoc* owner)
{
    // Without an owner there is no pool to receive the objects, so they stay in the lists and the
    // side's destructor deletes them.
    if (!owner)
        return;
    for (auto* list : {&backList, &frontList}) {
        for (CFTComponent* component : *list)
            owner->autorelease(component);
        list->clear();
    }
    for (CFTLayoutGuideline* guideline : guidelines)
        owner->autorelease(guideline);
    guidelines.clear();
}

CFTACoreDoc::ftSide* CFTACoreDoc::ftSide::clone() const
{
    // Held by a smart pointer until the end, so the half-built copy is freed if a step throws.
    auto copy = std::make_unique<ftSide>();
    // Each list gets its own archive because both are stored under the same key; a shared archive
    // would mix back and front.
    for (auto [from, to] : {std::pair{&backList, &copy->backList}, std::pair{&frontList, &copy->frontList}}) {
        CDDArchive archive(true);
        // SerializeComponents takes a non-const list, so a copy of the pointers is passed. The
        // components themselves are not duplicated by this line.
        std::vector<CFTComponent*> items = *from;
        SerializeComponents(archive, &items, false);
        // Flipping the flag turns the archive just written into the source for the next call,
        // which creates new components in the copy.
        archive.m_bStoring = false;
        SerializeComponents(archive, to, false);
    }
    CDDArchive archive(true);
    std::vector<CFTLayoutGuideline*> lines = guidelines;
    SerializeGuidelines(archive, &lines);
    archive.m_bStoring = false;
    SerializeGuidelines(archive, &copy->guidelines);
    copy->pageOrientation = pageOrientation;
    copy->note = note;
    copy->comment = comment;
    // Ownership passes to the caller, who can hand the side to addSide or must delete it.
    return copy.release();
}

// ---- lifecycle

CFTACoreDoc::CFTACoreDoc()
{
    // A new document starts with one side, so index 0 is valid from the beginning.
    m_sides.push_back(std::make_unique<ftSide>());
}

CFTACoreDoc::~CFTACoreDoc()
{
    // Everything goes into the pools once, so nothing is deleted twice even
    // when a caller pooled an object that is still in a list.
    for (auto& side : m_sides)
        side->clean(this);
    // The sides go while their lists are already empty, so their destructors delete nothing; the
    // pools below then hold each object exactly once.
    m_sides.clear();
    for (const CFTComponent* component : m_removedComponents)
        delete component;
    for (const CFTLayoutGuideline* guideline : m_removedGuidelines)
        delete guideline;
}

CFTComponent* CFTACoreDoc::textExtHavingTextBlock(const CFTComponent*, bool, int&)
{
    return nullptr;
}

double CFTACoreDoc::getDocumentSizeX(int side) const
{
    const ftSide* s = getSide(side);
    // A turned side swaps the two measures: a 90 by 50 document reports 50 for X and 90 for Y
    // there. A side that does not exist counts as unturned.
    return s && s->isTurned() ? mdSizeY : mdSizeX;
}

double CFTACoreDoc::getDocumentSizeY(int side) const
{
    const ftSide* s = getSide(side);
    return s && s->isTurned() ? mdSizeX : mdSizeY;
}

void CFTACoreDoc::setSize(double width, double height)
{
    mdSizeX = width;
    mdSizeY = height;
}

void CFTACoreDoc::DrawComponents(const std::vector<CFTComponent*>& list, CDDDrawer* drawer, bool selected,
                                 const CFTComponentsInterface* components)
{
    // Without another source, the document itself answers the components' questions while they
    // draw.
    if (!components)
        components = this;
    // List order is paint order, so later items cover earlier ones. The z-order methods below
    // depend on this.
    for (CFTComponent* component : list) {
        if (selected)
            component->DrawSelected(drawer, false, components, false, true);
        else
            component->Draw(drawer, false, components, false, true);
    }
}

std::vector<CDDWrappingPath*> CFTACoreDoc::GetPathsForTextWrap(CDDDrawer*, const QRectF&, bool,
                                                               textWrap) const
{
    return {};
}

// ---- sides, lists and pools

CFTACoreDoc::ftSide* CFTACoreDoc::getSide(int side) const
{
    // Any index outside the range gives null, including negative ones, so other methods can pass a
    // side number on unchecked and test the result.
    return side >= 0 && side < getSideCount() ? m_sides[size_t(side)].get() : nullptr;
}

int CFTACoreDoc::addSide(std::unique_ptr<ftSide> side)
{
    // A null side is refused with -1; otherwise the document takes ownership and returns the new
    // side's index, 1 for the first one added after construction.
    if (!side)
        return -1;
    m_sides.push_back(std::move(side));
    return getSideCount() - 1;
}

std::vector<CFTComponent*>* CFTACoreDoc::list(int side, bool back) const
{
    ftSide* s = getSide(side);
    if (!s)
        return nullptr;
    return back ? &s->backList : &s->frontList;
}

const std::vector<CFTComponent*>& CFTACoreDoc::GetComponents(int side, bool back) const
{
    const auto* chosen = list(side, back);
    return chosen ? *chosen : noComponents();
}

std::vector<CFTComponent*>* CFTACoreDoc::GetComponentsPtr(int side, bool back) const
{
    return list(side, back);
}

const std::vector<CFTLayoutGuideline*>& CFTACoreDoc::GetLayoutGuidelines(int side) const
{
    static const std::vector<CFTLayoutGuideline*> none;
    const ftSide* s = getSide(side);
    return s ? s->guidelines : none;
}

void CFTACoreDoc::AddObject(CFTComponent* component, int side, bool back)
{
    auto* chosen = list(side, back);
    if (!chosen || !component)
        return;
    // A linked component travels with its partner. Each is tested on its own, so the partner is
    // still added when the component is already in the list.
    for (CFTComponent* item : {component, component->GetLinked()}) {
        if (item && !contains(*chosen, item)) {
            chosen->push_back(item);
            // An object coming back after a deletion has to leave the pool, since the list owns it
            // again.
            autoretain(item);
        }
    }
    // The newcomer may be a date or page field and needs its value before it is drawn.
    validateObjectsValue();
}

bool CFTACoreDoc::DeleteObject(const CFTComponent* component, int side, bool back)
{
    auto* chosen = list(side, back);
    // The erase comes last in the test, so a component missing from this list leaves everything
    // unchanged, its partner included.
    if (!chosen || !component || !erase(*chosen, component))
        return false;
    // Pooling instead of deleting keeps the component alive, which the GetLinked() call below
    // needs.
    autorelease(component);
    const CFTComponent* linked = component->GetLinked();
    // The partner is pooled only if it was in the same list; one kept elsewhere stays where it is.
    if (linked && erase(*chosen, linked))
        autorelease(linked);
    return true;
}

bool CFTACoreDoc::EreaseObject(const CFTComponent* component, int side, bool back)
{
    if (!DeleteObject(component, side, back))
        return false;
    // Takes the component out of the pool again, so neither list nor pool holds it and the caller
    // becomes responsible for it. A linked partner removed along with it stays in the pool.
    autoretain(component);
    return true;
}

void CFTACoreDoc::autorelease(const CFTComponent* component)
{
    appendOnce(m_removedComponents, component);
}

void CFTACoreDoc::autoretain(const CFTComponent* component)
{
    erase(m_removedComponents, component);
}

void CFTACoreDoc::autorelease(const CFTLayoutGuideline* guideline)
{
    appendOnce(m_removedGuidelines, guideline);
}

void CFTACoreDoc::autoretain(const CFTLayoutGuideline* guideline)
{
    erase(m_removedGuidelines, guideline);
}

bool CFTACoreDoc::isInPool(const CFTComponent* component) const
{
    return contains(m_removedComponents, component);
}

bool CFTACoreDoc::isInPool(const CFTLayoutGuideline* guideline) const
{
    return contains(m_removedGuidelines, guideline);
}

bool CFTACoreDoc::AddLayoutGuideline(CFTLayoutGuideline* guideline, int side)
{
    ftSide* s = getSide(side);
    // A guideline already on the side is refused, so it cannot be listed, and later deleted,
    // twice.
    if (!s || !guideline || contains(s->guidelines, guideline))
        return false;
    s->guidelines.push_back(guideline);
    autoretain(guideline);
    return true;
}

bool CFTACoreDoc::DeleteLayoutGuideline(const CFTLayoutGuideline* guideline, int side)
{
    ftSide* s = getSide(side);
    if (!s || !guideline || !erase(s->guidelines, guideline))
        return false;
    autorelease(guideline);
    return true;
}

void CFTACoreDoc::DeleteLayoutGuidelines(int side)
{
    ftSide* s = getSide(side);
    if (!s)
        return;
    // Pooling comes before clear(), which would otherwise drop the only pointers to the
    // guidelines.
    for (CFTLayoutGuideline* guideline : s->guidelines)
        autorelease(guideline);
    s->guidelines.clear();
}

// ---- z-order

void CFTACoreDoc::SendToFront(int side, bool back, CFTComponent* component)
{
    auto* chosen = list(side, back);
    // The end of the list is the top. Appending only after a successful erase keeps a component
    // that is not in this list from being added to it.
    if (chosen && erase(*chosen, component))
        chosen->push_back(component);
}

void CFTACoreDoc::SendToBack(int side, bool back, CFTComponent* component)
{
    auto* chosen = list(side, back);
    if (chosen && erase(*chosen, component))
        chosen->insert(chosen->begin(), component);
}

void CFTACoreDoc::StepToFront(int side, bool back, CFTComponent* component)
{
    auto* chosen = list(side, back);
    if (!chosen)
        return;
    const auto at = std::find(chosen->begin(), chosen->end(), component);
    // Swaps with the next neighbour: stepping B in [A, B, C] gives [A, C, B]. The last item, or
    // one not in the list, stays as it is.
    if (at != chosen->end() && at + 1 != chosen->end())
        std::iter_swap(at, at + 1);
}

void CFTACoreDoc::StepToBack(int side, bool back, CFTComponent* component)
{
    auto* chosen = list(side, back);
    if (!chosen)
        return;
    const auto at = std::find(chosen->begin(), chosen->end(), component);
    // The first item has nothing beneath it; the test also keeps at - 1 inside the list.
    if (at != chosen->end() && at != chosen->begin())
        std::iter_swap(at, at - 1);
}

int CFTACoreDoc::IndexOfObject(const CFTComponent* component, int side, bool back) const
{
    const auto& chosen = GetComponents(side, back);
    const auto at = std::find(chosen.begin(), chosen.end(), component);
    return at == chosen.end() ? -1 : int(at - chosen.begin());
}

void CFTACoreDoc::MoveObjectTo(int side, bool back, CFTComponent* component, int position)
{
    auto* chosen = list(side, back);
    if (!chosen || !erase(*chosen, component))
        return;
    // The position counts in the list without the component: moving A to 2 in [A, B, C, D] gives
    // [B, C, A, D]. Values outside the range land at the nearer end, so -5 means the bottom and 99
    // the top.
    chosen->insert(chosen->begin() + std::clamp(position, 0, int(chosen->size())), component);
}

void CFTACoreDoc::InsertObjectAt(CFTComponent* component, int side, bool back, int position)
{
    auto* chosen = list(side, back);
    if (!chosen || !component)
        return;
    // Clamped once, then advanced only after an actual insertion, so a linked partner lands right
    // above its component: C linked to D, inserted at 1 into [A, B], gives [A, C, D, B].
    int place = std::clamp(position, 0, int(chosen->size()));
    for (CFTComponent* item : {component, component->GetLinked()}) {
        if (item && !contains(*chosen, item)) {
            chosen->insert(chosen->begin() + place++, item);
            autoretain(item);
        }
    }
    validateObjectsValue();
}

// ---- bounds

void CFTACoreDoc::unionOfRects(const std::vector<CFTComponent*>& list, RectOf rectOf, double* l, double* t,
                               double* r, double* b)
{
    *l = *t = 1e6;
    *r = *b = -1e6;
    // The start box is inside out, so the first component replaces all four sides, given
    // coordinates within a million of zero. An empty list leaves the start values as the result.
    for (const CFTComponent* component : list) {
        double cl = 0, ct = 0, cr = 0, cb = 0;
        rectOf(component, &cl, &ct, &cr, &cb);
        *l = std::min(*l, cl);
        *t = std::min(*t, ct);
        *r = std::max(*r, cr);
        *b = std::max(*b, cb);
    }
}

void CFTACoreDoc::GetBoundForComponents(double* left, double* top, double* right, double* bottom,
                                        const std::vector<CFTComponent*>& list)
{
    // All four results are required; if one pointer is null, none is written.
    if (!left || !top || !right || !bottom)
        return;
    unionOfRects(
        list,
        [](const CFTComponent* c, double* l, double* t, double* r, double* b) {
            c->GetDrawRect(l, t, r, b, false, false);
        },
        left, top, right, bottom);
}

void CFTACoreDoc::GetSelectionRectForComponents(double* x, double* y, double* w, double* h,
                                                const std::vector<CFTComponent*>& list)
{
    if (!x || !y || !w || !h)
        return;
    // The right and bottom edges are gathered locally because the caller gets a size: edges at 10
    // and 35 give a width of 25. An empty list gives a width and height of -2000000.
    double r = 0, b = 0;
    unionOfRects(
        list,
        [](const CFTComponent* c, double* l, double* t, double* r, double* b) {
            c->GetDrawRect(l, t, r, b, true, false);
        },
        x, y, &r, &b);
    *w = r - *x;
    *h = b - *y;
}

// ---- archive helpers

CDDArchive CFTACoreDoc::GetArchiveFromObject(CFTComponent* component, const CDDArchive* model)
{
    // The new archive takes package type and path from the model; without one it is flat and has
    // no path set. A null component yields an archive with nothing serialized into it.
    CDDArchive archive(true, model ? model->GetPackageType() : kFlatPackageType);
    if (model)
        archive.SetArchivePath(model->GetArchivePath());
    if (component)
        component->Serialize(archive, nullptr);
    return archive;
}

bool CFTACoreDoc::GetArchiveArrayFromObject(CFTComponent* component, std::vector<CDDArchive>& archives)
{
    return component && component->SerializeSelectedSubcomponents(archives);
}

bool CFTACoreDoc::SerializeComponents(CDDArchive& archive, std::vector<CFTComponent*>* list,
                                      bool expandLinked)
{
    if (!list)
        return false;
    // The archive's own flag decides the direction, so one method serves both reading and writing.
    if (!archive.m_bStoring)
        return readComponents(archive, kComponents, list);
    archiverecords::write(archive, kComponents, *list, [&](CFTComponent* component) {
        // One linked text can become several records, one for each archive that its selected
        // subcomponents produce. Otherwise the text is stored as a single record, which is what
        // clone() asks for.
        if (expandLinked && component->getClassID() == ComponentClass::kLinkedText) {
            std::vector<CDDArchive> frames;
            GetArchiveArrayFromObject(component, frames);
            for (const CDDArchive& frame : frames)
                archive.SetData(kComponents, frame);
        } else {
            archive.SetData(kComponents, GetArchiveFromObject(component, nullptr));
        }
    });
    return true;
}

bool CFTACoreDoc::readComponents(const CDDArchive& archive, const char* key, std::vector<CFTComponent*>* list)
{
    // False means that a record failed or the list was too long. After a failed record the later
    // ones are still read, so the list can have grown even then.
    return archiverecords::read(
        archive, key,
        [list](const CDDArchive& item) {
            return CFTComponent::SerializeFromArchive(item, list, nullptr) != nullptr;
        },
        ArchiveBudget::kMaxComponents);
}

bool CFTACoreDoc::SerializeGuidelines(CDDArchive& archive, std::vector<CFTLayoutGuideline*>* list)
{
    if (!list)
        return false;
    // Same two directions as SerializeComponents, under a key of its own, so guidelines and
    // components can share one archive.
    if (!archive.m_bStoring)
        return archiverecords::read(archive, kLayoutGuidelines, [list](const CDDArchive& item) {
            return CFTLayoutGuideline::SerializeFromArchive(item, list) != nullptr;
        });
    archiverecords::write(archive, kLayoutGuidelines, *list, [&](CFTLayoutGuideline* guideline) {
        CDDArchive item(true);
        guideline->Serialize(item, nullptr);
        archive.SetData(kLayoutGuidelines, item);
    });
    return true;
}

// ---- print series and smart fields

bool CFTACoreDoc::isSeriesComponent(const CFTComponent* component)
{
    const int id = component->getClassID();
    return id == ComponentClass::kCounterField || id == ComponentClass::kFileField;
}

template <typename Step> void CFTACoreDoc::stepSeries(Step step)
{
    // Print series advance on the first side only; fields on other sides are left alone. The front
    // list is stepped before the back list.
    ftSide* first = getSide(0);
    if (!first)
        return;
    for (auto* chosen : {&first->frontList, &first->backList}) {
        for (CFTComponent* component : *chosen)
            if (isSeriesComponent(component))
                step(component);
    }
}

void CFTACoreDoc::resetObjects()
{
    stepSeries([](CFTComponent* c) { c->Reset(); });
}

void CFTACoreDoc::nextStepObjects()
{
    stepSeries([](CFTComponent* c) { c->Next(); });
}

void CFTACoreDoc::setValueObjects(int step)
{
    // Sets the step directly, whereas nextStepObjects asks each field to advance from wherever it
    // stands.
    stepSeries([step](CFTComponent* c) { c->SetValue(step); });
}

void CFTACoreDoc::clearObjects()
{
    stepSeries([](CFTComponent* c) { c->Clear(); });
}

void CFTACoreDoc::releaseLayouts()
{
    for (int i = 0; i < getSideCount(); ++i) {
        for (auto* chosen : {&m_sides[size_t(i)]->backList, &m_sides[size_t(i)]->frontList})
            for (CFTComponent* component : *chosen)
                component->releaseLayouts();
    }
}

void CFTACoreDoc::setClock(std::function<QDateTime()> now)
{
    // Affects all documents in the process. Passing an empty function brings back the system time.
    nowSource() = std::move(now);
}

void CFTACoreDoc::validateObjectsValue() const
{
    const int sides = getSideCount();
    for (int i = 0; i < sides; ++i) {
        for (auto* chosen : {&m_sides[size_t(i)]->backList, &m_sides[size_t(i)]->frontList}) {
            for (CFTComponent* component : *chosen) {
                const int category = component->GetTextCategory();
                const bool date = category == kDateCategory;
                // Category 129 passes as a date and 131 to 133 as page fields; 130 and everything
                // else is skipped and keeps its value.
                if (!date && (category < kFirstPageCategory || category > kLastPageCategory))
                    continue;
                // Made only for smart fields: a value asks the clock (and the time zone) when made.
                CDDVariant value;
                if (date) {
                    value.type = CDDVariant::kObject;
                    // The clock is read anew for each date field, so two fields can get slightly
                    // different times.
                    value.object = nowSource() ? nowSource()() : QDateTime::currentDateTime();
                } else {
                    // Numbers count from 1: a field on the second of three sides receives 2 and 3.
                    value.SetIntValues(i + 1, sides);
                }
                component->SetValue(value);
            }
        }
    }
}

void CFTACoreDoc::snapshotObjects()
{
    // Covers all sides and both lists. restoreObjects makes the same walk over the lists as they
    // are at that moment, so adding or removing components in between changes which ones are
    // restored.
    for (auto& side : m_sides)
        for (auto* chosen : {&side->backList, &side->frontList})
            for (CFTComponent* component : *chosen)
                component->snapshotObject();
}

void CFTACoreDoc::restoreObjects()
{
    for (auto& side : m_sides)
        for (auto* chosen : {&side->backList, &side->frontList})
            for (CFTComponent* component : *chosen)
                component->restoreObject();
}

std::vector<CDDDrawableComponent*> CFTACoreDoc::drawableComponents(int side, bool back) const
{
    const auto& chosen = GetComponents(side, back);
    // Builds a new vector of base class pointers, so changing it does not alter the document's
    // list. A side that does not exist gives an empty one.
    return {chosen.begin(), chosen.end()};
}
