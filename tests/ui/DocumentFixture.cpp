/*
 * Builds the document where CCDDocument is complete, so callers need only its forward declaration.
 */
#include "DocumentFixture.h"

#include "document/CCDDocument.h"

CCDDocument* makeDocument(QObject* parent)
{
    return new CCDDocument(parent);
}
