// Every kernel test class starts with empty catalogues: they are read afresh
// from whatever resources and settings the class sets up.
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"

namespace {

const sw::test::ResetHook resetCatalogues([] {
    CCDPaperFormats::resetShared();
    CCDDesignElementFormat::resetCatalogue();
    CCDCustomElementList::resetShared();
});

} // namespace
