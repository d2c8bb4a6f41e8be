/*
 * Stores a document's pages as one array and loads them back, leaving the content of a page to the
 * element itself. Writing opens the array, adds a child archive per element and closes it under
 * the page key; reading builds, fills and appends one element at a time.
 */
#include "kernel/document/CFTCDDocumentController.h"

#include "foundation/CDDArchive.h"
#include "kernel/document/ArchiveBudget.h"
#include "kernel/document/CFTCDDocument.h"

#include <memory>

namespace {
constexpr char kPages[] = "Quiverbox Pages";
}

bool CFTCDDocumentController::Serialize(CDDArchive& archive)
{
    if (archive.m_bStoring) {
        archive.BeginArrayData();
        for (CFTACoreDoc* element : m_elements) {
            CDDArchive child(true, archive.GetPackageType());
            child.SetArchivePath(archive.GetArchivePath());
            auto* disc = dynamic_cast<CFTCDDocument*>(element);
            if (!disc || !disc->Serialize(child)) {
                // The array is already open, so an early exit has to detach it first.
                archive.DettachArray();
                return false;
            }
            archive.SetData(kPages, child);
        }
        archive.EndArrayData(kPages);
        return true;
    }

    CDDArchive pages(false, archive.GetPackageType());
    pages.SetArchivePath(archive.GetArchivePath());
    // An archive without a page list loads as no pages, not as a failure.
    if (!archive.GetData(kPages, pages) || !pages.isInListMode())
        return true;
    if (pages.arrayCount() > ArchiveBudget::kMaxPages)
        return false;
    for (int i = 0; i < pages.arrayCount(); ++i) {
        CDDArchive page = pages.objectAtIndexInArray(i);
        page.SetArchivePath(archive.GetArchivePath());
        auto element = std::make_unique<CFTCDDocument>();
        if (!element->Serialize(page))
            return false;
        // Ownership passes to the list only after a successful read; a failed element is freed by
        // its unique_ptr.
        AddDocument(element.release());
    }
    return true;
}
