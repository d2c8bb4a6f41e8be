#pragma once
// The design elements of one document in page order, the index of the current
// one, and the elements removed from the list that stay alive for undo. The
// controller owns both its elements and the released ones. Main thread only.

#include "foundation/CDDString.h"

#include <vector>

class CFTACoreDoc;

class CFTDocumentController
{
public:
    CFTDocumentController() = default;
    // Deletes the elements of the list and the released ones.
    ~CFTDocumentController();
    CFTDocumentController(const CFTDocumentController&) = delete;
    CFTDocumentController& operator=(const CFTDocumentController&) = delete;

    // The element's index, or -1 for null or one already in the list.
    int AddDocument(CFTACoreDoc* element);
    // Puts the element at the index (clamped to the list), taking it back from
    // the released ones; its index, or -1 for null or one already in the list.
    int InsertDocument(CFTACoreDoc* element, int index);
    // The index before the removed one (0 for the first), or -1 when absent.
    int DeleteDocument(CFTACoreDoc* element);
    void autorelease(const CFTACoreDoc* element);
    void autoretain(const CFTACoreDoc* element);

    int count() const { return int(m_elements.size()); }
    // Null past the end: the current index may point there after a delete.
    CFTACoreDoc* elementAt(int index) const;
    CFTACoreDoc* currentElement() const { return elementAt(int(m_currentIndex)); }
    const std::vector<CFTACoreDoc*>& elements() const { return m_elements; }
    bool isReleased(const CFTACoreDoc* element) const;

    unsigned int m_currentIndex = 0;
    bool m_bShowMargins = true;
    bool m_bShowObjectBorders = true;
    CDDString m_preferredPaperID;

protected:
    std::vector<CFTACoreDoc*> m_elements;
    std::vector<const CFTACoreDoc*> m_released;
};
