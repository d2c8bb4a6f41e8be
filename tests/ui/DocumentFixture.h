#pragma once
// A new document (one disc label) owned by the parent. Kept apart from the
// tests that script dialogs: the document's hook header and the dialog
// runner both name an AlertRequest in sw.

class CCDDocument;
class QObject;

CCDDocument* makeDocument(QObject* parent);
